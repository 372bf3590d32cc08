#pragma once

#include <cstdint>

#include "image/plane.h"

namespace velvane {

/// 24 well-mixed bits of an index.
std::uint32_t noise_hash(std::uint32_t index);

/// Where a plane lies in the noise. Each pixel has its own index, so tiles and bands join without seams.
struct NoiseField {
  std::int32_t seed;
  Index row0;
  Index col0;
  /// From one row to the next on the noise's grid, which is twice as fine as the pixels.
  std::int32_t stride;
};

/// Pixels darker than their noise byte become 0.
BytePlane make_stipple_plane(ByteView source, const NoiseField& noise);

}  // namespace velvane
