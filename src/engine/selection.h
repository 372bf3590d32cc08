// What a settings record selects. Render, analysis and margin all ask here, so they cannot disagree.
#pragma once

#include <optional>

#include "engine/settings.h"

namespace velvane {

/// False for a transparency that is not a number.
template <class... Specs>
bool any_active(const Specs*... effects) {
  return ((effects != nullptr && effects->transparency < 1) || ...);
}

template <class Spec>
bool is_active(const Spec* effect) {
  return any_active(effect);
}

/// Throws `Nuvik::Exception` when the selected style has no sub-record. What follows relies on this check.
void require_style_record(const SettingsRecord& settings);

/// A mask asks for flat colour on a colour source, which replaces the tone step and the style.
bool mask_takes_over(const SettingsRecord& settings);
/// `kNoStyle` when a mask takes over.
std::int32_t style_in_effect(const SettingsRecord& settings);
bool selects_octant_style(const SettingsRecord& settings);
bool runs_tone_step(const SettingsRecord& settings);
/// The flat-area mask outlines the areas that the range-mode style has made.
bool outlines_style_result(const SettingsRecord& settings);

enum class BlurVariant { Luma, PerChannel };

BlurVariant first_blur_variant(const SettingsRecord& settings);
bool reuses_first_blur(const SettingsRecord& settings);
/// The blur that stands for the second one; null when there is none.
const BlurSpec* second_blur(const SettingsRecord& settings);
/// Nothing when no effect reads the guide image.
std::optional<BlurVariant> guide_blur_variant(const SettingsRecord& settings);
/// How the second blur makes the guide from the input. Nothing when it does not run: the first blur stands
/// in, there is no second blur, or no effect reads the guide.
std::optional<BlurVariant> guide_from_second_blur(const SettingsRecord& settings);

/// How the brightness is stretched: under which power curve, and what share of the result is used.
struct Stretch {
  float exponent;
  float share;
};
Stretch tone_step_stretch(float tone_amount);
Stretch octant_style_stretch(float tone_amount);

/// The level that the tone effects move the image to, and the exponent that sharpens their lines.
struct LevelAndGain {
  float level;
  float gain;
};
LevelAndGain tone_level_and_gain(float level_setting, float gain_setting);

}  // namespace velvane
