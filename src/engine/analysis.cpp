// The 8-bit analysis: follows the render just far enough to measure everything that the render reads.
#include <cmath>
#include <optional>
#include <vector>

#include "engine/blur.h"
#include "engine/canvas.h"
#include "engine/command.h"
#include "engine/orchestrators.h"
#include "image/colour.h"
#include "image/reductions.h"
#include "lineart/tone.h"
#include "styles/stage.h"

namespace velvane {
namespace {

struct Analysis {
  const SettingsRecord& settings;
  Image input;
  AnalysisBlock measured{};
  std::vector<int> red_pixels{};
  Image canvas{};  ///< Stays empty when nothing is measured on it.
  std::optional<Image> blurred_guide{};
};

/// The input, its red-dominant pixels if anything asks for them, and their brightness.
Analysis image_from_source_with_stats(const SettingsRecord& s) {
  Analysis analysis{s, image_from_source(s)};
  const bool needs_brightness = any_active(s.threshold_mask, s.tone_mask, s.dither);
  if (needs_brightness || is_active(s.tone_line) || selects_octant_style(s)) {
    analysis.red_pixels = select_red_dominant_pixels(analysis.input);
  }
  if (needs_brightness) {
    analysis.measured.brightness =
        estimate_level_spread_plane(analysis.red_pixels, brightness_plane(analysis.input));
  }
  return analysis;
}

void measure_luma_level(Analysis& analysis) {
  if (!any_active(analysis.settings.tone_line, analysis.settings.tone_mask)) return;
  analysis.measured.luma =
      estimate_level_spread_image(analysis.red_pixels, convert_to_luma601_image(analysis.input));
}

void measure_first_blur(Analysis& analysis) {
  const SettingsRecord& s = analysis.settings;
  DetailRange* ranges = analysis.measured.blur.data();
  const bool makes_guide = reuses_first_blur(s) && is_active(s.adaptive_mask);
  const bool result_is_read =
      makes_guide || runs_tone_step(s) || selects_octant_style(s) || s.style == kPosterizeStyle;
  if (!result_is_read && s.blur == nullptr) return;
  if (!result_is_read && s.blur->method == kDetailBlur) {
    return measure_blur_ranges(*s.blur, first_blur_variant(s), ranges, analysis.input);
  }
  Image working = s.blur != nullptr ? measure_blur(*s.blur, first_blur_variant(s), ranges, analysis.input)
                                    : Image(analysis.input);
  if (makes_guide) analysis.blurred_guide.emplace(working);
  analysis.canvas = make_output_image(s, std::move(working));
}

void measure_stretch(Analysis& analysis, Stretch stretch) {
  analysis.measured.stretch = estimate_red_dominant_level(stretch.exponent, analysis.canvas);
  host_check_abort();
}

void measure_tone_step(Analysis& analysis) {
  const SettingsRecord& s = analysis.settings;
  if (runs_tone_step(s)) measure_stretch(analysis, tone_step_stretch(s.tone_amount));
}

/// The luma of the red-dominant pixels, or a typical one when there are too few to go by.
LevelSpread octant_reference(const Analysis& analysis) {
  constexpr float kSmallestUsefulShare = 0.1F;
  constexpr LevelSpread kTypical{112, 15};
  const float share =
      static_cast<float>(analysis.red_pixels.size()) / static_cast<float>(analysis.canvas.pixel_count());
  if (share < kSmallestUsefulShare) return kTypical;
  return estimate_level_spread_plane(analysis.red_pixels, compute_luma601_plane(analysis.canvas));
}

void measure_octant_style(Analysis& analysis, OctantLevels* levels) {
  const SettingsRecord& s = analysis.settings;
  if (!selects_octant_style(s) || mask_takes_over(s)) return;
  measure_stretch(analysis, octant_style_stretch(s.tone_amount));
  const auto [level, spread] = octant_reference(analysis);
  analysis.measured.octant_level = spread * (s.octant->level_bias * 4 - 2.5F) + level;
  const auto measure = s.octant->three_sets ? measure_octant_levels3 : measure_octant_levels;
  measure(analysis.measured.octant_level, levels, analysis.canvas);
}

void measure_posterize_style(const Analysis& analysis, PosterizeTables* tables) {
  if (analysis.settings.style != kPosterizeStyle) return;
  const PosterizeStyleSpec& spec = *analysis.settings.posterize;
  measure_posterize_tables(spec.levels_a, spec.levels_b, spec.mix, spec.contrast, tables, analysis.canvas);
}

/// The guide is blurred in these two cases only because what the settings asked for instead is not there.
bool leaves_guide_range_to_render(const SettingsRecord& s) {
  const bool others_read_guide =
      any_active(s.threshold_mask, s.tone_mask, s.line_art, s.line_merge, s.dither);
  return s.reuse_blur || (!others_read_guide && s.flat_mask->use_style_result);
}

void measure_second_blur(Analysis& analysis) {
  const SettingsRecord& s = analysis.settings;
  const std::optional<BlurVariant> variant = guide_from_second_blur(s);
  if (!variant) return;
  DetailRange* ranges = analysis.measured.blur2.data();
  if (is_active(s.adaptive_mask)) {
    analysis.blurred_guide = measure_blur(*s.blur2, *variant, ranges, analysis.input);
  } else if (!leaves_guide_range_to_render(s)) {
    measure_blur_ranges(*s.blur2, *variant, ranges, analysis.input);
  }
}

void measure_guide_deviation(Analysis& analysis) {
  if (!is_active(analysis.settings.adaptive_mask)) return;
  const BytePlane luma =
      compute_luma601_plane(analysis.blurred_guide ? *analysis.blurred_guide : analysis.input);
  const auto distance = [average = mean(luma)](Byte value) {
    return round_to_byte(std::fabs(value - average));
  };
  analysis.measured.guide_deviation = mean(map_pixels(distance, luma));
}

template <class ToneSpec>
void measure_tone_blur(const Analysis& analysis, const ToneSpec* spec, DetailRange* range) {
  const BlurSpec* blur = second_blur(analysis.settings);
  if (!is_active(spec) || blur == nullptr || blur->method != kDetailBlur) return;
  const float level = tone_level_and_gain(spec->level, spec->gain).level;
  measure_blur_ranges(*blur, BlurVariant::Luma, range,
                      apply_level_gamma(level, analysis.measured.luma, analysis.input));
}

}  // namespace

AnalysisBlock analyse_u8(OctantLevels* octant_levels, PosterizeTables* posterize_tables,
                         const SettingsRecord& settings, Plugin::Host* host) {
  require_style_record(settings);
  if (!has_pixels(settings)) return {};
  return run_until_stopped(host, [&] {
    host_check_abort();
    Analysis analysis = image_from_source_with_stats(settings);
    measure_luma_level(analysis);
    host_check_abort();
    measure_first_blur(analysis);
    host_check_abort();
    measure_tone_step(analysis);
    measure_octant_style(analysis, octant_levels);
    measure_posterize_style(analysis, posterize_tables);
    measure_second_blur(analysis);
    measure_guide_deviation(analysis);
    measure_tone_blur(analysis, settings.tone_line, &analysis.measured.tone_line_blur);
    measure_tone_blur(analysis, settings.tone_mask, &analysis.measured.tone_mask_blur);
    return analysis.measured;
  });
}

}  // namespace velvane
