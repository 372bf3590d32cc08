// The median at any radius, from two-tier column histograms.
#include <limits>

#include "filters/histogram.h"
#include "filters/kernels/kernels.h"
#include "filters/kernels/two_tier.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "filters/kernels/median_columns.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace velvane::kernels::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

/// The step that holds the sample of this rank.
template <class Counter>
int step_of_rank(const Tier<Counter>& tier, Counter rank) {
  const hn::CappedTag<Counter, kTierSteps> d;
  const auto* totals = reinterpret_cast<const Counter*>(&tier.lanes);
  std::size_t beyond = 0;
  for (std::size_t lane = 0; lane < kTierSteps; lane += hn::Lanes(d)) {
    beyond += hn::CountTrue(d, hn::Lt(hn::Set(d, rank), hn::Load(d, totals + lane)));
  }
  return kTierSteps - static_cast<int>(beyond);
}

template <class Counter>
struct Counts {
  using Coarse = Tier<Counter>;
  using Fine = Tier<Counter>;

  template <class Apply>
  static void count(Byte value, Coarse& coarse, Fine& fine, Apply apply) {
    apply(coarse, kCountOfSample<Counter>[coarse_step(value)]);
    apply(fine, kCountOfSample<Counter>[fine_step(value)]);
  }
};

template <class Counter>
class MedianSweeper : public TwoTierSweeper<Counts<Counter>> {
 public:
  MedianSweeper(const BandJob& job, const Strip& strip)
      : TwoTierSweeper<Counts<Counter>>(plane_of(job, job.src), strip),
        square_(job),
        dst_(plane_of(job, job.dst)),
        first_(strip.outputs.begin),
        ranks_(strip.outputs.size()) {}

  // One tier after the other: each loop is short, and the second knows early where the coarse step changes.
  void write_row(Index y) {
    Byte* out = dst_.row(y);
    Counter* ranks = ranks_.data();
    const Index first = first_;
    const Range upper = square_.columns_between_corners(y);
    const auto find_coarse = [=](Index x, const Tier<Counter>& coarse) HWY_ATTR {
      const Counter rank = median_rank(coarse.all(), !upper.contains(x));
      const int step = step_of_rank(coarse, rank);
      out[x] = step;
      ranks[x - first] = rank - coarse.before(step);
    };
    const auto find_fine = [=](Index x, const Tier<Counter>& fine) HWY_ATTR {
      out[x] = out[x] * kTierSteps + step_of_rank(fine, ranks[x - first]);
    };
    this->coarse_.for_each_window([](Index) { return 0; }, find_coarse);
    this->fine_.for_each_window([=](Index x) { return out[x]; }, find_fine);
  }

 private:
  Square square_;
  PlaneView<Byte> dst_;
  Index first_;
  Scratch<Counter> ranks_;  // The median's rank within its coarse step.
};

HWY_FLATTEN void sweep_median(const BandJob& job, Range rows) {
  if (Square(job).largest_count() <= std::numeric_limits<std::uint16_t>::max()) {
    sweep_columns<MedianSweeper<std::uint16_t>>(job, rows);
  } else {
    sweep_columns<MedianSweeper<std::uint32_t>>(job, rows);
  }
}

}  // namespace velvane::kernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace velvane::kernels {

HWY_EXPORT(sweep_median);
void median_by_columns(const BandJob& job, Range rows) { HWY_DYNAMIC_DISPATCH(sweep_median)(job, rows); }

}  // namespace velvane::kernels
#endif
