#include "engine/canvas.h"

namespace velvane {
namespace {

bool is_neutral(const Triple<float>& colour) { return colour[0] == colour[1] && colour[1] == colour[2]; }

InkKind kind_of(const Triple<float>& colour) {
  if (!is_neutral(colour)) return InkKind::Coloured;
  return colour[0] == 0 ? InkKind::Black : InkKind::Grey;
}

/// Wider than being active: hosts get a colour result for a transparency above 1 too.
template <class... Specs>
bool any_may_draw(const Specs*... effects) {
  return ((effects != nullptr && effects->transparency != 1) || ...);
}

bool draws_in_colour(const SettingsRecord& s) {
  if (Ink(s.ink_colour).kind != InkKind::Coloured) {
    return any_may_draw(s.line_merge) && !is_neutral(s.line_merge->highlight_colour);
  }
  return any_may_draw(s.line_art, s.tone_line, s.flat_mask, s.threshold_mask, s.tone_mask, s.adaptive_mask,
                      s.line_merge, s.dither);
}

}  // namespace

Triple<float> to_full_scale(const Colour& colour) {
  return {colour[0] * kFullScale, colour[1] * kFullScale, colour[2] * kFullScale};
}

Ink::Ink(const Colour& setting) : colour(to_full_scale(setting)), kind(kind_of(colour)) {}

Image make_output_image(const SettingsRecord& settings, Image image) {
  if (image.is_colour() || !draws_in_colour(settings)) return image;
  Image canvas("RGB", image.width(), image.height());
  image.copy_to(canvas);
  return canvas;
}

}  // namespace velvane
