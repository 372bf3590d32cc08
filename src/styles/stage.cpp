#include "styles/stage.h"

#include "image/colour.h"
#include "image/plane_arithmetic.h"

namespace velvane {

Image on_luma(const Image& source, const std::function<BytePlane(ByteView)>& filter) {
  if (!source.is_colour()) return Image(filter(source.plane(0)));
  BytePlane luma = compute_luma709_plane(source);
  BytePlane filtered = filter(luma);
  return apply_luma_to_rgb(source, std::move(luma), std::move(filtered));
}

Image on_ycbcr_luma(const Image& source, const std::function<FloatPlane(FloatView)>& filter) {
  if (!source.is_colour()) return Image(round_to_u8(filter(convert_to_f32(source.plane(0)))));
  const std::vector<FloatImage> parts = convert_rgb_to_ycbcr709(source).split();
  return convert_ycbcr709_to_rgb(FloatImage(filter(parts[0].plane(0))), parts[1], parts[2]);
}

BytePlane brightness_plane(const Image& source) {
  return source.is_colour() ? compute_max_channel_plane(source) : BytePlane::copy_of(source.plane(0));
}

Image with_brightness(const Image& source, FloatPlane brightness) {
  if (!source.is_colour()) return Image(round_to_u8(brightness));
  const std::vector<FloatImage> parts = convert_rgb_to_hsv(source).split();
  return convert_hsv_to_rgb(parts[0], parts[1], FloatImage(std::move(brightness)));
}

BytePlane mix_by_strength(ByteView original, BytePlane filtered, float strength) {
  if (strength < 1) {
    mix_u8.into(filtered, original, filtered, strength);
  } else if (strength > 1) {
    const auto overshoot = [strength](Byte from, Byte to) {
      return round_to_byte(limit_to_full_scale(add_scaled_difference_f32_u8(to, from, strength, from)));
    };
    map_into(filtered.view(), overshoot, original, filtered);
  }
  return filtered;
}

}  // namespace velvane
