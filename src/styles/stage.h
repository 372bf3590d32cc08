// What the stages have in common. A stage leaves its source alone and returns a new image: "RGB" for an "RGB"
// source, and for any other an "L" image made from its first plane.
#pragma once

#include <functional>
#include <utility>

#include "image/image.h"

namespace velvane {

/// Filters the Rec.709 luma and carries the change into the colours.
Image on_luma(const Image& source, const std::function<BytePlane(ByteView luma)>& filter);
/// Filters the Y' of Y'CbCr and keeps Cb and Cr.
Image on_ycbcr_luma(const Image& source, const std::function<FloatPlane(FloatView luma)>& filter);

/// The largest channel of each pixel, which is its HSV value.
BytePlane brightness_plane(const Image& source);
/// The source's hue and saturation at another brightness.
Image with_brightness(const Image& source, FloatPlane brightness);

/// An image like `source` whose planes are `transform` of its own.
template <class Transform>
Image per_channel(const Image& source, const Transform& transform) {
  return Image::from_channels(source.is_colour(), [&](int k) { return transform(source.plane(k)); });
}

/// The original at strength 0 and the filtered plane at 1; above 1 it overshoots, within 0..255.
BytePlane mix_by_strength(ByteView original, BytePlane filtered, float strength);

/// Replaces `working` by `pass(k, working)` for k from 0, asking the host whether to stop after each.
template <class Working, class Pass>
Working run_passes(Working working, std::int32_t passes, const Pass& pass) {
  for (std::int32_t k = 0; k < passes; ++k) {
    working = pass(k, std::as_const(working));
    host_check_abort();
  }
  return working;
}

/// Line windows take turns: down the columns first, then along the rows.
inline bool is_horizontal_pass(std::int32_t k) { return k % 2 == 1; }

}  // namespace velvane
