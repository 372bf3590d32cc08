// Power curves, 255 × (v / 255)^e, and the tone stages built on them.
#pragma once

#include "lineart/levels.h"

namespace velvane {

/// The curve in double precision.
BytePlane apply_gamma_curve(ByteView plane, double exponent);

/// A grey copy under the curve that takes the measured level to `target`.
Image apply_level_gamma(float target, LevelSpread measured, const Image& source);

/// The level of the red-dominant pixels' brightness under the curve with exponent `p`.
LevelSpread estimate_red_dominant_level(float p, const Image& source);
/// Under that same curve, stretches the brightness so that level - spread becomes white.
Image stretch_brightness_to_level(LevelSpread measured, float p, const Image& source);

}  // namespace velvane
