#include "lineart/masks.h"

#include <cmath>

#include "filters/median.h"
#include "filters/three_tap.h"
#include "image/blend_operators.h"
#include "lineart/neighbours.h"
#include "lineart/tone.h"
#include "styles/stage.h"

namespace velvane {
namespace {

// A grey image has no red-dominant pixels to measure its level on, so the level is lifted instead.
constexpr float kGreyLevelExponent = 0.8F;
constexpr float kMidScale = 127.5F;

Byte exceeds_background(Byte value, Byte background, float level, float contrast) {
  const float pull = (level - background) * (contrast * kMidScale);
  bool is_paper = value > background;
  if (background > level) is_paper = value >= background + pull / (kFullScale - level);
  if (background < level) is_paper = value > background + pull / level;
  return is_paper ? kWhite : 0;
}

BytePlane drop_thin_strokes(ByteView mask) {
  using namespace neighbours;
  constexpr Index kUntouchedBorder = 2;
  const Range rows{kUntouchedBorder, mask.height - kUntouchedBorder};
  const Range columns{kUntouchedBorder, mask.width - kUntouchedBorder};
  return generate_plane(mask.height, mask.width, [=](Index y, Index x) -> Byte {
    if (!rows.contains(y) || !columns.contains(x) || mask(y, x) != 0) return mask(y, x);
    const Byte black = ~white_around(mask, y, x);
    return black == (kTop | kBottom) || black == (kLeft | kRight) ? kWhite : 0;
  });
}

}  // namespace

float spread_threshold(float level, float spread, float k) {
  return limit(std::floor(usable_spread(spread) * k + level) + 0.5F, 1.5F, 253.5F);
}

Image threshold_brightness_mask(float level, float spread, float k, const Image& source) {
  if (!source.is_colour()) {
    level = apply_power_scaled_f32(level, kFullScale, kGreyLevelExponent,
                                   std::pow(kFullScale, kGreyLevelExponent));
  }
  return Image(mask_above_u8(brightness_plane(source), spread_threshold(level, spread, k)));
}

Image threshold_line_mask(float p, float level, const Image& line_map) {
  const ByteTable<Byte> threshold(
      [&](Byte value) { return mask_above_u8(blend_soft_light(value, value), std::floor(level) + 0.5F); });
  return Image(map_pixels(threshold, apply_gamma_curve(line_map.plane(0), static_cast<double>(p))));
}

Image threshold_adaptive_mask(float level, std::int32_t use_binomial, float contrast, std::int32_t radius,
                              const Image& source) {
  const BytePlane brightness = brightness_plane(source);
  const Bands bands = Bands::with_margin(source.height(), radius);
  const BytePlane background = use_binomial != 0 ? binomial_smooth_u8(radius, brightness, bands)
                                                 : median_filter_u8(radius, brightness, bands);
  const auto threshold = [=](Byte value, Byte around) {
    return exceeds_background(value, around, level, contrast);
  };
  return Image(drop_thin_strokes(map_pixels(threshold, brightness, background)));
}

}  // namespace velvane
