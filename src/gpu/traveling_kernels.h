// The launchers of the window filters. A window of radius `n` always holds (2n + 1)^2 values, because the
// edge pixels repeat, and it sees them in bins of four levels. All planes of one call have the same size.
// Kernels cannot write to an array, so a filtered plane passes through `scratch` and is left there too.
#pragma once

#include "bridge/detail_range.h"
#include "gpu/device_memory.h"
#include "gpu/devices.h"

namespace velvane::gpu {

/// The most that shared memory has room for; the launchers rely on their callers to keep to it.
inline constexpr int kLargestRadius = 40;

/// Three quarters of the window's median and one of the pixel itself.
void launch_median(const DeviceArray& in, DeviceArray& out, ByteBuffer& scratch, int n,
                   DeviceClass device_class);

/// The mean of those bins of the window that come within `thresh` of the pixel, `iterations` times over.
void launch_boxselect(DeviceArray& plane, ByteBuffer& scratch, int n, int thresh, int iterations,
                      DeviceClass device_class);

/// The same on `current`, but every iteration selects around the pixel of `reference`.
void launch_gaussselect(const DeviceArray& reference, DeviceArray& current, ByteBuffer& scratch, int n,
                        int thresh, int iterations, DeviceClass device_class);

/// The mean absolute deviation of the window of `luma` from the pixel of `median`.
void launch_adevimage(FloatBuffer& deviation, const DeviceArray& luma, const DeviceArray& median, int n,
                      DeviceClass device_class);

/// The same, and the range of the result.
DetailRange launch_adevimage_with_range(FloatBuffer& deviation, const DeviceArray& luma,
                                        const DeviceArray& median, int n, DeviceClass device_class);

}  // namespace velvane::gpu
