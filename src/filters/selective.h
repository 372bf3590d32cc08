// Filters that keep edges by counting only those values of a window that lie within a threshold of a centre
// value. The joint ones take the centre from a guide plane; the `_1d` ones have a line for a window.
#pragma once

#include "filters/jobs.h"

namespace velvane {

/// The rounded mean of the counted values, 0 when there are none.
BytePlane joint_sigma_filter_u8(std::int32_t radius, ByteView guide, ByteView values, std::int32_t threshold,
                                Bands bands = {});
BytePlane joint_sigma_filter_1d_u8(std::int32_t radius, ByteView guide, ByteView values,
                                   std::int32_t threshold, bool horizontal, Bands bands = {});
BytePlane sigma_filter_u8(std::int32_t radius, ByteView src, std::int32_t threshold, Bands bands = {});
BytePlane sigma_filter_1d_u8(std::int32_t radius, ByteView src, std::int32_t threshold, bool horizontal,
                             Bands bands = {});

/// Their lower median; the centre less the threshold when there are none.
BytePlane joint_range_median_filter_u8(std::int32_t radius, ByteView guide, ByteView values,
                                       std::int32_t threshold, Bands bands = {});
BytePlane joint_range_median_filter_1d_u8(std::int32_t radius, ByteView guide, ByteView values,
                                          std::int32_t threshold, bool horizontal, Bands bands = {});

/// The smallest of the most frequent of them; the centre when there are none.
BytePlane mode_tolerance_filter_u8(std::int32_t radius, ByteView guide, ByteView values,
                                   std::int32_t tolerance, Bands bands = {});
/// The same with every value counted.
BytePlane mode_filter_u8(std::int32_t radius, ByteView src, Bands bands = {});

extern const Plugin::BandJobFn joint_sigma_filter_band_job;
extern const Plugin::BandJobFn joint_sigma_filter_1d_band_job;
extern const Plugin::BandJobFn joint_range_median_filter_band_job;
extern const Plugin::BandJobFn joint_range_median_filter_1d_band_job;
extern const Plugin::BandJobFn mode_tolerance_filter_band_job;

// A plain filter is the joint one with its source as the guide.
using SigmaBandJob = JointBandJob;
extern const Plugin::BandJobFn sigma_filter_band_job;
extern const Plugin::BandJobFn sigma_filter_1d_band_job;
extern const Plugin::BandJobFn mode_filter_band_job;

}  // namespace velvane
