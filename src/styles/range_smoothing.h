// Styles 0 and 4: passes of a selective filter whose radius and range both grow by one a pass. The range is
// always measured from the unfiltered luma, so edges higher than it survive any number of passes.
#pragma once

#include "image/image.h"

namespace velvane {

Image smooth_range_median(std::int32_t radius, std::int32_t range, float strength, std::int32_t passes,
                          const Image& source);
Image smooth_range_median_separable(std::int32_t radius, std::int32_t range, float strength,
                                    std::int32_t passes, const Image& source);

Image smooth_range_mode(std::int32_t radius, std::int32_t tolerance, std::int32_t passes, float strength,
                        const Image& source);
/// The filtered luma itself.
BytePlane smooth_range_mode_luma_plane(std::int32_t radius, std::int32_t tolerance, std::int32_t passes,
                                       const Image& source);

}  // namespace velvane
