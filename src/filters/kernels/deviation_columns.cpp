// The deviation at any radius. Samples up to the reference add (reference - sample) and the others the
// opposite, so the count and the sum of either side are enough; two-tier column histograms keep both.
#include <limits>

#include "filters/kernels/kernels.h"
#include "filters/kernels/two_tier.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "filters/kernels/deviation_columns.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace velvane::kernels::HWY_NAMESPACE {

template <class Counter>
struct CountsAndSums {
  static CountsAndSums of_sample(int step, Byte value) {
    const Tier<Counter>& one = Tier<Counter>::of_sample(step, value);
    return {one, {-one.lanes & value}};
  }
  void operator+=(const CountsAndSums& other) {
    counts += other.counts;
    sums += other.sums;
  }
  void operator-=(const CountsAndSums& other) {
    counts -= other.counts;
    sums -= other.sums;
  }

  Tier<Counter> counts;
  Tier<Counter> sums;
};

template <class Counter>
class DeviationSweeper : public TwoTierSweeper<CountsAndSums<Counter>> {
 public:
  DeviationSweeper(const DeviationBandJob& job, Strip strip)
      : TwoTierSweeper<CountsAndSums<Counter>>(job, strip),
        ref_(plane_of(job, job.ref)),
        out_(plane_of(job, job.out)) {}

  void write_row(Index y) {
    this->coarse_.start_row();
    this->fine_.start_row();
    for (Index x = this->strip_.outputs.begin; x < this->strip_.outputs.end; ++x) {
      out_(y, x) = deviation_at(x, ref_(y, x));
    }
  }

 private:
  float deviation_at(Index x, Byte reference) {
    const int high = reference / kTierSteps;
    const int low = reference % kTierSteps;
    const auto& coarse = this->coarse_.window(0, x);
    const auto& fine = this->fine_.window(high, x);
    const Index count = coarse.counts.lanes[kTierSteps - 1];
    const Index sum = coarse.sums.lanes[kTierSteps - 1];
    const Index lower_count = coarse.counts.before(high) + fine.counts.lanes[low];
    const Index lower_sum = coarse.sums.before(high) + fine.sums.lanes[low];
    const Index total =
        (reference * lower_count - lower_sum) + ((sum - lower_sum) - reference * (count - lower_count));
    return static_cast<float>(total) / static_cast<float>(count);
  }

  ByteView ref_;
  PlaneView<float> out_;
};

HWY_FLATTEN void sweep_deviation(const DeviationBandJob& job, Range rows) {
  if (Square(job).largest_count() <= std::numeric_limits<std::uint32_t>::max() / kWhite) {
    sweep_columns<DeviationSweeper<std::uint32_t>>(job, rows);
  } else {
    sweep_columns<DeviationSweeper<std::uint64_t>>(job, rows);
  }
}

}  // namespace velvane::kernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace velvane::kernels {

HWY_EXPORT(sweep_deviation);
void deviation_by_columns(const DeviationBandJob& job, Range rows) {
  HWY_DYNAMIC_DISPATCH(sweep_deviation)(job, rows);
}

}  // namespace velvane::kernels
#endif
