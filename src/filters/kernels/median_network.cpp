// The median of a small window by a sorting network, one pixel to a vector lane.
#include "filters/kernels/kernels.h"
#include "filters/kernels/sorting_network.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "filters/kernels/median_network.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace velvane::kernels::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Once the loops are unrolled, the compiler drops every exchange that the middle value does not depend on.
template <int kRadius>
HWY_FLATTEN void select_middle(ByteView src, PlaneView<Byte> dst, Block interior) {
  constexpr int kSide = 2 * kRadius + 1;
  constexpr int kCount = kSide * kSide;
  const hn::CappedTag<Byte, kRun> d;
  for_each_run(interior, hn::Lanes(d), [=](Index y, Index x) HWY_ATTR {
    hn::Vec<decltype(d)> window[kCount];
#pragma GCC unroll 49
    for (int i = 0; i < kCount; ++i) {
      window[i] = hn::LoadU(d, &src(y + i / kSide - kRadius, x + i % kSide - kRadius));
    }
#pragma GCC unroll 512
    for (const Exchange exchange : kSortingNetwork<kCount>) {
      const auto smaller = hn::Min(window[exchange.low], window[exchange.high]);
      window[exchange.high] = hn::Max(window[exchange.low], window[exchange.high]);
      window[exchange.low] = smaller;
    }
    hn::StoreU(window[kCount / 2], d, &dst(y, x));
  });
}

void network_median(const BandJob& job, Block interior) {
  constexpr std::array kByRadius{select_middle<1>, select_middle<2>, select_middle<3>};
  kByRadius.at(job.radius - 1)(plane_of(job, job.src), plane_of(job, job.dst), interior);
}

}  // namespace velvane::kernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace velvane::kernels {

HWY_EXPORT(network_median);
void median_by_network(const BandJob& job, Block interior) {
  HWY_DYNAMIC_DISPATCH(network_median)(job, interior);
}

}  // namespace velvane::kernels
#endif
