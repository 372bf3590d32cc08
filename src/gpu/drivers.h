// The drivers carry a job to the device and back. A stop ends them quietly; a failure is thrown, and is a
// `Nuvik::Exception` for a job that cannot be run. Either way the device keeps nothing, and the caller's
// pixels stay as they were unless it is the download itself that fails: that may have written any part of
// them. An image without pixels is done at once.
#pragma once

#include "bridge/detail_range.h"
#include "bridge/host.h"
#include "gpu/job.h"

namespace velvane::gpu {

/// Blurs `job.pixels` in place, with the detail range in `values[0]` and `values[1]`.
void render_on_gpu(const float* values, const GpuJob& job, bool pixels_on_device, Plugin::Host* host);

/// Unlike the render, it takes byte 2 for red and byte 0 for blue. Zeros when stopped before the measurement.
DetailRange analyse_on_gpu(const GpuJob& job, bool pixels_on_device, Plugin::Host* host);

}  // namespace velvane::gpu
