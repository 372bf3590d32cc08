// The column sweep: square windows at a cost that does not grow with the radius. Every column keeps totals of
// its share of the window's rows, and a window's totals slide along those of its columns (after Perreault and
// Hébert, "Median filtering in constant time").
#pragma once

#include <algorithm>
#include <array>

#include "filters/scratch.h"
#include "filters/square.h"

namespace velvane {

/// A run of output columns and the source columns that their windows reach.
struct Strip {
  Range outputs;
  Range columns;
};

/// `kBins` totals for every column of a strip. A bin's window total is brought up to date only when it is
/// asked for, which is cheap because neighbouring pixels mostly ask for the same bin. `Cell` starts as zero
/// and has `+=` and `-=`.
template <class Cell, int kBins>
class ColumnTotals {
 public:
  ColumnTotals(Range columns, Index radius)
      : columns_(columns), radius_(radius), stride_((columns.size() + 2) | 1), cells_(kBins * stride_) {}

  Cell& column(int bin, Index x) { return cells_[bin * stride_ + 1 + x - columns_.begin]; }

  /// Call after the columns have changed.
  void start_row() { centres_.fill(columns_.begin - radius_ - 1); }

  /// Within a row, `x` must not decrease.
  const Cell& window(int bin, Index x) {
    Cell total{};
    if (x - centres_[bin] > radius_) {
      const Range reached = Range{x - radius_, x + radius_ + 1}.clipped_to(columns_);
      for (Index i = reached.begin; i < reached.end; ++i) total += column(bin, i);
    } else {
      total = windows_[bin];
      for (Index centre = centres_[bin] + 1; centre <= x; ++centre) {
        total += column(bin, std::min(centre + radius_, columns_.end));
        total -= column(bin, std::max(centre - radius_, columns_.begin) - 1);
      }
    }
    centres_[bin] = x;
    return windows_[bin] = total;
  }

 private:
  std::array<Cell, kBins> windows_;
  std::array<Index, kBins> centres_;
  Range columns_;
  Index radius_;
  Index stride_;  // With a zero cell at either end, and odd so that bins do not compete for cache sets.
  Scratch<Cell> cells_;
};

/// Sweeps `rows` in strips, so that the column totals stay in the cache. For each strip it makes a
/// `Sweeper(job, strip)`, which has `add_row(y)`, `remove_row(y)` and `write_row(y)`.
template <class Sweeper, class Job>
void sweep_columns(const Job& job, Range rows) {
  const Index radius = job.radius;
  // The columns beside a strip are counted twice, so a strip is several windows wide.
  const Index strip_width = std::max<Index>(Sweeper::kStripWidth, 8 * radius);
  for (Index first = 0; first < job.width; first += strip_width) {
    const Range outputs{first, std::min<Index>(first + strip_width, job.width)};
    Sweeper sweeper(job, Strip{outputs, outputs.grown(radius, job.width)});
    Range held{around(rows.begin, radius, job.height).begin, around(rows.begin, radius, job.height).begin};
    for (Index y = rows.begin; y < rows.end; ++y) {
      const Range wanted = around(y, radius, job.height);
      while (held.begin < wanted.begin) sweeper.remove_row(held.begin++);
      while (held.end < wanted.end) sweeper.add_row(held.end++);
      sweeper.write_row(y);
    }
  }
}

/// Whether the column totals of a low, wide plane would outweigh its pixels. Such a plane is filtered lying
/// on its side, so that memory stays in proportion to the plane whatever the radius.
inline bool is_too_low_to_sweep(Index radius, Index height, Index width) {
  return radius > height && width > 4 * height;
}

}  // namespace velvane
