// Filters that read a fixed handful of pixels.
#pragma once

#include "image/plane.h"

namespace velvane {

BytePlane add_offset_clamped_u8(ByteView src, float offset);

/// amount × pixel - (amount - 1) × the mean of the neighbours that exist.
FloatPlane sharpen_plane_3x3(float amount, FloatView src);

/// The mean of `values` at four taps, each weighted by its `weights` to the power of -`power`. The taps are
/// the corners, or the middles of the sides, of the (2r + 1)² square, and stop at the plane's edge.
FloatPlane quadrant_blend_diagonal(std::int32_t radius, float power, ByteView values, FloatView weights);
FloatPlane quadrant_blend_cross(std::int32_t radius, float power, ByteView values, FloatView weights);

}  // namespace velvane
