// How bright the part of an image that matters is. That part is its red-dominant pixels, skin for the most
// part, or the whole image when it has none.
#pragma once

#include <vector>

#include "image/image.h"

namespace velvane {

struct LevelSpread {
  float level = 0;
  float spread = 0;  ///< The mean distance from the level.
};

/// Positions row × width + column, ascending.
std::vector<int> select_red_dominant_pixels(ByteView red, ByteView green, ByteView blue);
/// None for anything but a colour image.
std::vector<int> select_red_dominant_pixels(const Image& image);

/// The lower median of the listed pixels; without any, the rounded mean of the plane, but at least 100.
LevelSpread estimate_level_spread_plane(const std::vector<int>& indices, ByteView plane);
LevelSpread estimate_level_spread_image(const std::vector<int>& indices, const Image& image);

}  // namespace velvane
