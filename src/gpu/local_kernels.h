// The launchers of the kernels that compute each pixel from the same pixel of their inputs. All planes of one
// call have the same size, and each call returns when its kernel has finished.
#pragma once

#include "bridge/detail_range.h"
#include "gpu/device_memory.h"

namespace velvane::gpu {

/// `fixed` becomes `image` upside down, with bytes 0 and 2 exchanged and byte 3 cleared.
void launch_byte_order_fix(const PixelBuffer& image, PixelBuffer& fixed);

/// The Rec. 709 luma.
void launch_luma(const PixelBuffer& image, ByteBuffer& luma);

void launch_extract_red(const PixelBuffer& image, ByteBuffer& red);

/// Moves every colour by `luma_out - luma_in`, and pulls one that leaves the range towards its own grey. Uses
/// the weights that `launch_luma` left on the device.
void launch_compose_luma(PixelBuffer& image, const DeviceArray& luma_in, const DeviceArray& luma_out);

/// Keeps alpha.
void launch_repeat_grey(PixelBuffer& image, const DeviceArray& grey);

/// Mixes `grey_in` back into `grey_out`, the more the greater the deviation. The result is also in `scratch`.
void launch_local_alpha(const FloatBuffer& deviation, const DeviceArray& grey_in, DeviceArray& grey_out,
                        ByteBuffer& scratch, float blurring, DetailRange range);

}  // namespace velvane::gpu
