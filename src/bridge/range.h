#pragma once

#include <algorithm>
#include <cstdint>

namespace velvane {

/// A coordinate or an offset. Wide enough that any 32-bit coordinate plus any 32-bit radius fits.
using Index = std::int64_t;

/// The half-open interval [begin, end) of rows or columns.
struct Range {
  Index begin = 0;
  Index end = 0;

  constexpr Index size() const { return end - begin; }
  constexpr bool empty() const { return end <= begin; }
  constexpr bool contains(Index index) const { return index >= begin && index < end; }
  /// The part inside `bounds`; always within them, even when empty.
  constexpr Range clipped_to(Range bounds) const {
    const Index first = std::clamp(begin, bounds.begin, bounds.end);
    return {first, std::clamp(end, first, bounds.end)};
  }
  /// Grown by `margin` at both ends, but not beyond [0, extent).
  constexpr Range grown(Index margin, Index extent) const {
    return Range{begin - margin, end + margin}.clipped_to({0, extent});
  }
  /// The same positions, counted from the start of `outer`.
  constexpr Range relative_to(Range outer) const { return {begin - outer.begin, end - outer.begin}; }
  friend constexpr bool operator==(Range, Range) = default;
};

/// What lies within `radius` of `centre` on an axis of `extent` positions.
constexpr Range around(Index centre, Index radius, Index extent) {
  return {std::max<Index>(centre - radius, 0), std::min(centre + radius + 1, extent)};
}

}  // namespace velvane
