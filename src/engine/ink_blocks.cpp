// The blocks that find lines and masks and draw them, and how their settings translate into stage arguments.
#include <cmath>

#include "engine/blur.h"
#include "engine/render_blocks.h"
#include "filters/three_tap.h"
#include "image/blend_operators.h"
#include "lineart/dither.h"
#include "lineart/flat_mask.h"
#include "lineart/line_ink.h"
#include "lineart/line_map.h"
#include "lineart/masks.h"
#include "lineart/tone.h"
#include "styles/range_smoothing.h"
#include "styles/stage.h"

namespace velvane {
namespace {

/// The canvas with a mask drawn on it. Black darkens; any other ink is mixed in.
Image inked(const Render& render, const Image& mask) {
  if (render.ink.kind == InkKind::Black) return blend_mask_into_image(render.canvas, mask, 1);
  return render.ink.draw(render.canvas, mask);
}

Image inked_softly(const Render& render, const Image& mask, float softness) {
  const BytePlane soft = binomial_smooth_u8(1, mask.plane(0), Bands::with_margin(mask.height(), 1));
  if (render.ink.kind == InkKind::Black) {
    return blend_soft_mask_into_image(render.canvas, soft, inked(render, mask), softness);
  }
  return inked(render, Image(mix_u8(mask.plane(0), soft, softness)));
}

template <class Spec>
void composite(Render& render, const Image& mask, const Spec& spec) {
  render.lay_over(spec.softness > 0 ? inked_softly(render, mask, spec.softness) : inked(render, mask),
                  spec.transparency);
}

Image negative(const Image& image) { return per_channel(image, invert_u8); }

/// The line maps at two neighbouring radii, with the exponents that a strength gives them.
struct LinePair {
  LinePair(const Image& source, float strength, std::int32_t radius, std::int32_t diagonal)
      : p1(12 - ((1 - strength) * 20) / 3),
        p2(11 - (1 - strength) * 10),
        narrow(extract_line_map(radius, source, diagonal)),
        wide(extract_line_map(saturating_add(non_negative(radius), 1), source, diagonal)) {}

  Image drawn_on(const Image& canvas, const Ink& ink) const {
    return ink.draw(canvas, merge_line_maps(p1, p2, narrow, wide));
  }

  float p1;
  float p2;
  Image narrow;
  Image wide;
};

/// The input as a grey image at the effect's level, under the second blur.
template <class ToneSpec>
Image levelled_input(const Render& render, const ToneSpec& spec, DetailRange range) {
  const float level = tone_level_and_gain(spec.level, spec.gain).level;
  Image levelled = apply_level_gamma(level, render.measured.luma, render.input);
  if (const BlurSpec* blur = second_blur(render.settings)) {
    levelled = run_blur(*blur, BlurVariant::Luma, &range, levelled);
  }
  return levelled;
}

template <class ToneSpec>
Image tone_lines(const ToneSpec& spec, const Image& levelled) {
  const auto [level, gain] = tone_level_and_gain(spec.level, spec.gain);
  return threshold_line_mask(gain, level, extract_line_map(spec.radius, levelled, spec.diagonal));
}

Image dark_areas(const Render& render, float level_setting) {
  const auto [level, spread] = render.measured.brightness;
  return threshold_brightness_mask(level, spread, level_setting * 10 - 6, render.guide());
}

}  // namespace

void blur_guide(Render& render) {
  const SettingsRecord& s = render.settings;
  const std::optional<BlurVariant> variant = guide_from_second_blur(s);
  if (!variant) return;
  render.blurred_guide = run_blur(*s.blur2, *variant, render.measured.blur2.data(), render.input);
}

void draw_line_art(Render& render) {
  const LineArtSpec* spec = render.settings.line_art;
  if (!is_active(spec)) return;
  const LinePair lines(render.guide(), spec->strength, spec->radius, spec->diagonal);
  render.lay_over(render.ink.kind == InkKind::Black
                      ? darken_by_line_maps(lines.p1, lines.p2, render.canvas, lines.narrow, lines.wide)
                      : lines.drawn_on(render.canvas, render.ink),
                  spec->transparency);
}

void draw_tone_line(Render& render) {
  const ToneLineSpec* spec = render.settings.tone_line;
  if (!is_active(spec)) return;
  composite(render, tone_lines(*spec, levelled_input(render, *spec, render.measured.tone_line_blur)), *spec);
}

void draw_flat_mask(Render& render) {
  const FlatMaskSpec* spec = render.settings.flat_mask;
  if (!is_active(spec)) return;
  const BytePlane areas = render.style_luma
                              ? std::move(*render.style_luma)
                              : smooth_range_mode_luma_plane(range_mode_radius(spec->radius, spec->passes),
                                                             spec->tolerance, spec->passes, render.guide());
  const BytePlane outlines = compute_flat_area_mask(spec->iterations, spec->threshold, areas);
  const auto feather = [](Byte hard, Byte smooth) {
    const Byte darker = select_min_u8(hard, smooth);
    return blend_multiply(darker, darker);
  };
  const BytePlane smooth = box_smooth3_u8(outlines, Bands::with_margin(outlines.height(), 1));
  composite(render, Image(map_pixels(feather, outlines, smooth)), *spec);
}

void draw_line_merge(Render& render) {
  const LineMergeSpec* spec = render.settings.line_merge;
  if (!is_active(spec)) return;
  Image dark = LinePair(render.guide(), spec->strength, spec->radius, spec->diagonal)
                   .drawn_on(render.canvas, render.ink);
  const Image light =
      LinePair(negative(render.guide()), spec->highlight_strength, spec->highlight_radius, spec->diagonal)
          .drawn_on(render.canvas, Ink(spec->highlight_colour));
  dark.merge_by_distance(light, render.canvas);
  render.lay_over(std::move(dark), spec->transparency);
}

void draw_threshold_mask(Render& render) {
  const ThresholdMaskSpec* spec = render.settings.threshold_mask;
  if (is_active(spec)) composite(render, dark_areas(render, spec->level), *spec);
}

void draw_tone_mask(Render& render) {
  const ToneMaskSpec* spec = render.settings.tone_mask;
  if (!is_active(spec)) return;
  const Image levelled = levelled_input(render, *spec, render.measured.tone_mask_blur);
  const Image areas = dark_areas(render, spec->threshold);
  const Image dark_lines = tone_lines(*spec, levelled);
  const Image light_lines = tone_lines(*spec, negative(levelled));
  // Dark lines are drawn on the paper, and light lines are cut out of the ink.
  const auto combine = [](Byte area, Byte dark, Byte light) { return area > 0 ? dark : invert_u8(light); };
  composite(render, Image(map_pixels(combine, areas.plane(0), dark_lines.plane(0), light_lines.plane(0))),
            *spec);
}

void draw_adaptive_mask(Render& render) {
  const AdaptiveMaskSpec* spec = render.settings.adaptive_mask;
  if (!is_active(spec)) return;
  const float contrast =
      ((std::pow(10.0F, (5 - spec->contrast) / 5) - 1) * 10 / 9 / 200) * render.measured.guide_deviation;
  composite(render,
            threshold_adaptive_mask(spec->level * kFullScale, spec->use_binomial, contrast, spec->radius,
                                    render.guide()),
            *spec);
}

void draw_dither(Render& render) {
  const DitherSpec* spec = render.settings.dither;
  if (!is_active(spec)) return;
  const Image& guide = render.guide();
  const Image dots =
      dither_threshold_channels(render.measured.brightness, (1 - spec->gain) * 7.5F, spec->level * 10 - 5.5F,
                                spec->dot_size, {spec->seed, spec->row0, spec->col0, spec->stride},
                                guide.channel(0), guide.channel(1), guide.channel(2));
  render.lay_over(inked(render, dots), spec->transparency);
}

}  // namespace velvane
