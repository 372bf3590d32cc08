#include "image/colour.h"

#include <algorithm>
#include <cmath>

#include "image/plane_arithmetic.h"

namespace velvane {
namespace {

struct LumaWeights {
  float red;
  float green;
  float blue;

  float operator()(float r, float g, float b) const { return sum_weighted3_f32(r, g, b, red, green, blue); }
};

constexpr LumaWeights kRec709{0.2126F, 0.7152F, 0.0722F};
constexpr LumaWeights kRec601{0.299F, 0.587F, 0.114F};
constexpr float kCbDivisor = 1.8556F;
constexpr float kCrDivisor = 1.5748F;
constexpr float kDegreesPerSector = 60;
constexpr float kFullCircle = 360;

BytePlane luma_plane(const Image& image, LumaWeights weights) {
  if (image.bands() == 1) return BytePlane::copy_of(image.plane(0));
  return map_pixels([weights](Byte r, Byte g, Byte b) { return round_to_byte(weights(r, g, b)); },
                    image.plane(0), image.plane(1), image.plane(2));
}

FloatPlane luma_plane(const FloatImage& image, LumaWeights weights) {
  if (!image.is_colour()) return FloatPlane::copy_of(image.plane(0));
  return map_pixels(weights, image.plane(0), image.plane(1), image.plane(2));
}

Triple<Byte> round_to_bytes(float r, float g, float b) {
  return {round_to_byte(r), round_to_byte(g), round_to_byte(b)};
}

/// A pixel's channels after a shift by the change in luma.
struct ShiftedPixel {
  ShiftedPixel(float r, float g, float b, float old_luma, float new_luma)
      : luma(new_luma),
        red(r + (luma - old_luma)),
        green(g + (luma - old_luma)),
        blue(b + (luma - old_luma)),
        lo(std::min(std::min(red, green), blue)),
        hi(std::max(std::max(red, green), blue)) {}

  /// Scales every channel's distance from the luma by `room` / `reach`.
  void draw_in(float room, float reach) {
    red = ((red - luma) * room) / reach + luma;
    green = ((green - luma) * room) / reach + luma;
    blue = ((blue - luma) * room) / reach + luma;
  }

  float luma, red, green, blue, lo, hi;
};

// Bytes cannot overshoot at both ends, and a scale of 1 / 1 leaves whole numbers as they are: one step
// without a branch therefore serves every pixel.
constexpr auto kRelightBytes = [](Byte r, Byte g, Byte b, Byte old_luma, Byte new_luma) {
  ShiftedPixel pixel(r, g, b, old_luma, new_luma);
  const bool under = pixel.lo < 0;
  const bool over = pixel.hi > kFullScale;
  pixel.draw_in(under ? pixel.luma : (over ? kFullScale - pixel.luma : 1.0F),
                under ? pixel.luma - pixel.lo : (over ? pixel.hi - pixel.luma : 1.0F));
  return round_to_bytes(pixel.red, pixel.green, pixel.blue);
};

constexpr auto kRelightFloats = [](float r, float g, float b, float old_luma, float new_luma) {
  ShiftedPixel pixel(r, g, b, old_luma, new_luma);
  if (pixel.lo < 0) pixel.draw_in(pixel.luma, pixel.luma - pixel.lo);
  if (pixel.hi > kFullScale) pixel.draw_in(kFullScale - pixel.luma, pixel.hi - pixel.luma);
  return Triple<float>{pixel.red, pixel.green, pixel.blue};
};

constexpr auto kRgbToHsv = [](float r, float g, float b) -> Triple<float> {
  const float value = std::max(std::max(r, g), b);
  const float spread = value - std::min(std::min(r, g), b);
  const float lead = r == value ? g - b : (g == value ? b - r : r - g);
  const float first_sector = r == value ? 0.0F : (g == value ? 2.0F : 4.0F);
  const float hue = ((lead / kFullScale) / (spread / kFullScale) + first_sector) * kDegreesPerSector;
  const bool grey = spread == 0;
  return {grey ? 0.0F : (hue < 0 ? hue + kFullCircle : hue), grey ? 0.0F : spread / value, value};
};

constexpr auto kHsvToRgb = [](float h, float s, float v) {
  if (s == 0) return round_to_bytes(v, v, v);
  const float sectors = (h == kFullCircle ? 0.0F : h) / kDegreesPerSector;
  const float sector = std::floor(sectors);
  const float f = sectors - sector;
  const float p = (1 - s) * v;
  const float q = (1 - f * s) * v;
  const float t = (1 - (1 - f) * s) * v;
  if (sector == 0) return round_to_bytes(v, t, p);
  if (sector == 1) return round_to_bytes(q, v, p);
  if (sector == 2) return round_to_bytes(p, v, t);
  if (sector == 3) return round_to_bytes(p, q, v);
  if (sector == 4) return round_to_bytes(t, p, v);
  return round_to_bytes(v, p, q);
};

constexpr auto kRgbToYcbcr = [](Byte red, Byte green, Byte blue) -> Triple<float> {
  const float r = divide_by_const_f32(red, kFullScale);
  const float b = divide_by_const_f32(blue, kFullScale);
  const float y = kRec709(r, divide_by_const_f32(green, kFullScale), b);
  return {scale_add_const_f32(y, kFullScale, 0.5F), difference_div_const_f32(b, y, kCbDivisor),
          difference_div_const_f32(r, y, kCrDivisor)};
};

constexpr auto kYcbcrToRgb = [](float luma, float cb, float cr) {
  const float y = divide_by_const_f32(luma, kFullScale);
  const float r = scale_add_plane_f32(cr, y, kCrDivisor);
  const float b = scale_add_plane_f32(cb, y, kCbDivisor);
  const float g = weighted_difference3_div_f32(y, r, b, kRec709.red, kRec709.blue, kRec709.green);
  const auto scaled = [](float channel) { return limit_to_full_scale(scale_const_f32(channel, kFullScale)); };
  return round_to_bytes(scaled(r), scaled(g), scaled(b));
};

template <class Formula>
FloatImage map_channels(Formula formula, const Image& rgb) {
  return FloatImage(map_to_three_planes(formula, rgb.plane(0), rgb.plane(1), rgb.plane(2)));
}

template <class Formula, class T>
BasicImage<T> relight(Formula formula, const BasicImage<T>& image, Plane<T> old_luma, Plane<T> new_luma) {
  Triple<Plane<T>> planes{std::move(old_luma), std::move(new_luma), Plane<T>(image.height(), image.width())};
  map_into(planes, formula, image.plane(0), image.plane(1), image.plane(2), planes[0], planes[1]);
  return BasicImage<T>(std::move(planes));
}

}  // namespace

BytePlane compute_luma709_plane(const Image& image) { return luma_plane(image, kRec709); }

BytePlane compute_luma601_plane(const Image& image) { return luma_plane(image, kRec601); }

Image convert_to_luma601_image(const Image& image) { return Image(compute_luma601_plane(image)); }

FloatPlane compute_luma709_plane_f32(const FloatImage& image) { return luma_plane(image, kRec709); }

FloatImage convert_to_luma601_image_f32(const FloatImage& image) {
  return FloatImage(luma_plane(image, kRec601));
}

Image apply_luma_to_rgb(const Image& rgb, BytePlane old_luma, BytePlane new_luma) {
  return relight(kRelightBytes, rgb, std::move(old_luma), std::move(new_luma));
}

FloatImage apply_luma_to_rgb_f32(const FloatImage& image, FloatPlane old_luma, FloatPlane new_luma) {
  return relight(kRelightFloats, image, std::move(old_luma), std::move(new_luma));
}

BytePlane compute_max_channel_plane(const Image& rgb) {
  return map_pixels([](Byte r, Byte g, Byte b) { return select_max_u8(select_max_u8(r, b), g); },
                    rgb.plane(0), rgb.plane(1), rgb.plane(2));
}

Image make_max_channel_image(const Image& rgb) { return Image(compute_max_channel_plane(rgb)); }

FloatImage convert_rgb_to_hsv(const Image& rgb) { return map_channels(kRgbToHsv, rgb); }

Image convert_hsv_to_rgb(const FloatImage& h, const FloatImage& s, const FloatImage& v) {
  return Image(map_to_three_planes(kHsvToRgb, h.plane(0), s.plane(0), v.plane(0)));
}

FloatImage convert_rgb_to_ycbcr709(const Image& rgb) { return map_channels(kRgbToYcbcr, rgb); }

Image convert_ycbcr709_to_rgb(const FloatImage& y, const FloatImage& cb, const FloatImage& cr) {
  return Image(map_to_three_planes(kYcbcrToRgb, y.plane(0), cb.plane(0), cr.plane(0)));
}

}  // namespace velvane
