#pragma once

#include <blitz/array.h>

#include <cstdint>
#include <utility>

#include "bridge/bands.h"
#include "bridge/host_memory.h"
#include "image/plane_view.h"

namespace velvane {

/// The bands for work in which every row stands by itself.
inline Bands row_bands(Index height) { return Bands::with_margin(height, 0); }

/// A Blitz++ array over host memory, owned like any value that moves.
template <class T>
class Plane {
 public:
  using Array = blitz::Array<T, 2>;

  Plane() = default;
  /// The pixels are not initialised.
  Plane(std::int32_t height, std::int32_t width)
      : block_(static_cast<std::size_t>(Index{height} * width)), array_(wrap(block_.data(), height, width)) {}
  Plane(std::int32_t height, std::int32_t width, T fill) : Plane(height, width) { array_ = fill; }

  Plane(Plane&& other) noexcept { *this = std::move(other); }
  Plane& operator=(Plane&& other) noexcept {
    block_ = std::move(other.block_);
    // Assigning one array to another would copy its pixels.
    array_.reference(other.array_);
    other.array_.free();
    return *this;
  }

  static Plane copy_of(PlaneView<const T> source) {
    Plane copy(source.height, source.width);
    row_bands(source.height).for_each(source.height, [&](Range rows) {
      std::copy(source.row(rows.begin), source.row(rows.end), copy.view().row(rows.begin));
    });
    return copy;
  }

  /// A plane over pixels that it does not own. They must outlive it and must not be written through it.
  static Plane borrow(PlaneView<const T> source) {
    Plane borrowed;
    borrowed.array_.reference(wrap(const_cast<T*>(source.data), source.height, source.width));
    return borrowed;
  }

  std::int32_t height() const { return array_.rows(); }
  std::int32_t width() const { return array_.cols(); }
  T* data() { return array_.data(); }
  const T* data() const { return array_.data(); }
  Array& array() { return array_; }
  const Array& array() const { return array_; }
  PlaneView<T> view() { return {data(), height(), width()}; }
  PlaneView<const T> view() const { return {data(), height(), width()}; }
  operator PlaneView<const T>() const { return view(); }

  /// Leaves the pixels of an owning plane to the host.
  [[nodiscard]] T* release() && { return block_.release(); }

 private:
  static Array wrap(T* data, std::int32_t height, std::int32_t width) {
    return data != nullptr ? Array(data, blitz::shape(height, width), blitz::neverDeleteData) : Array();
  }

  HostMemoryBlock<T> block_;
  Array array_;
};

using BytePlane = Plane<Byte>;
using FloatPlane = Plane<float>;

template <class T>
Plane<T> transposed(PlaneView<const T> source) {
  Plane<T> result(source.width, source.height);
  result.array() = Plane<T>::borrow(source).array().transpose(blitz::secondDim, blitz::firstDim);
  return result;
}

}  // namespace velvane
