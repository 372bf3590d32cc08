// The window filters by brute force: gather every window, then sort or sum it.
#pragma once

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "support/grid.h"

namespace velvane::test::twin {

enum class Shape { Square, Diamond, Row, Column };

/// One pixel's clipped window.
struct Window {
  template <class T>
  Window(const Grid<T>& plane, Index radius, Shape shape, Index row, Index column) : y(row), x(column) {
    const Index r = std::max<Index>(radius, 0);
    in_corner = (y < r || y >= plane.height - r) && (x < r || x >= plane.width - r);
    for (Index i = std::max<Index>(y - r, 0); i <= y + r && i < plane.height; ++i) {
      for (Index j = std::max<Index>(x - r, 0); j <= x + r && j < plane.width; ++j) {
        if (shape == Shape::Diamond && std::abs(i - y) + std::abs(j - x) > r) continue;
        if ((shape == Shape::Row && i != y) || (shape == Shape::Column && j != x)) continue;
        positions.push_back(i * plane.width + j);
      }
    }
  }

  template <class T>
  std::vector<T> of(const Grid<T>& plane) const {
    std::vector<T> values;
    for (const Index position : positions) values.push_back(plane.samples[position]);
    return values;
  }

  Index y;
  Index x;
  bool in_corner;
  std::vector<Index> positions;
};

template <class T, class Statistic>
auto filter(const Grid<T>& plane, Index radius, Shape shape, Statistic statistic) {
  using Result = std::invoke_result_t<Statistic, Window>;
  return Grid<Result>::of(plane.height, plane.width,
                          [&](int y, int x) { return statistic(Window(plane, radius, shape, y, x)); });
}

template <class T>
T middle(std::vector<T> values, bool lower) {
  const auto rank = values.begin() + (lower ? (values.size() - 1) / 2 : values.size() / 2);
  std::nth_element(values.begin(), rank, values.end());
  return *rank;
}

inline Byte mean(const std::vector<Byte>& values) {
  if (values.empty()) return 0;
  const auto sum = static_cast<float>(std::accumulate(values.begin(), values.end(), Index{0}));
  return static_cast<Byte>(std::floor(sum / static_cast<float>(values.size()) + 0.5F));
}

inline float deviation(const std::vector<Byte>& values, int reference) {
  Index sum = 0;
  for (const Byte value : values) sum += std::abs(value - reference);
  return static_cast<float>(sum) / static_cast<float>(values.size());
}

inline Bytes median(const Bytes& src, Index radius, Shape shape = Shape::Square) {
  return filter(src, radius, shape,
                [&](const Window& window) { return middle(window.of(src), window.in_corner); });
}

inline Floats deviation(const Bytes& src, const Bytes& ref, Index radius, Shape shape = Shape::Square) {
  return filter(src, radius, shape,
                [&](const Window& window) { return deviation(window.of(src), ref(window.y, window.x)); });
}

inline Bytes keys_of(const Floats& values) {
  return Bytes::of(values.height, values.width, [&](int y, int x) {
    return static_cast<Byte>(std::floor(std::fmin(std::fmax(values(y, x), 0.0F), 255.0F) + 0.5F));
  });
}

inline float keyed_median_of(const Window& window, const Floats& values, const Bytes& keys) {
  if (window.in_corner) {
    std::vector<float> steps = window.of(values);
    for (float& step : steps) step = std::isnan(step) ? -1 : std::trunc(step * 65535.0F / 255.0F + 0.5F);
    const float step = middle(steps, true);
    if (step >= 0 && step <= 65535) return step * 255.0F / 65535.0F;
  }
  const Byte key = middle(window.of(keys), window.in_corner);
  double sum = 0;
  int count = 0;
  for (const Index position : window.positions) {
    if (keys.samples[position] != key) continue;
    sum += static_cast<double>(values.samples[position]);
    ++count;
  }
  return static_cast<float>(sum / count);
}

inline Floats keyed_median(const Floats& values, Index radius) {
  const Bytes keys = keys_of(values);
  return filter(values, radius, Shape::Square,
                [&](const Window& window) { return keyed_median_of(window, values, keys); });
}

}  // namespace velvane::test::twin
