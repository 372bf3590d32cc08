#include "lineart/composites.h"

#include "image/blend_operators.h"

namespace velvane {
namespace {

BytePlane faded_in(ByteView base, BytePlane effect, float amount) {
  if (amount < 1) mix_u8.into(effect, base, effect, amount);
  return effect;
}

Image mix_through_mask(const Image& image, const Image& mask, bool in_colour, Triple<float> values) {
  return Image::from_channels(
      in_colour, [&](int k) { return mix_value_through_mask(image.channel(k), values[k], mask.plane(0)); });
}

}  // namespace

Image blend_mask_into_image(const Image& image, const Image& mask, float amount) {
  return Image::from_channels(image.is_colour(), [&](int k) {
    return faded_in(image.plane(k), select_min_u8(image.plane(k), mask.channel(k)), amount);
  });
}

Image blend_soft_mask_into_image(const Image& image, ByteView soft_mask, const Image& previous,
                                 float amount) {
  return Image::from_channels(image.is_colour(), [&](int k) {
    return faded_in(previous.plane(k), blend_multiply(image.plane(k), soft_mask), amount);
  });
}

Image fill_colour_through_mask(const Image& colour, const Image& mask, Triple<float> dark) {
  return mix_through_mask(colour, mask, !colour.is_grey(), dark);
}

Image draw_mask_in_colour(const Image& image, const Image& mask, InkKind kind, Triple<float> ink) {
  return mix_through_mask(image, mask, !image.is_grey() || kind == InkKind::Coloured, ink);
}

}  // namespace velvane
