#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "image/plane_view.h"

namespace velvane {

template <class T>
struct Extremes {
  T min;
  T max;
};

/// Not-a-number samples are passed over; a plane of nothing else gives the largest float and its negative.
Extremes<float> extremes(FloatView plane);
Extremes<Byte> extremes(ByteView plane);

/// Summed exactly, however large the plane.
float mean(ByteView plane);

using ByteCounts = std::array<std::int64_t, kByteValues>;
ByteCounts count_values(ByteView plane);

/// The middle of at least one value, or the lower of the two middle ones. Reorders the values.
Byte select_median_u8(std::span<Byte> values);

}  // namespace velvane
