#pragma once

#include "filters/jobs.h"

namespace velvane {

/// The median of the (2r + 1)² square; see `median_rank` for windows of an even size.
BytePlane median_filter_u8(std::int32_t radius, ByteView src, Bands bands = {});
/// The same over |dx| + |dy| <= r.
BytePlane diamond_median_filter_u8(std::int32_t radius, ByteView src, Bands bands = {});

extern const Plugin::BandJobFn median_filter_band_job;
extern const Plugin::BandJobFn diamond_median_filter_band_job;

}  // namespace velvane
