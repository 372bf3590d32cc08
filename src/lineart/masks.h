// Hard masks: "L" images that are 0 where ink goes and 255 elsewhere.
#pragma once

#include "lineart/levels.h"

namespace velvane {

/// A flat image has no spread to scale by, so 0 stands for a typical one.
inline float usable_spread(float spread) { return spread == 0 ? 15.0F : spread; }

/// `k` spreads above the level, halfway between two bytes, and never so far out that all is one colour.
float spread_threshold(float level, float spread, float k);

/// Ink where the brightness does not exceed the `spread_threshold`.
Image threshold_brightness_mask(float level, float spread, float k, const Image& source);

/// Ink where a line map, after a power curve with exponent `p` and a contrast curve, does not exceed `level`.
Image threshold_line_mask(float p, float level, const Image& line_map);

/// Ink where a pixel is darker than its background: a median, or `radius` binomial passes. `contrast` draws
/// the threshold from the background toward `level`. Strokes one pixel wide are dropped.
Image threshold_adaptive_mask(float level, std::int32_t use_binomial, float contrast, std::int32_t radius,
                              const Image& source);

}  // namespace velvane
