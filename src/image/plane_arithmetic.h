// The named per-pixel formulas. Each float step is one single-precision operation in the order written;
// regrouping any of them changes results.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "image/pixel_map.h"

namespace velvane {

// Conversions.

inline constexpr PlaneOperation convert_to_f32{[](Byte a) -> float { return a; }};
inline constexpr PlaneOperation truncate_to_u8{[](float a) { return to_byte(a); }};
inline constexpr PlaneOperation round_to_u8{[](float a) { return round_to_byte(a); }};
inline constexpr PlaneOperation invert_u8{[](Byte a) -> Byte { return kWhite - a; }};

// Scales and offsets.

inline constexpr PlaneOperation scale_const_f32{[](float a, float k) { return a * k; }};
inline constexpr PlaneOperation divide_by_const_f32{[](float a, float k) { return a / k; }};
inline constexpr PlaneOperation scale_add_const_f32{[](float a, float k, float c) { return a * k + c; }};
inline constexpr PlaneOperation scale_add_plane_f32{[](float a, float b, float k) { return a * k + b; }};
inline constexpr PlaneOperation offset_plane_f32{[](float a, float k1, float k2) { return (a + k1) - k2; }};
inline constexpr PlaneOperation normalize_plane_f32{
    [](float a, float k1, float k2) { return (a - k1) / k2; }};
inline constexpr auto difference_div_const_f32 = normalize_plane_f32;
inline constexpr PlaneOperation stretch_levels_u8{[](Byte a, std::int32_t lo, float k1, float k2) {
  return to_byte((static_cast<float>(a - std::int64_t{lo}) * k1) / k2);
}};

// Weighted sums and differences. Bytes convert to floats exactly, so the mixed forms share one formula.

inline constexpr PlaneOperation add_scaled_difference_f32{
    [](float a, float b, float k, float c) { return c + k * (a - b); }};
inline constexpr auto add_scaled_difference_u8_f32 = add_scaled_difference_f32;
inline constexpr auto add_scaled_difference_f32_u8 = add_scaled_difference_f32;
inline constexpr PlaneOperation add_weighted_difference_u8{
    [](Byte a, Byte b, Byte c, float k1, float k2) { return (a + k1 * b) - k2 * c; }};
inline constexpr PlaneOperation weighted_difference3_div_f32{
    [](float a, float b, float c, float k1, float k2, float k3) { return ((a - b * k1) - c * k2) / k3; }};

inline constexpr PlaneOperation sum_weighted_f32{
    [](float a, float b, float k1, float k2) { return a * k1 + b * k2; }};
inline constexpr PlaneOperation sum_weighted3_f32{
    [](float a, float b, float c, float k0, float k1, float k2) { return (a * k0 + b * k1) + c * k2; }};
inline constexpr PlaneOperation sum_weighted_u8{
    [](Byte a, Byte b, float k1, float k2) { return to_byte(sum_weighted_f32(a, b, k1, k2)); }};
inline constexpr PlaneOperation sum_weighted_bias_u8{[](Byte a, Byte b, float k1, float k2, float k3) {
  return to_byte(sum_weighted_f32(a, b, k1, k2) + k3);
}};
inline constexpr auto sum_weighted_bias_u8_b = sum_weighted_bias_u8;
/// From `a` at t = 0 to `b` at t = 1, rounded.
inline constexpr PlaneOperation mix_u8{
    [](Byte a, Byte b, float t) { return sum_weighted_bias_u8(a, b, 1.0F - t, t, 0.5F); }};

inline constexpr PlaneOperation weighted_sum3_div_f32{
    [](float a, float b, float c, float k, float d) { return ((a + k * b) + c) / d; }};
inline constexpr PlaneOperation weighted_sum2_div_f32_1d{
    [](float a, float b, float k, float d) { return (a + k * b) / d; }};
inline constexpr PlaneOperation sum3_div_f32{
    [](float a, float b, float c, float d) { return ((a + b) + c) / d; }};
inline constexpr PlaneOperation sum2_div_f32_1d{[](float a, float b, float d) { return (a + b) / d; }};

inline constexpr PlaneOperation blend_alpha_u8_mask_u8{
    [](Byte a, Byte c, Byte b, Byte m, float k1, float k2, float k3, float k4) {
      return to_byte((static_cast<float>(a * c) / k1 + b * (k2 - m / k3)) + k4);
    }};
inline constexpr PlaneOperation blend_alpha_u8_mask_f32{
    [](Byte a, float w, Byte b, float k, float k4) { return to_byte((a * w + b * (k - w)) + k4); }};

inline constexpr PlaneOperation abs_difference_const_u8{
    [](Byte a, Byte c) -> Byte { return std::abs(a - c); }};
inline constexpr auto abs_difference_const_u8_1d = abs_difference_const_u8;

// Selections. A comparison with not-a-number takes the last operand.

inline constexpr PlaneOperation select_above_band_u8_ftol{
    [](float a, float b, float t, float c, float d) { return a > b + t ? c : d; }};
inline constexpr PlaneOperation select_below_band_u8_ftol{
    [](float a, float b, float t, float c, float d) { return a < b - t ? c : d; }};
// The tolerances are small, so a byte plus an integer is the same number in floats.
inline constexpr auto select_above_band_u8_itol = select_above_band_u8_ftol;
inline constexpr auto select_below_band_u8_itol = select_below_band_u8_ftol;
inline constexpr auto select_above_band_f32_itol = select_above_band_u8_ftol;
inline constexpr auto select_below_band_f32_itol = select_below_band_u8_ftol;

inline constexpr PlaneOperation select_max_u8{[](Byte a, Byte b) { return a > b ? a : b; }};
inline constexpr PlaneOperation select_min_u8{[](Byte a, Byte b) { return a < b ? a : b; }};
inline constexpr PlaneOperation replace_below_u8{
    [](Byte a, std::int32_t t, std::int32_t v, Byte b) -> Byte { return a < t ? v : b; }};
inline constexpr PlaneOperation replace_above_u8{
    [](Byte a, std::int32_t t, std::int32_t v, Byte b) -> Byte { return a > t ? v : b; }};
inline constexpr PlaneOperation replace_where_below_u8{
    [](Byte a, Byte b, std::int32_t v, Byte c) -> Byte { return b < a ? v : c; }};
/// 255 above the threshold, else 0.
inline constexpr PlaneOperation mask_above_u8{[](Byte a, float t) -> Byte { return a > t ? kWhite : 0; }};

// Curves.

inline constexpr PlaneOperation apply_power_f32{[](float a, float p) { return std::pow(a, p); }};
inline constexpr PlaneOperation apply_power_scaled_f32{
    [](float a, float k0, float p, float k1) { return (k0 * std::pow(a, p)) / k1; }};
inline constexpr PlaneOperation apply_sigmoid_curve_f32{
    [](float a, float k0, float p, float k1, float k2, float k3, float k4) {
      return (k0 * (std::tanh(std::pow(a, p) * k1 - k2) + k3)) / k4;
    }};
inline constexpr PlaneOperation apply_gamma_u8{[](Byte a, float k0, float p, float k1, float k2) {
  return to_byte(apply_power_scaled_f32(a, k0, p, k1) + k2);
}};
inline constexpr PlaneOperation power_curve_u8{[](Byte a, double k0, double p, double k1, double k2) {
  return to_byte(((k0 * std::pow(a, p)) / k1) + k2);
}};
inline constexpr auto apply_gamma_u8_double = power_curve_u8;

}  // namespace velvane
