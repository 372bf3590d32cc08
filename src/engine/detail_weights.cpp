#include "engine/detail_weights.h"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>

#include "filters/deviation.h"
#include "filters/median.h"
#include "image/plane_arithmetic.h"
#include "image/reductions.h"

namespace velvane {
namespace {

struct NormalizePowerBandJob {
  std::int32_t height;
  std::int32_t width;
  float lo;
  float hi;
  float power;
  float* plane;
  std::int32_t rows_per_band = 0;
};

/// A deviation is a whole number divided by a window's size, so the same few thousand keep coming back and
/// the power, by far the dearest step, is remembered.
class WeightMemo {
 public:
  WeightMemo(const NormalizePowerBandJob& job, Index pixels)
      : job_(job),
        slot_mask_(std::bit_ceil<std::uint32_t>(std::min(pixels, kMostSlots)) - 1),
        slots_(slot_mask_ + 1, {std::bit_cast<std::uint32_t>(0.0F), weigh(0)}) {}

  float operator()(float deviation) const {
    const auto bits = std::bit_cast<std::uint32_t>(deviation);
    Slot& slot = slots_[(bits >> kIgnoredBits) & slot_mask_];
    if (slot.deviation_bits != bits) [[unlikely]] {
      slot = {bits, weigh(deviation)};
    }
    return slot.weight;
  }

 private:
  static constexpr Index kMostSlots = 1 << 16;
  // Leaves 13 bits of the fraction, which tell the usual deviations apart, and 3 of the exponent.
  static constexpr int kIgnoredBits = 10;

  struct Slot {
    std::uint32_t deviation_bits;
    float weight;
  };

  float weigh(float deviation) const {
    return apply_power_f32(limit_from_zero(normalize_plane_f32(deviation, job_.lo, job_.hi), 1), job_.power);
  }

  NormalizePowerBandJob job_;
  std::uint32_t slot_mask_;
  HostMemoryBlock<Slot> slots_;
};

void normalize_power_rows(const NormalizePowerBandJob& job, Range rows) {
  const PlaneView<float> band = band_of(job, job.plane, rows);
  const WeightMemo weight_of(job, band.size());
  // Written back in runs: single stores to lines that another core holds made this step twice as slow.
  std::array<float, 256> weights;
  for (float* run = band.begin(); run != band.end();) {
    const Index length = std::min<Index>(weights.size(), band.end() - run);
    std::transform(run, run + length, weights.begin(), std::cref(weight_of));
    run = std::copy_n(weights.begin(), length, run);
  }
}

constexpr auto normalize_power_band_job = band_job<NormalizePowerBandJob, normalize_power_rows>;

}  // namespace

std::vector<PlaneDetail> measure_detail(std::int32_t radius, const std::vector<ByteView>& planes) {
  const Bands bands = Bands::with_margin(planes[0].height, radius);
  std::vector<PlaneDetail> details(planes.size());
  for (std::size_t k = 0; k < planes.size(); ++k) {
    details[k].median = median_filter_u8(radius, planes[k], bands);
  }
  host_check_abort();
  for (std::size_t k = 0; k < planes.size(); ++k) {
    details[k].deviation = deviation_square(radius, planes[k], details[k].median, bands);
  }
  host_check_abort();
  return details;
}

DetailRange measure_range(FloatView deviation) {
  const auto [lo, hi] = extremes(deviation);
  return {lo, std::max(hi, kSmallestDetailRange)};
}

void turn_into_weights(FloatPlane& deviation, DetailRange& range, float blurring) {
  if (!(range.hi > 0)) range = measure_range(deviation);
  Bands::every_piece().run(normalize_power_band_job,
                           NormalizePowerBandJob{deviation.height(), deviation.width(), range.lo, range.hi,
                                                 blurring, deviation.data()});
}

}  // namespace velvane
