// The rounded mean, the largest and the smallest value of the (2r + 1)² square.
#pragma once

#include "filters/jobs.h"

namespace velvane {

BytePlane box_mean_filter_u8(std::int32_t radius, ByteView src, Bands bands = {});
BytePlane max_filter_u8(std::int32_t radius, ByteView src, Bands bands = {});
BytePlane min_filter_u8(std::int32_t radius, ByteView src, Bands bands = {});

extern const Plugin::BandJobFn box_mean_filter_band_job;
extern const Plugin::BandJobFn max_filter_band_job;
extern const Plugin::BandJobFn min_filter_band_job;

}  // namespace velvane
