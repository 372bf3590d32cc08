#include "filters/deviation.h"

#include "filters/column_sweep.h"
#include "filters/histogram.h"
#include "filters/kernels/kernels.h"

namespace velvane {
namespace {

template <class Shape>
void walk_deviation(Shape shape, const DeviationBandJob& job, Block block) {
  const ByteView ref = plane_of(job, job.ref);
  const PlaneView<float> out = plane_of(job, job.out);
  Histogram histogram;
  walk_window(shape, plane_of(job, job.src), block, histogram, [&](Index y, Index x) {
    const Range values = histogram.occupied();
    const Index sum =
        histogram.sum(values, [centre = ref(y, x)](Index value) { return std::abs(value - centre); });
    out(y, x) = static_cast<float>(sum) / static_cast<float>(histogram.count(values));
  });
}

void deviation_square_rows(const DeviationBandJob& job, Range rows) {
  const Square square(job);
  if (!kernels::suits_direct_deviation(square)) return kernels::deviation_by_columns(job, rows);
  kernels::deviation_directly(job, square.interior(rows));
  for (const Block& block : square.frame(rows)) walk_deviation(Box::square(job.radius), job, block);
}

void deviation_diamond_rows(const DeviationBandJob& job, Range rows) {
  walk_deviation(Diamond(job.radius), job, {rows, {0, job.width}});
}

FloatPlane run_deviation(Plugin::BandJobFn fn, std::int32_t radius, ByteView src, ByteView ref, Bands bands) {
  FloatPlane out(src.height, src.width);
  bands.run(
      fn, DeviationBandJob{non_negative(radius), out.height(), out.width(), src.data, ref.data, out.data()});
  return out;
}

}  // namespace

const Plugin::BandJobFn deviation_square_band_job = band_job<DeviationBandJob, deviation_square_rows>;
const Plugin::BandJobFn deviation_diamond_band_job = band_job<DeviationBandJob, deviation_diamond_rows>;

FloatPlane deviation_square(std::int32_t radius, ByteView src, ByteView ref, Bands bands) {
  if (is_too_low_to_sweep(radius, src.height, src.width)) {
    return transposed<float>(deviation_square(radius, transposed(src), transposed(ref), bands));
  }
  return run_deviation(deviation_square_band_job, radius, src, ref, bands);
}

FloatPlane deviation_diamond(std::int32_t radius, ByteView src, ByteView ref, Bands bands) {
  return run_deviation(deviation_diamond_band_job, radius, src, ref, bands);
}

}  // namespace velvane
