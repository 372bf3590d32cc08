#include "image/reductions.h"

#include <algorithm>
#include <limits>
#include <mutex>

#include "image/plane.h"

namespace velvane {
namespace {

constexpr float kLargest = std::numeric_limits<float>::max();

/// A reduction looks at one sample after the other, so the plane is first folded into a short row of running
/// extremes, which vectorises.
Extremes<float> band_extremes(FloatView band) {
  constexpr int kLanes = 64;
  std::array<float, kLanes> lows;
  std::array<float, kLanes> highs;
  lows.fill(kLargest);
  highs.fill(-kLargest);
  for (Index first = 0; first < band.size(); first += kLanes) {
    const Index lanes = std::min<Index>(kLanes, band.size() - first);
    for (Index i = 0; i < lanes; ++i) {
      const float sample = band.data[first + i];
      lows[i] = sample < lows[i] ? sample : lows[i];
      highs[i] = sample > highs[i] ? sample : highs[i];
    }
  }
  return {blitz::min(FloatPlane::borrow({lows.data(), 1, kLanes}).array()),
          blitz::max(FloatPlane::borrow({highs.data(), 1, kLanes}).array())};
}

}  // namespace

Extremes<float> extremes(FloatView plane) {
  Extremes<float> all{kLargest, -kLargest};
  std::mutex mutex;
  row_bands(plane.height).for_each(plane.height, [&](Range rows) {
    const Extremes<float> band = band_extremes(plane.slice(rows));
    const std::scoped_lock lock(mutex);
    all = {std::min(all.min, band.min), std::max(all.max, band.max)};
  });
  return all;
}

Extremes<Byte> extremes(ByteView plane) {
  const BytePlane pixels = BytePlane::borrow(plane);
  return {blitz::min(pixels.array()), blitz::max(pixels.array())};
}

float mean(ByteView plane) {
  const BytePlane pixels = BytePlane::borrow(plane);
  const std::uint64_t sum = blitz::sum(blitz::cast<std::uint64_t>(pixels.array()));
  return static_cast<float>(sum) / static_cast<float>(plane.size());
}

ByteCounts count_values(ByteView plane) {
  ByteCounts counts{};
  for (const Byte value : plane) ++counts[value];
  return counts;
}

Byte select_median_u8(std::span<Byte> values) {
  const auto middle = values.begin() + (std::ssize(values) - 1) / 2;
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

}  // namespace velvane
