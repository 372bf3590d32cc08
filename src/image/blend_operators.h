// Blend modes in the manner of an image editor, all on the scale 0 to 255.
#pragma once

#include "image/plane_arithmetic.h"

namespace velvane {

/// `w` is the weight of `a`, out of `k`.
inline constexpr PlaneOperation lerp_f32{
    [](float a, float w, float b, float k) { return a * w + b * (k - w); }};

/// Takes `b` in proportion to the level of `a`.
inline constexpr PlaneOperation lerp_by_base_level{
    [](float a, float b) { return lerp_f32(a, 1.0F - a / kFullScale, b, 1.0F); }};

/// `a` where the mask is 255, `x` where it is 0.
inline constexpr PlaneOperation mix_value_through_mask{[](Byte a, float x, Byte mask) {
  return round_to_byte(lerp_f32(a, divide_by_const_f32(mask, kFullScale), x, 1.0F));
}};

inline constexpr PlaneOperation blend_multiply_float{[](float a, float b) { return (a * b) / kFullScale; }};
inline constexpr PlaneOperation blend_multiply{
    [](Byte a, Byte b) { return round_to_byte(blend_multiply_float(a, b)); }};

inline constexpr PlaneOperation blend_divide{
    [](Byte a, Byte b) { return round_to_byte(limit_to_full_scale((a * 256.0F) / (b + 1.0F))); }};

/// Blending a plane with itself makes this a contrast curve.
inline constexpr PlaneOperation blend_soft_light_float{[](float a, float b) {
  const float screen = kFullScale - blend_multiply_float(kFullScale - a, kFullScale - b);
  return (a * screen + (kFullScale - a) * blend_multiply_float(a, b)) / kFullScale;
}};
inline constexpr PlaneOperation blend_soft_light{
    [](Byte a, Byte b) { return round_to_byte(blend_soft_light_float(a, b)); }};

/// Scales `a` by k / x where it stands above the reference `p`, and takes `p` elsewhere.
inline constexpr PlaneOperation lift_below_reference{
    [](Byte a, Byte p, float x, float k) { return round_to_byte(a > p ? (a * k) / x : p); }};

inline constexpr PlaneOperation select_below_threshold{
    [](Byte m, std::int32_t t, Byte a, Byte b) { return m < t ? a : b; }};

}  // namespace velvane
