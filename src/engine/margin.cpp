// How many pixels around a tile the selected stages look at. Terms are 64 bits wide and saturate at the end.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/orchestrators.h"
#include "engine/selection.h"

namespace velvane {
namespace {

Index reach(std::int32_t radius) { return non_negative(radius); }

Index blur_margin(const BlurSpec* blur) {
  if (blur == nullptr) return 0;
  const Index r = reach(blur->select_radius);
  const bool square = blur->two_d == 1;
  switch (blur->method) {
    case kAnchoredSigmaBlur:
      return square ? 4 * r + 4 : 4 * r + 12;
    case kSigmaBlur:
      return square ? 3 * r + 3 : 2 * r + 6;
    case kDetailBlur:
      return blur->blurring > 0 ? reach(std::max(blur->radius, blur->radius2)) : 0;
    default:
      return 0;
  }
}

/// By repeated squaring, which rounds differently from `std::pow`.
float integer_power(float base, Index exponent) {
  float power = 1;
  for (Index bits = std::abs(exponent); bits != 0; bits /= 2, base *= base) {
    if (bits % 2 == 1) power *= base;
  }
  return exponent < 0 ? 1 / power : power;
}

/// From 0 for a single range-mode pass to 1 for thirty.
float many_passes_weight(Index passes) {
  const float q = static_cast<float>(passes - 1) / 29;
  return q * q;
}

/// An estimate: linear for a few passes, exponential for many.
Index range_mode_margin(std::int32_t radius, Index passes, Index extra) {
  const Index r = std::max(radius, 6);
  const float exponential =
      std::trunc((static_cast<float>(r - 6) * 0.25F + 6) * integer_power(1.127F, passes) + 0.5F);
  const float weight = many_passes_weight(passes);
  return to_int64(weight * exponential + (1 - weight) * static_cast<float>(passes * r + extra) + 0.5F);
}

Index style_margin(const SettingsRecord& s) {
  const auto quadrants = [](Index radius) { return 3 * std::max<Index>(radius, 1); };
  switch (style_in_effect(s)) {
    case kRangeMedianStyle:
      return 4 * std::max<Index>(s.range_median->radius, 6);
    case kOctantStyle:
      return 1;
    case kOpenCloseStyle:
      return 5 * reach(s.open_close->radius);
    case kSharpenedQuadrantStyle:
      return quadrants(s.sharpened_quadrant->radius);
    case kRangeModeStyle:
      return range_mode_margin(s.range_mode->radius, s.range_mode->passes, 0);
    case kModeFlattenStyle:
      return 4 * reach(s.mode_flatten->radius);
    case kQuadrantStyle:
      return quadrants(s.quadrant->radius) + std::max<Index>(Index{s.quadrant->median_radius} + 2, 0);
    case kPosterizeStyle:
      return 2 * reach(s.posterize->iterations);
    default:
      return 0;
  }
}

Index second_blur_margin(const SettingsRecord& s) {
  const bool runs = !reuses_first_blur(s) && (guide_blur_variant(s) || is_active(s.tone_line));
  return runs ? blur_margin(s.blur2) : 0;
}

Index line_margin(std::int32_t radius) { return 2 * reach(radius) + 4; }

template <class Spec>
Index line_effect_margin(const Spec* effect) {
  return is_active(effect) ? line_margin(effect->radius) : 0;
}

/// Outlines of the style's own areas come on top of the margin so far.
Index with_flat_mask(const SettingsRecord& s, Index margin) {
  constexpr int kOutlineReach = 20;
  const FlatMaskSpec* spec = s.flat_mask;
  if (!is_active(spec)) return margin;
  if (outlines_style_result(s)) {
    margin += to_int64(kOutlineReach * (1 - many_passes_weight(s.range_mode->passes)) + 0.5F);
  } else {
    margin = std::max(margin, range_mode_margin(spec->radius, spec->passes, kOutlineReach));
  }
  return std::max(margin, reach(spec->iterations));
}

}  // namespace

std::int32_t required_border_u8(const SettingsRecord& s) {
  require_style_record(s);
  const Index base = std::max({blur_margin(s.blur), style_margin(s), second_blur_margin(s),
                               line_effect_margin(s.line_art), line_effect_margin(s.tone_line)});
  return saturate(std::max<Index>({
      with_flat_mask(s, base),
      is_active(s.threshold_mask) ? 1 : 0,
      is_active(s.dither) ? reach(s.dither->dot_size) - 1 : 0,
      line_effect_margin(s.tone_mask),
      is_active(s.line_merge) ? line_margin(std::max(s.line_merge->radius, s.line_merge->highlight_radius))
                              : 0,
      is_active(s.adaptive_mask) ? reach(s.adaptive_mask->radius) + 3 : 0,
  }));
}

}  // namespace velvane
