// Planes as plain values, for writing down and comparing.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <random>
#include <vector>

#include "image/image.h"

namespace velvane::test {

template <class T>
struct Grid {
  Grid(std::int32_t rows, std::int32_t columns, T fill = {})
      : height(rows), width(columns), samples(static_cast<std::size_t>(rows) * columns, fill) {}
  Grid(std::initializer_list<std::initializer_list<T>> rows)
      : height(rows.size()), width(rows.begin()->size()) {
    for (const auto& row : rows) std::copy(row.begin(), row.end(), std::back_inserter(samples));
  }
  Grid(const Plane<T>& plane)
      : height(plane.height()), width(plane.width()), samples(plane.view().begin(), plane.view().end()) {}

  /// A grid of `value_at(y, x)`.
  template <class ValueAt>
  static Grid of(std::int32_t rows, std::int32_t columns, ValueAt value_at) {
    Grid grid(rows, columns);
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < columns; ++x) grid(y, x) = value_at(y, x);
    }
    return grid;
  }

  T& operator()(Index y, Index x) { return samples[y * width + x]; }
  T operator()(Index y, Index x) const { return samples[y * width + x]; }
  PlaneView<const T> view() const { return {samples.data(), height, width}; }
  operator PlaneView<const T>() const { return view(); }
  Plane<T> plane() const { return Plane<T>::copy_of(view()); }
  BasicImage<T> image() const { return BasicImage<T>(plane()); }

  std::int32_t height;
  std::int32_t width;
  std::vector<T> samples;
};

using Bytes = Grid<Byte>;
using Floats = Grid<float>;

/// Names the first pixel that differs by more than `tolerance`.
template <class T>
testing::AssertionResult same(const std::type_identity_t<Grid<T>>& actual, const Grid<T>& expected,
                              double tolerance = 0) {
  if (actual.height != expected.height || actual.width != expected.width) {
    return testing::AssertionFailure() << "the size is " << actual.width << " x " << actual.height;
  }
  for (std::size_t i = 0; i < actual.samples.size(); ++i) {
    const auto got = static_cast<double>(actual.samples[i]);
    const auto wanted = static_cast<double>(expected.samples[i]);
    if (got == wanted || std::abs(got - wanted) <= tolerance || (std::isnan(got) && std::isnan(wanted))) {
      continue;
    }
    return testing::AssertionFailure() << "row " << i / actual.width << ", column " << i % actual.width
                                       << " is " << got << " instead of " << wanted;
  }
  return testing::AssertionSuccess();
}

/// Patches of full noise, of near-equal values and of the two extremes, to give both ties and far jumps.
inline Bytes rough_bytes(std::int32_t height, std::int32_t width, unsigned seed = 1) {
  std::minstd_rand random(seed);
  return Bytes::of(height, width, [&](int y, int x) -> Byte {
    const unsigned noise = random() >> 8;
    const int patch = (y / 6 + x / 11) % 3;
    return patch == 0 ? noise : (patch == 1 ? 124 + noise % 8 : noise % 2 * 255);
  });
}

inline Image rgb_pixel(Byte red, Byte green, Byte blue) {
  return Image("RGB", 1, 1, Triple<Byte>{red, green, blue});
}

template <class T>
Triple<T> first_pixel(const BasicImage<T>& image) {
  return {*image.channel(0).data(), *image.channel(1).data(), *image.channel(2).data()};
}

}  // namespace velvane::test
