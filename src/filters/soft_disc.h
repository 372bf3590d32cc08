#pragma once

#include "filters/jobs.h"

namespace velvane {

/// Every 0 of `src` darkens an anti-aliased disc of radius r + 1/3 around itself.
BytePlane spread_zeros_soft_disc(std::int32_t radius, ByteView src, Bands bands = {});

extern const Plugin::BandJobFn spread_zeros_soft_disc_band_job;

}  // namespace velvane
