// The eight neighbours of a pixel in a 0/255 mask, as the bits of one byte. They go round clockwise, so
// turning a pattern by 45° is a rotation of its bits.
#pragma once

#include "image/plane_view.h"

namespace velvane::neighbours {

inline constexpr Byte kTopLeft = 1;
inline constexpr Byte kTop = 2;
inline constexpr Byte kTopRight = 4;
inline constexpr Byte kRight = 8;
inline constexpr Byte kBottomRight = 16;
inline constexpr Byte kBottom = 32;
inline constexpr Byte kBottomLeft = 64;
inline constexpr Byte kLeft = 128;

/// The pixel must not lie on the border.
inline Byte white_around(ByteView mask, Index y, Index x) {
  const Byte* above = &mask(y - 1, x);
  const Byte* own = &mask(y, x);
  const Byte* below = &mask(y + 1, x);
  return (above[-1] & kTopLeft) | (above[0] & kTop) | (above[1] & kTopRight) | (own[1] & kRight) |
         (below[1] & kBottomRight) | (below[0] & kBottom) | (below[-1] & kBottomLeft) | (own[-1] & kLeft);
}

}  // namespace velvane::neighbours
