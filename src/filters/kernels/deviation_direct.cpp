// The deviation of a small window, summed sample by sample with one pixel to a vector lane.
#include "filters/kernels/kernels.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "filters/kernels/deviation_direct.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace velvane::kernels::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

HWY_FLATTEN void sum_deviation(const DeviationBandJob& job, Block interior) {
  const ByteView src = plane_of(job, job.src);
  const ByteView ref = plane_of(job, job.ref);
  const PlaneView<float> out = plane_of(job, job.out);
  const Index radius = job.radius;
  const auto count = static_cast<float>((2 * radius + 1) * (2 * radius + 1));
  const hn::CappedTag<std::int16_t, kRun> d;
  const hn::Rebind<Byte, decltype(d)> bytes;
  const hn::RebindToUnsigned<decltype(d)> sums;

  for_each_run(interior, hn::Lanes(d), [=](Index y, Index x) HWY_ATTR {
    const auto reference = hn::PromoteTo(d, hn::LoadU(bytes, &ref(y, x)));
    auto sum = hn::Zero(sums);
    for (Index row = y - radius; row <= y + radius; ++row) {
      for (Index column = x - radius; column <= x + radius; ++column) {
        const auto samples = hn::PromoteTo(d, hn::LoadU(bytes, &src(row, column)));
        sum = hn::Add(sum, hn::BitCast(sums, hn::Abs(hn::Sub(samples, reference))));
      }
    }
    std::uint16_t totals[kRun];
    hn::StoreU(sum, sums, totals);
    for (std::size_t lane = 0; lane < hn::Lanes(d); ++lane) out(y, x + lane) = totals[lane] / count;
  });
}

}  // namespace velvane::kernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace velvane::kernels {

HWY_EXPORT(sum_deviation);
void deviation_directly(const DeviationBandJob& job, Block interior) {
  HWY_DYNAMIC_DISPATCH(sum_deviation)(job, interior);
}

}  // namespace velvane::kernels
#endif
