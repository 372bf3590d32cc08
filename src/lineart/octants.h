// Style 1's flattening. A pixel's octant says which of its channels lie above a level; the analysis finds the
// median brightness of each octant and the render gives it to all of that octant's pixels.
#pragma once

#include <array>

#include "image/image.h"

namespace velvane {

/// In the order: none above, red, green, blue, red and green, red and blue, green and blue, all.
using LevelsByOctant = std::array<Byte, 8>;

/// The caller keeps this from the analysis to the render. An octant without pixels has level 0.
struct OctantLevels {
  LevelsByOctant base_levels{};
  LevelsByOctant upper_levels{};  ///< Two levels higher and two lower; only the three-set forms use these.
  LevelsByOctant lower_levels{};
};

// All four throw `Nuvik::Exception` without a record.

void measure_octant_levels(float x, OctantLevels* levels, const Image& source);
void measure_octant_levels3(float x, OctantLevels* levels, const Image& source);

/// Softens the steps between octants in space.
Image apply_octant_levels(float x, const OctantLevels* levels, const Image& source);
/// Softens them in tone, by mixing the three sets.
Image apply_octant_levels3(float x, const OctantLevels* levels, const Image& source);

}  // namespace velvane
