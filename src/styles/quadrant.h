// Styles 6 and 3: every pixel takes its value from the calmest of the neighbourhoods around it, at distance
// `n`. `strength` 1 leaves that value alone; more pushes it away from the local medians. The supersampled
// forms do this on an enlarged copy.
#pragma once

#include "image/image.h"

namespace velvane {

/// Style 6 first moves the luma from its median over `median_radius` (`gain` 0) to itself (1) or beyond.
Image smooth_quadrant_luma(std::int32_t median_radius, float gain, std::int32_t n, float strength,
                           const Image& source);
Image smooth_quadrant_luma_supersampled(std::int32_t median_radius, float gain, std::int32_t n,
                                        float strength, const Image& source);

/// Style 3 first sharpens Y'; a `sharpness` of 1 changes nothing.
Image smooth_quadrant_sharpened(float sharpness, std::int32_t n, float strength, const Image& source);
Image smooth_quadrant_sharpened_supersampled(float sharpness, std::int32_t n, float strength,
                                             const Image& source);

}  // namespace velvane
