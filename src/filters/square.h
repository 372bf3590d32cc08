#pragma once

#include <array>

#include "filters/window_walk.h"

namespace velvane {

/// Where the square window of a radius falls on a plane.
struct Square {
  Square(Index window_radius, Index plane_height, Index plane_width)
      : radius(window_radius),
        height(plane_height),
        width(plane_width),
        down(height, radius),
        across(width, radius) {}
  template <class Job>
  explicit Square(const Job& job) : Square(job.radius, job.height, job.width) {}

  Index rows_at(Index y) const { return around(y, radius, height).size(); }
  Index columns_at(Index x) const { return around(x, radius, width).size(); }
  /// No window holds more pixels.
  Index largest_count() const { return std::min(2 * radius + 1, height) * std::min(2 * radius + 1, width); }
  Range columns_between_corners(Index y) const {
    return down.inner.contains(y) ? Range{0, width} : across.inner;
  }
  bool is_corner(Index y, Index x) const { return !columns_between_corners(y).contains(x); }

  /// The pixels of `rows` whose windows are not clipped.
  Block interior(Range rows) const { return {down.inner.clipped_to(rows), across.inner}; }
  /// All their other pixels.
  std::array<Block, 4> frame(Range rows) const {
    const Range middle = down.inner.clipped_to(rows);
    return {{{down.head.clipped_to(rows), {0, width}},
             {down.tail.clipped_to(rows), {0, width}},
             {middle, across.head},
             {middle, across.tail}}};
  }
  std::array<Block, 4> corners(Range rows) const {
    const Range top = down.head.clipped_to(rows);
    const Range bottom = down.tail.clipped_to(rows);
    return {{{top, across.head}, {top, across.tail}, {bottom, across.head}, {bottom, across.tail}}};
  }

  Index radius;
  Index height;
  Index width;
  AxisParts down;
  AxisParts across;
};

}  // namespace velvane
