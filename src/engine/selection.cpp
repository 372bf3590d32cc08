#include "engine/selection.h"

#include <array>
#include <cmath>
#include <string>

#include "bridge/errors.h"

namespace velvane {
namespace {

constexpr float kGentlestStretchExponent = 1.5F;

bool any_mask_active(const SettingsRecord& s) {
  return any_active(s.threshold_mask, s.tone_mask, s.adaptive_mask);
}

bool mask_asks_for_flat_colour(const SettingsRecord& s) {
  const auto asks = [](const auto* mask) { return is_active(mask) && mask->flat_colour; };
  return asks(s.threshold_mask) || asks(s.tone_mask) || asks(s.adaptive_mask);
}

}  // namespace

void require_style_record(const SettingsRecord& s) {
  const std::array<const void*, kNoStyle> records{s.range_median,       s.octant,     s.open_close,
                                                  s.sharpened_quadrant, s.range_mode, s.mode_flatten,
                                                  s.quadrant,           s.posterize};
  if (s.style >= 0 && s.style < kNoStyle && records[s.style] == nullptr) {
    throw Nuvik::Exception("Style " + std::to_string(s.style) + " is selected but its settings are missing.");
  }
}

bool mask_takes_over(const SettingsRecord& s) { return s.is_colour() && mask_asks_for_flat_colour(s); }

std::int32_t style_in_effect(const SettingsRecord& s) { return mask_takes_over(s) ? kNoStyle : s.style; }

bool selects_octant_style(const SettingsRecord& s) { return s.style == kOctantStyle && s.octant->amount > 0; }

bool runs_tone_step(const SettingsRecord& s) {
  return s.tone_amount > 0 && !selects_octant_style(s) && !mask_takes_over(s);
}

bool outlines_style_result(const SettingsRecord& s) {
  return style_in_effect(s) == kRangeModeStyle && is_active(s.flat_mask) && s.flat_mask->use_style_result;
}

BlurVariant first_blur_variant(const SettingsRecord& s) {
  const bool style_reads_channels = selects_octant_style(s) || s.style == kPosterizeStyle;
  const bool mask_reads_channels = s.reuse_blur && any_mask_active(s);
  const bool per_channel = (style_reads_channels && !mask_asks_for_flat_colour(s)) || mask_reads_channels;
  return per_channel ? BlurVariant::PerChannel : BlurVariant::Luma;
}

bool reuses_first_blur(const SettingsRecord& s) { return s.reuse_blur && s.blur != nullptr; }

const BlurSpec* second_blur(const SettingsRecord& s) { return reuses_first_blur(s) ? s.blur : s.blur2; }

std::optional<BlurVariant> guide_blur_variant(const SettingsRecord& s) {
  if (any_mask_active(s)) return BlurVariant::PerChannel;
  const bool flat_mask_reads_guide = is_active(s.flat_mask) && !outlines_style_result(s);
  if (any_active(s.line_art, s.line_merge, s.dither) || flat_mask_reads_guide) return BlurVariant::Luma;
  return std::nullopt;
}

std::optional<BlurVariant> guide_from_second_blur(const SettingsRecord& s) {
  if (reuses_first_blur(s) || s.blur2 == nullptr) return std::nullopt;
  return guide_blur_variant(s);
}

// Up to a turning point the gentlest stretch fades in; beyond it the curve flattens.

Stretch tone_step_stretch(float tone_amount) {
  constexpr float kTurningPoint = 2.0F / 3;
  if (tone_amount <= kTurningPoint) return {kGentlestStretchExponent, tone_amount / kTurningPoint};
  return {2 - ((tone_amount - kTurningPoint) / kTurningPoint + 0.5F), 1};
}

Stretch octant_style_stretch(float tone_amount) {
  if (tone_amount <= 0.5F) return {kGentlestStretchExponent, tone_amount + 0.5F};
  return {2 - tone_amount, 1};
}

LevelAndGain tone_level_and_gain(float level_setting, float gain_setting) {
  const float t = 1 - level_setting;
  float level = 0;
  if (t < 0.5F) level = t * 340;
  if (t >= 0.5F) level = (t - 0.5F) * 170 + 170;
  // A target of 255 would turn the whole image white.
  return {level == 255 ? 254 : level, std::pow(10.0F, gain_setting * 2)};
}

}  // namespace velvane
