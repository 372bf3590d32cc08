// Turning two line maps of neighbouring radii into ink. `p1` and `p2` are the exponents of their power
// curves: the larger, the more ink.
#pragma once

#include "image/image.h"

namespace velvane {

/// One grey mask for drawing in any ink.
Image merge_line_maps(float p1, float p2, const Image& line_a, const Image& line_b);

/// Draws the lines as darker shades of the colours under them. Several pieces round the new brightness before
/// the colours are rebuilt and one piece does not, so the two can differ by a level.
Image darken_by_line_maps(float p1, float p2, const Image& image, const Image& line_a, const Image& line_b);

}  // namespace velvane
