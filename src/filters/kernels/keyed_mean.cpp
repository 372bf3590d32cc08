// The mean of the samples that carry a window's median key, from column totals for each key.
//
// Totals are whole numbers of a fixed unit, so a sample that leaves the window takes with it exactly what it
// brought: nothing drifts, and a wild sample spoils nothing beyond its own windows. Samples beyond the scale
// are too far apart for one unit. They all carry the key 0 or 255, and are totalled by order of magnitude.
#include <bit>
#include <cmath>
#include <limits>

#include "filters/column_sweep.h"
#include "filters/kernels/kernels.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "filters/kernels/keyed_mean.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace velvane::kernels::HWY_NAMESPACE {

/// A count of samples and their sum in units.
struct Tally {
  using Lanes [[gnu::vector_size(16)]] = std::int64_t;

  static Tally of_sample(double units) { return {Lanes{1, static_cast<std::int64_t>(units)}}; }
  std::int64_t count() const { return lanes[0]; }
  double units() const { return static_cast<double>(lanes[1]); }
  void operator+=(const Tally& other) { lanes += other.lanes; }
  void operator-=(const Tally& other) { lanes -= other.lanes; }

  Lanes lanes;
};

// Order k holds the magnitudes from 256^k up to 256^(k + 1), each of them fewer than 2^32 of its unit.
constexpr int kInfiniteOrder = 16;
constexpr int kNotANumberOrder = 17;
constexpr int kWildOrders = 17;
constexpr float kFirstWildMagnitude = 256;
constexpr double kTameUnit = 0x1p-24;

inline int order_of(float sample) {
  if (std::isnan(sample)) return kNotANumberOrder;
  return std::isinf(sample) ? kInfiniteOrder : std::ilogb(sample) / 8;
}

inline double unit_of(int order) {
  if (order == kNotANumberOrder) return std::numeric_limits<double>::quiet_NaN();
  return order == kInfiniteOrder ? std::numeric_limits<double>::infinity() : std::ldexp(kTameUnit, 8 * order);
}

inline int wild_bin(Byte key, int order) { return kByteValues + (key == 0 ? 0 : kWildOrders) + order - 1; }

class KeyedMeanSweeper {
 public:
  static constexpr Index kStripWidth = 256;

  KeyedMeanSweeper(const KeyedMedianBandJob& job, const Strip& strip)
      : job_(job), columns_(strip.columns), tallies_(strip) {}

  void add_row(Index y) {
    count_row(y, [](Tally& total, const Tally& sample) { total += sample; });
  }
  void remove_row(Index y) {
    count_row(y, [](Tally& total, const Tally& sample) { total -= sample; });
  }

  void write_row(Index y) {
    const Byte* keys = plane_of(job_, job_.median).row(y);
    float* out = plane_of(job_, job_.out).row(y);
    tallies_.for_each_window([=](Index x) { return keys[x]; },
                             [=, this](Index x, const Tally& tame) { out[x] = mean_at(x, keys[x], tame); });
  }

 private:
  template <class Apply>
  void count_row(Index y, Apply apply) {
    const float* samples = plane_of(job_, job_.values).row(y);
    const Byte* keys = plane_of(job_, job_.key).row(y);
    const auto cells = tallies_.cells();
    for (Index x = columns_.begin, end = columns_.end; x < end; ++x) {
      const auto sample = static_cast<double>(samples[x]);
      if (std::fabs(samples[x]) < kFirstWildMagnitude) [[likely]] {
        apply(cells(keys[x], x), Tally::of_sample(sample / kTameUnit));
        continue;
      }
      const int order = order_of(samples[x]);
      orders_seen_ |= 1U << order;
      const double units = order < kInfiniteOrder ? sample / unit_of(order) : std::copysign(1.0, sample);
      apply(cells(wild_bin(keys[x], order), x), Tally::of_sample(units));
    }
  }

  float mean_at(Index x, Byte key, const Tally& tame) {
    double sum = tame.units() * kTameUnit;
    std::int64_t count = tame.count();
    for (unsigned orders = key == 0 || key == kWhite ? orders_seen_ : 0; orders != 0; orders &= orders - 1) {
      const int order = std::countr_zero(orders);
      const Tally& wild = tallies_.window(wild_bin(key, order), x);
      if (wild.count() > 0) sum += wild.units() * unit_of(order);
      count += wild.count();
    }
    return static_cast<float>(sum / static_cast<double>(count));
  }

  KeyedMedianBandJob job_;
  Range columns_;
  unsigned orders_seen_ = 0;
  ColumnTotals<Tally, kByteValues + 2 * kWildOrders> tallies_;
};

HWY_FLATTEN void sweep_keyed_mean(const KeyedMedianBandJob& job, Range rows) {
  sweep_columns<KeyedMeanSweeper>(job, rows);
}

}  // namespace velvane::kernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace velvane::kernels {

HWY_EXPORT(sweep_keyed_mean);
void mean_of_median_key(const KeyedMedianBandJob& job, Range rows) {
  HWY_DYNAMIC_DISPATCH(sweep_keyed_mean)(job, rows);
}

}  // namespace velvane::kernels
#endif
