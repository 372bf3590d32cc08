// The window walk: a statistic of a window, kept up to date while the window snakes over the plane.
#pragma once

#include <cstdlib>

#include "image/plane_view.h"

namespace velvane {

/// A rectangle of pixels.
struct Block {
  Range rows;
  Range columns;

  bool empty() const { return rows.empty() || columns.empty(); }
};

/// An axis cut into the positions within `radius` of its start, those within `radius` of its end and the
/// rest. On a short axis the first part comes first and the others may be empty.
struct AxisParts {
  AxisParts(Index extent, Index radius)
      : head{0, std::min(radius, extent)},
        inner{head.end, std::max(extent - radius, head.end)},
        tail{inner.end, extent} {}

  Range head;
  Range inner;
  Range tail;
};

// A shape tells how far the window reaches from its centre: overall, and in the row or column at an offset.

struct Box {
  static Box square(Index radius) { return {radius, radius}; }
  static Box line(Index radius, bool horizontal) { return horizontal ? Box{0, radius} : Box{radius, 0}; }

  Index reach_in_row(Index /*dy*/) const { return reach_x; }
  Index reach_in_column(Index /*dx*/) const { return reach_y; }

  Index reach_y;
  Index reach_x;
};

struct Diamond {
  explicit Diamond(Index radius) : reach_y(radius), reach_x(radius) {}

  Index reach_in_row(Index dy) const { return reach_x - std::abs(dy); }
  Index reach_in_column(Index dx) const { return reach_y - std::abs(dx); }

  Index reach_y;
  Index reach_x;
};

namespace detail {

/// Keeps `statistic` in step with the samples of a clipped window that moves one pixel at a time.
template <class Shape, class T, class Statistic>
struct MovingWindow {
  void fill() {
    const Range rows = around(y, shape.reach_y, plane.height);
    for (Index row = rows.begin; row < rows.end; ++row) {
      const Range columns = around(x, shape.reach_in_row(row - y), plane.width);
      for (Index column = columns.begin; column < columns.end; ++column) statistic.add(plane(row, column));
    }
  }

  void move_sideways(Index direction) {
    const Range rows = around(y, shape.reach_y, plane.height);
    const Range columns{0, plane.width};
    for (Index row = rows.begin; row < rows.end; ++row) {
      const Index reach = direction * shape.reach_in_row(row - y);
      if (columns.contains(x + direction + reach)) statistic.add(plane(row, x + direction + reach));
      if (columns.contains(x - reach)) statistic.remove(plane(row, x - reach));
    }
    x += direction;
  }

  void move_down() {
    const Range columns = around(x, shape.reach_x, plane.width);
    for (Index column = columns.begin; column < columns.end; ++column) {
      const Index reach = shape.reach_in_column(column - x);
      if (y + 1 + reach < plane.height) statistic.add(plane(y + 1 + reach, column));
      if (y - reach >= 0) statistic.remove(plane(y - reach, column));
    }
    ++y;
  }

  Shape shape;
  PlaneView<const T> plane;
  Statistic& statistic;
  Index y;
  Index x;
};

}  // namespace detail

/// Calls `visit(y, x)` for each pixel of `block` while `statistic`, which starts empty and has `add(sample)`
/// and `remove(sample)`, holds exactly that pixel's window.
template <class Shape, class T, class Statistic, class Visit>
[[gnu::flatten]] void walk_window(Shape shape, PlaneView<const T> plane, Block block, Statistic& statistic,
                                  Visit visit) {
  if (block.empty()) return;
  detail::MovingWindow<Shape, T, Statistic> window{shape, plane, statistic, block.rows.begin,
                                                   block.columns.begin};
  window.fill();
  for (Index direction = 1;; direction = -direction) {
    for (Index left = block.columns.size() - 1;; --left) {
      visit(window.y, window.x);
      if (left == 0) break;
      window.move_sideways(direction);
    }
    if (window.y + 1 == block.rows.end) break;
    window.move_down();
  }
}

}  // namespace velvane
