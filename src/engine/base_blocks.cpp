// The blocks that make the picture under the ink, and how their settings translate into stage arguments.
#include "engine/blur.h"
#include "engine/render_blocks.h"
#include "image/blend_operators.h"
#include "image/colour.h"
#include "lineart/halftone.h"
#include "lineart/tone.h"
#include "styles/mode_flatten.h"
#include "styles/open_close.h"
#include "styles/quadrant.h"
#include "styles/range_smoothing.h"
#include "styles/stage.h"

namespace velvane {
namespace {

constexpr std::int32_t kRangeMedianPasses = 8;
constexpr std::int32_t kModeFlattenPasses = 4;

Image stretched(const Render& render, Stretch stretch) {
  Image result = stretch_brightness_to_level(render.measured.stretch, stretch.exponent, render.canvas);
  if (stretch.share < 1) Image::blend(render.canvas, result, stretch.share);
  return result;
}

/// Toward the screen blend of the brightness with itself.
Image lifted(const Image& canvas, float amount) {
  const auto lift = [amount](float value) {
    return sum_weighted_f32(value, lerp_by_base_level(value, kFullScale), 1 - amount, amount);
  };
  return with_brightness(canvas, map_pixels(lift, brightness_plane(canvas)));
}

Image styled(const RangeMedianStyleSpec& spec, const Image& canvas) {
  const auto smooth = spec.square == 1 ? smooth_range_median : smooth_range_median_separable;
  return smooth(spec.radius, spec.range, spec.strength, kRangeMedianPasses, canvas);
}

Image styled(const OctantStyleSpec& spec, const Render& render) {
  const Image bright = stretched(render, octant_style_stretch(render.settings.tone_amount));
  host_checkpoint(3);
  const auto flatten = spec.three_sets ? apply_octant_levels3 : apply_octant_levels;
  const Image flat = flatten(render.measured.octant_level, render.octant_levels, render.canvas);
  return blend_mask_into_image(bright, flat, spec.amount * 0.5F);
}

Image styled(const OpenCloseStyleSpec& spec, const Image& canvas) {
  return smooth_open_close(spec.radius, spec.balance * 5 - 2, -spec.strength, canvas);
}

Image styled(const SharpenedQuadrantStyleSpec& spec, const Image& canvas) {
  const auto smooth =
      spec.supersample == 1 ? smooth_quadrant_sharpened_supersampled : smooth_quadrant_sharpened;
  return smooth(spec.sharpness * 10 + 1, spec.radius, spec.strength + 1, canvas);
}

Image styled(const RangeModeStyleSpec& spec, const Image& canvas) {
  return smooth_range_mode(range_mode_radius(spec.radius, spec.passes), spec.tolerance, spec.passes,
                           spec.strength, canvas);
}

Image styled(const ModeFlattenStyleSpec& spec, const Image& canvas) {
  return smooth_mode_flatten(spec.radius, spec.strength, kModeFlattenPasses, canvas);
}

Image styled(const QuadrantStyleSpec& spec, const Image& canvas) {
  const auto smooth = spec.supersample == 1 ? smooth_quadrant_luma_supersampled : smooth_quadrant_luma;
  return smooth(saturating_add(spec.median_radius, 2), spec.median_mix + 1, spec.radius, spec.strength + 1,
                canvas);
}

Image styled(const PosterizeStyleSpec& spec, const Render& render) {
  return apply_posterize_tables(spec.levels_a, spec.levels_b, spec.mix, spec.edge_shape, spec.iterations,
                                spec.contrast, render.posterize_tables, render.canvas);
}

}  // namespace

void apply_first_blur(Render& render) {
  const SettingsRecord& s = render.settings;
  Image working = s.blur != nullptr
                      ? run_blur(*s.blur, first_blur_variant(s), render.measured.blur.data(), render.input)
                      : Image(render.input);
  if (reuses_first_blur(s)) render.blurred_guide.emplace(working);
  render.canvas = make_output_image(s, std::move(working));
}

void apply_tone_step(Render& render) {
  const SettingsRecord& s = render.settings;
  if (!runs_tone_step(s)) return;
  render.canvas = s.tone_mode == 0 ? stretched(render, tone_step_stretch(s.tone_amount))
                                   : lifted(render.canvas, s.tone_amount);
}

void apply_style(Render& render) {
  const SettingsRecord& s = render.settings;
  const std::int32_t style = style_in_effect(s);
  Image& canvas = render.canvas;
  if (style == kRangeMedianStyle) canvas = styled(*s.range_median, canvas);
  if (style == kOctantStyle && selects_octant_style(s)) canvas = styled(*s.octant, render);
  if (style == kOpenCloseStyle) canvas = styled(*s.open_close, canvas);
  if (style == kSharpenedQuadrantStyle) canvas = styled(*s.sharpened_quadrant, canvas);
  if (style == kRangeModeStyle) canvas = styled(*s.range_mode, canvas);
  if (style == kModeFlattenStyle) canvas = styled(*s.mode_flatten, canvas);
  if (style == kQuadrantStyle) canvas = styled(*s.quadrant, canvas);
  if (style == kPosterizeStyle) canvas = styled(*s.posterize, render);
}

void keep_style_luma(Render& render) {
  if (outlines_style_result(render.settings)) render.style_luma = compute_luma709_plane(render.canvas);
}

void apply_flat_colour_base(Render& render) {
  if (!mask_takes_over(render.settings)) return;
  Image& canvas = render.canvas;
  canvas = with_brightness(canvas, FloatPlane(canvas.height(), canvas.width(), kFullScale));
}

void apply_colour_fill(Render& render) {
  const ColourFillSpec* spec = render.settings.colour_fill;
  if (spec == nullptr) return;
  Image& canvas = render.canvas;
  const auto [red, green, blue] = to_full_scale(spec->light_colour);
  const Triple<Byte> light{round_to_byte(red), round_to_byte(green), round_to_byte(blue)};
  canvas = fill_colour_through_mask(Image(canvas.mode(), canvas.width(), canvas.height(), light),
                                    Image(brightness_plane(canvas)), to_full_scale(spec->dark_colour));
}

void apply_halftone(Render& render) {
  const HalftoneSpec* spec = render.settings.halftone;
  if (!is_active(spec)) return;
  Image& canvas = render.canvas;
  const Bands bands = Bands::every_piece();
  const Triple<float> angles{canvas.is_colour() ? spec->angle_red : spec->angle_grey, spec->angle_green,
                             spec->angle_blue};
  Image screened = Image::from_channels(canvas.is_colour(), [&](int k) {
    const HalftoneScreen screen{angles[k], saturating_add(spec->cell, 2), spec->supersample != 0, spec->row0,
                                spec->col0};
    return halftone_screen_u8(canvas.plane(k), screen, bands);
  });
  // Unlike the other effects, the screen also follows a negative transparency.
  if (spec->transparency != 0) Image::blend(canvas, screened, 1 - spec->transparency);
  canvas = std::move(screened);
}

}  // namespace velvane
