#pragma once

#include <algorithm>
#include <cstdint>

#include "bridge/range.h"
#include "image/numeric.h"

namespace velvane {

/// Contiguous rows of pixels that someone else owns.
template <class T>
struct PlaneView {
  T* data = nullptr;
  std::int32_t height = 0;
  std::int32_t width = 0;

  Index size() const { return Index{height} * width; }
  T* row(Index y) const { return data + y * width; }
  T& operator()(Index y, Index x) const { return row(y)[x]; }
  /// The nearest pixel inside the plane.
  T& clamped(Index y, Index x) const {
    return (*this)(std::clamp<Index>(y, 0, height - 1), std::clamp<Index>(x, 0, width - 1));
  }
  PlaneView slice(Range rows) const {
    return {row(rows.begin), static_cast<std::int32_t>(rows.size()), width};
  }

  T* begin() const { return data; }
  T* end() const { return data + size(); }
  operator PlaneView<const T>() const { return {data, height, width}; }
};

using ByteView = PlaneView<const Byte>;
using FloatView = PlaneView<const float>;

/// One of the planes that a job record points to.
template <class Job, class T>
PlaneView<T> plane_of(const Job& job, T* first_pixel) {
  return {first_pixel, job.height, job.width};
}

/// Some rows of such a plane.
template <class Job, class T>
PlaneView<T> band_of(const Job& job, T* first_pixel, Range rows) {
  return plane_of(job, first_pixel).slice(rows);
}

}  // namespace velvane
