#pragma once

#include "image/plane.h"

namespace velvane {

/// 255 in flat areas, where no neighbour differs by `threshold` or more, and 0 on the lines between them. The
/// lines are thinned to one pixel and then widened by `iterations` - 1 passes. Each band widens by
/// itself, so the rows near the seams can depend on the band count.
BytePlane compute_flat_area_mask(std::int32_t iterations, std::int32_t threshold, ByteView source);

}  // namespace velvane
