// The deviation at any radius, from two-tier column histograms. The sum of |sample - reference| is the sum of
// (sample - reference) plus twice the shortfall of the samples below the reference. The coarse tier knows the
// shortfall of whole steps, and the fine tier that within the reference's own step.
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
struct Distances {
  using Coarse = CountsAndSums<Counter>;
  using Fine = Tier<Counter>;

  template <class Apply>
  static void count(Byte value, Coarse& coarse, Fine& fine, Apply apply) {
    const Tier<Counter>& one = kCountOfSample<Counter>[coarse_step(value)];
    apply(coarse, Coarse{one, {-one.lanes & value}});
    apply(fine, kDistanceOfSample<Counter>[fine_step(value)]);
  }
};

template <class Counter>
class DeviationSweeper : public TwoTierSweeper<Distances<Counter>> {
 public:
  DeviationSweeper(const DeviationBandJob& job, const Strip& strip)
      : TwoTierSweeper<Distances<Counter>>(plane_of(job, job.src), strip),
        job_(job),
        first_(strip.outputs.begin),
        totals_(strip.outputs.size()) {}

  void write_row(Index y) {
    const Byte* ref = plane_of(job_, job_.ref).row(y);
    float* out = plane_of(job_, job_.out).row(y);
    Counter* totals = totals_.data();
    const Index first = first_;
    // The unsigned terms may wrap, but their sum does not.
    const auto sum_coarse = [=](Index x, const CountsAndSums<Counter>& coarse) {
      const int step = coarse_step(ref[x]);
      const Counter shortfall = ref[x] * coarse.counts.before(step) - coarse.sums.before(step);
      totals[x - first] = coarse.sums.all() - ref[x] * coarse.counts.all() + 2 * shortfall;
      out[x] = static_cast<float>(coarse.counts.all());
    };
    const auto add_fine_and_divide = [=](Index x, const Tier<Counter>& fine) {
      out[x] = static_cast<float>(totals[x - first] + 2 * fine.lanes[fine_step(ref[x])]) / out[x];
    };
    this->coarse_.for_each_window([](Index) { return 0; }, sum_coarse);
    this->fine_.for_each_window([=](Index x) { return coarse_step(ref[x]); }, add_fine_and_divide);
  }

 private:
  DeviationBandJob job_;
  Index first_;
  Scratch<Counter> totals_;  // All but the shortfall within the reference's own coarse step.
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
