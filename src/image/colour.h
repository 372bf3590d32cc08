// Conversions between red, green, blue and the brightness-based forms that the stages work on.
#pragma once

#include "image/image.h"

namespace velvane {

/// Rounded; a copy of the plane for an "L" image.
BytePlane compute_luma709_plane(const Image& image);
BytePlane compute_luma601_plane(const Image& image);
Image convert_to_luma601_image(const Image& image);

/// Not rounded; a copy of plane 0 for anything but a three-plane image.
FloatPlane compute_luma709_plane_f32(const FloatImage& image);
FloatImage convert_to_luma601_image_f32(const FloatImage& image);

/// Shifts every channel by the change in luma. A pixel that leaves 0..255 is drawn toward its new luma until
/// it fits, which keeps its hue. The lumas' memory is reused for the result.
Image apply_luma_to_rgb(const Image& rgb, BytePlane old_luma, BytePlane new_luma);
FloatImage apply_luma_to_rgb_f32(const FloatImage& image, FloatPlane old_luma, FloatPlane new_luma);

BytePlane compute_max_channel_plane(const Image& rgb);
Image make_max_channel_image(const Image& rgb);

/// Hue in degrees, saturation from 0 to 1, value from 0 to 255.
FloatImage convert_rgb_to_hsv(const Image& rgb);
Image convert_hsv_to_rgb(const FloatImage& h, const FloatImage& s, const FloatImage& v);

/// Y' comes out as 255 × Y + 0.5, so that truncating it rounds; the way back leaves that half in.
FloatImage convert_rgb_to_ycbcr709(const Image& rgb);
Image convert_ycbcr709_to_rgb(const FloatImage& y, const FloatImage& cb, const FloatImage& cr);

}  // namespace velvane
