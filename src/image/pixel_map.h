// The pixel map: applies a formula across planes of one size, in bands when called from a stage and directly
// inside a band. An operand is a plane, a view or a constant; a destination may be one of the operands.
#pragma once

#include <array>
#include <type_traits>
#include <utility>

#include "image/plane.h"

namespace velvane {

/// Three channels of a pixel, or three planes of an image.
template <class T>
using Triple = std::array<T, 3>;

namespace detail {

template <class T>
concept Scalar = std::is_arithmetic_v<T>;

template <class T>
struct Constant {
  T value;
  T operator[](Index /*position*/) const { return value; }
};

template <Scalar T>
Constant<T> reader(T value) {
  return {value};
}
template <class T>
const T* reader(PlaneView<T> plane) {
  return plane.data;
}
template <class T>
const T* reader(const Plane<T>& plane) {
  return plane.data();
}

template <class T>
PlaneView<T> view_of(PlaneView<T> plane) {
  return plane;
}
template <class T>
PlaneView<const T> view_of(const Plane<T>& plane) {
  return plane;
}

template <class T>
void store(T* plane, Index position, std::type_identity_t<T> value) {
  plane[position] = value;
}
template <class T>
void store(Triple<T*> planes, Index position, Triple<T> pixel) {
  for (int k = 0; k < 3; ++k) planes[k][position] = pixel[k];
}

// Everything arrives by value, so that the compiler need not fear that a store changes a constant.
template <class Destination, class Formula, class... Readers>
[[gnu::flatten]] void map_positions(Range positions, Destination destination, Formula formula,
                                    Readers... readers) {
#ifndef __clang__
#pragma GCC ivdep
#endif
  for (Index i = positions.begin; i < positions.end; ++i) store(destination, i, formula(readers[i]...));
}

template <class Destination, class Formula, class... Readers>
void map_in_bands(Index height, Index width, Destination destination, Formula formula, Readers... readers) {
  row_bands(height).for_each(height, [&](Range rows) {
    map_positions({rows.begin * width, rows.end * width}, destination, formula, readers...);
  });
}

template <class Formula, class... Operands>
using ResultOf = std::invoke_result_t<Formula, decltype(reader(std::declval<const Operands&>())[0])...>;

}  // namespace detail

template <class T, class Formula, class... Operands>
void map_into(PlaneView<T> destination, Formula formula, const Operands&... operands) {
  detail::map_in_bands(destination.height, destination.width, destination.data, formula,
                       detail::reader(operands)...);
}

/// A new plane of the formula's result type and the size of `first`.
template <class Formula, class First, class... Rest>
auto map_pixels(Formula formula, const First& first, const Rest&... rest) {
  const auto model = detail::view_of(first);
  Plane<detail::ResultOf<Formula, First, Rest...>> result(model.height, model.width);
  map_into(result.view(), formula, first, rest...);
  return result;
}

/// Three planes from a formula that returns a `Triple`.
template <class T, class Formula, class... Operands>
void map_into(Triple<Plane<T>>& planes, Formula formula, const Operands&... operands) {
  detail::map_in_bands(planes[0].height(), planes[0].width(),
                       Triple<T*>{planes[0].data(), planes[1].data(), planes[2].data()}, formula,
                       detail::reader(operands)...);
}

template <class Formula, class First, class... Rest>
auto map_to_three_planes(Formula formula, const First& first, const Rest&... rest) {
  using T = typename detail::ResultOf<Formula, First, Rest...>::value_type;
  Triple<Plane<T>> planes;
  for (Plane<T>& plane : planes) plane = Plane<T>(first.height(), first.width());
  map_into(planes, formula, first, rest...);
  return planes;
}

/// Sets each pixel of the given rows to `value_at(y, x)`.
template <class T, class ValueAt>
void generate_rows(PlaneView<T> destination, Range rows, ValueAt value_at) {
  for (Index y = rows.begin; y < rows.end; ++y) {
    T* row = destination.row(y);
    for (Index x = 0; x < destination.width; ++x) row[x] = value_at(y, x);
  }
}

template <class T, class ValueAt>
void generate_into(PlaneView<T> destination, ValueAt value_at) {
  row_bands(destination.height).for_each(destination.height, [&](Range rows) {
    generate_rows(destination, rows, value_at);
  });
}

/// A new plane whose pixels are `value_at(y, x)`.
template <class ValueAt>
auto generate_plane(std::int32_t height, std::int32_t width, ValueAt value_at) {
  Plane<std::invoke_result_t<ValueAt, Index, Index>> result(height, width);
  generate_into(result.view(), value_at);
  return result;
}

/// A named formula. On numbers it gives a number, so that stages can fuse several into one pass; with a plane
/// as its first operand it gives a new plane; `into` writes an existing one.
template <class Formula>
struct PlaneOperation {
  Formula formula;

  template <class... Operands>
  auto operator()(const Operands&... operands) const {
    if constexpr ((detail::Scalar<Operands> && ...)) {
      return formula(operands...);
    } else {
      return map_pixels(formula, operands...);
    }
  }

  template <class T, class... Operands>
  void into(Plane<T>& destination, const Operands&... operands) const {
    map_into(destination.view(), formula, operands...);
  }
};

template <class Formula>
PlaneOperation(Formula) -> PlaneOperation<Formula>;

/// A formula of one byte, worked out once for each of them.
template <class T>
class ByteTable {
 public:
  template <class Formula>
  explicit ByteTable(Formula formula) {
    for (int value = 0; value < kByteValues; ++value) entries_[value] = formula(static_cast<Byte>(value));
  }
  T operator()(Byte value) const { return entries_[value]; }

 private:
  std::array<T, kByteValues> entries_;
};

}  // namespace velvane
