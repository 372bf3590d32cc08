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
class MedianSweeper : public TwoTierSweeper<Tier<Counter>> {
 public:
  MedianSweeper(const BandJob& job, Strip strip)
      : TwoTierSweeper<Tier<Counter>>(job, strip), dst_(plane_of(job, job.dst)) {}

  void write_row(Index y) {
    this->coarse_.start_row();
    this->fine_.start_row();
    Byte* out = dst_.row(y);
    for (Index x = this->strip_.outputs.begin; x < this->strip_.outputs.end; ++x) {
      const Tier<Counter>& coarse = this->coarse_.window(0, x);
      const Counter rank = median_rank(coarse.lanes[kTierSteps - 1], this->square_.is_corner(y, x));
      const int high = step_of_rank(coarse, rank);
      const int low = step_of_rank<Counter>(this->fine_.window(high, x), rank - coarse.before(high));
      out[x] = high * kTierSteps + low;
    }
  }

 private:
  PlaneView<Byte> dst_;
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
