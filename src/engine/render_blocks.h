// The blocks of an 8-bit render. Each tests whether it is selected, and otherwise does nothing.
#pragma once

#include <optional>
#include <utility>

#include "engine/canvas.h"
#include "engine/orchestrators.h"

namespace velvane {

/// What the blocks of one render share.
struct Render {
  const SettingsRecord& settings;
  const AnalysisBlock measured;
  const OctantLevels* octant_levels;
  const PosterizeTables* posterize_tables;
  const Image input;
  const Ink ink{settings.ink_colour};

  Image canvas{};
  std::optional<Image> blurred_guide{};
  std::optional<BytePlane> style_luma{};  ///< For the flat-area mask, from before the canvas is coloured.

  /// The image in which lines and masks are found.
  const Image& guide() const { return blurred_guide ? *blurred_guide : input; }

  /// Replaces the canvas by an effect's result, with `transparency` of the old canvas showing through.
  void lay_over(Image result, float transparency) {
    if (transparency > 0) Image::blend(canvas, result, 1 - transparency);
    canvas = std::move(result);
  }
};

// The base picture.
void apply_first_blur(Render& render);
void apply_tone_step(Render& render);
void apply_style(Render& render);
void keep_style_luma(Render& render);
void apply_flat_colour_base(Render& render);
void apply_colour_fill(Render& render);
void apply_halftone(Render& render);

// The ink.
void blur_guide(Render& render);
void draw_line_art(Render& render);
void draw_tone_line(Render& render);
void draw_flat_mask(Render& render);
void draw_line_merge(Render& render);
void draw_threshold_mask(Render& render);
void draw_tone_mask(Render& render);
void draw_adaptive_mask(Render& render);
void draw_dither(Render& render);

/// A single pass of radius 0 would do nothing at all.
inline std::int32_t range_mode_radius(std::int32_t radius, std::int32_t passes) {
  return radius <= 0 && passes == 1 ? 1 : radius;
}

}  // namespace velvane
