// How floats become bytes and integers. Every function is defined for every input.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace velvane {

using Byte = std::uint8_t;

inline constexpr int kByteValues = 256;
inline constexpr Byte kWhite = 255;
inline constexpr float kFullScale = 255.0F;

/// Truncates toward zero and keeps the low 8 bits: nothing saturates, and not-a-number gives 0.
inline Byte to_byte(float value) {
  // From 2^31 on every float is a multiple of 256, so 32 bits do, which vector units can convert to.
  return static_cast<Byte>(static_cast<std::int32_t>(std::fabs(value) < 0x1p31F ? value : 0.0F));
}

inline Byte to_byte(double value) {
  return static_cast<Byte>(static_cast<std::int64_t>(std::fabs(value) < 0x1p63 ? value : 0.0));
}

inline Byte round_to_byte(float value) { return to_byte(value + 0.5F); }

/// The mean of `count` bytes that add up to `sum`, halves rounded up; 0 when there are none.
template <class Sum>
Byte rounded_mean(Sum sum, Sum count) {
  return round_to_byte(static_cast<float>(sum) / static_cast<float>(count));
}

/// Not-a-number passes through.
inline float limit(float value, float lo, float hi) {
  value = value < lo ? lo : value;
  return value > hi ? hi : value;
}

inline float limit_to_full_scale(float value) { return limit(value, 0.0F, kFullScale); }

/// Limits to 0..`hi`, with not-a-number counting as 0.
inline float limit_from_zero(float value, float hi) { return value > 0.0F ? std::min(value, hi) : 0.0F; }

inline std::int32_t saturate(std::int64_t value) {
  using Limits = std::numeric_limits<std::int32_t>;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, Limits::min(), Limits::max()));
}

inline std::int32_t saturating_add(std::int32_t a, std::int32_t b) { return saturate(std::int64_t{a} + b); }

/// Truncates toward zero and saturates; not-a-number gives 0.
inline std::int64_t to_int64(float value) {
  return std::isnan(value) ? 0 : static_cast<std::int64_t>(limit(value, -0x1p62F, 0x1p62F));
}

inline std::int32_t to_int32(float value) { return saturate(to_int64(value)); }

/// A negative radius or count stands for 0.
inline std::int32_t non_negative(std::int32_t value) { return std::max(value, 0); }

}  // namespace velvane
