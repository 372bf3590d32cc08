#include "filters/median.h"

#include "filters/column_sweep.h"
#include "filters/histogram.h"
#include "filters/kernels/kernels.h"

namespace velvane {
namespace {

template <class Shape>
void walk_median(Shape shape, const BandJob& job, Block block) {
  const Square square(job);
  const PlaneView<Byte> dst = plane_of(job, job.dst);
  RankHistogram<16> histogram;
  walk_window(shape, plane_of(job, job.src), block, histogram,
              [&](Index y, Index x) { dst(y, x) = histogram.median(square.is_corner(y, x)); });
}

void median_rows(const BandJob& job, Range rows) {
  const Square square(job);
  if (!kernels::suits_median_network(square)) return kernels::median_by_columns(job, rows);
  kernels::median_by_network(job, square.interior(rows));
  for (const Block& block : square.frame(rows)) walk_median(Box::square(job.radius), job, block);
}

void diamond_median_rows(const BandJob& job, Range rows) {
  walk_median(Diamond(job.radius), job, {rows, {0, job.width}});
}

}  // namespace

const Plugin::BandJobFn median_filter_band_job = band_job<BandJob, median_rows>;
const Plugin::BandJobFn diamond_median_filter_band_job = band_job<BandJob, diamond_median_rows>;

BytePlane median_filter_u8(std::int32_t radius, ByteView src, Bands bands) {
  if (is_too_low_to_sweep(radius, src.height, src.width)) {
    return transposed<Byte>(median_filter_u8(radius, transposed(src), bands));
  }
  return run_filter(median_filter_band_job, radius, src, bands);
}

BytePlane diamond_median_filter_u8(std::int32_t radius, ByteView src, Bands bands) {
  return run_filter(diamond_median_filter_band_job, radius, src, bands);
}

}  // namespace velvane
