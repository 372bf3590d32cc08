// The blur, from an image on the device to its result there.
#pragma once

#include "bridge/detail_range.h"
#include "gpu/device_memory.h"
#include "gpu/devices.h"
#include "gpu/job.h"

namespace velvane::gpu {

/// Smooths `image` in place, as `job` says. Measures the detail range itself unless `given.hi` is positive.
void run_render_pipeline(DetailRange given, const GpuJob& job, PixelBuffer& image, DeviceClass device_class);

/// The detail range of `image`; zeros unless the blur is the detail-preserving one.
DetailRange run_analysis_pipeline(const GpuJob& job, const PixelBuffer& image, DeviceClass device_class);

}  // namespace velvane::gpu
