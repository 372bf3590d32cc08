#include "filters/box.h"

#include "filters/kernels/kernels.h"

namespace velvane {

const Plugin::BandJobFn box_mean_filter_band_job = band_job<BandJob, kernels::box_mean_rows>;
const Plugin::BandJobFn max_filter_band_job = band_job<BandJob, kernels::max_rows>;
const Plugin::BandJobFn min_filter_band_job = band_job<BandJob, kernels::min_rows>;

BytePlane box_mean_filter_u8(std::int32_t radius, ByteView src, Bands bands) {
  return run_filter(box_mean_filter_band_job, radius, src, bands);
}

BytePlane max_filter_u8(std::int32_t radius, ByteView src, Bands bands) {
  return run_filter(max_filter_band_job, radius, src, bands);
}

BytePlane min_filter_u8(std::int32_t radius, ByteView src, Bands bands) {
  return run_filter(min_filter_band_job, radius, src, bands);
}

}  // namespace velvane
