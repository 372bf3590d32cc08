// The column sweep: square windows at a cost that does not grow with the radius. Every column keeps totals of
// its share of the window's rows, and a window's totals slide along those of its columns (after Perreault and
// Hébert, "Median filtering in constant time").
#pragma once

#include <algorithm>
#include <array>

#include "filters/scratch.h"
#include "filters/square.h"

namespace velvane {

/// A run of output columns and the columns that their windows reach.
struct Strip {
  Strip(Range output_columns, Index radius, Index width)
      : reach(std::min(radius, width)),
        outputs(output_columns),
        columns(outputs.grown(reach, width)),
        padded{outputs.begin - reach - 1, outputs.end + reach} {}

  Index reach;  ///< The radius, as far as it can make a difference.
  Range outputs;
  Range columns;  ///< Those inside the plane.
  Range padded;   ///< With empty ones where a window leaves the plane, so that sliding never needs to clip.
};

/// `kBins` totals for every column of a strip. A bin's window total is brought up to date only when it is
/// asked for, which is cheap because neighbouring pixels mostly ask for the same bin. `Cell` starts as zero
/// and has `+=` and `-=`. It may hold vectors, whose calling convention differs between this code and the
/// kernels that use it, so it is only ever passed and returned by reference.
template <class Cell, int kBins>
class ColumnTotals {
 public:
  /// All bins of all columns; small enough to stay in registers while cells are written.
  struct Cells {
    Cell& operator()(Index bin, Index x) const { return first[bin * stride + (x - first_column)]; }

    Cell* first;
    Index first_column;
    Index stride;
  };

  explicit ColumnTotals(const Strip& strip)
      : strip_(strip),
        memory_((kBins - 1) * stride_for(strip) + strip.padded.size()),
        cells_{memory_.data(), strip.padded.begin, stride_for(strip)} {}

  Cells cells() const { return cells_; }

  /// Calls `visit(x, total)` for each output column, with its window's total in the bin `bin_at(x)`.
  template <class BinAt, class Visit>
  void for_each_window(BinAt bin_at, Visit visit) {
    centres_.fill(strip_.padded.begin);
    for (Index x = strip_.outputs.begin, end = strip_.outputs.end; x < end;) {
      const int bin = bin_at(x);
      Cell total = window(bin, x);
      const Cell* leaving = &cells_(bin, x - strip_.reach);
      const Cell* entering = leaving + 2 * strip_.reach + 1;
      for (visit(x, total); ++x < end && bin_at(x) == bin; visit(x, total)) {
        total += *entering++;
        total -= *leaving++;
      }
      windows_[bin] = total;
      centres_[bin] = x - 1;
    }
  }

  /// The total in any bin, for a visitor that needs more than one. It holds until that bin is next asked for.
  const Cell& window(int bin, Index x) {
    const Index reach = strip_.reach;
    Cell total{};
    if (x - centres_[bin] > reach) {
      const Range reached = Range{x - reach, x + reach + 1}.clipped_to(strip_.columns);
      add_cells(total, &cells_(bin, reached.begin), reached.size());
    } else {
      total = windows_[bin];
      for (Index centre = centres_[bin]; centre < x; ++centre) {
        total += cells_(bin, centre + reach + 1);
        total -= cells_(bin, centre - reach);
      }
    }
    centres_[bin] = x;
    return windows_[bin] = total;
  }

 private:
  /// Four at a time, so that an addition need not wait for the one before.
  static void add_cells(Cell& total, const Cell* cell, Index count) {
    const Cell* end = cell + count;
    for (; end - cell >= 4; cell += 4) {
      Cell four = cell[0];
      for (int i = 1; i < 4; ++i) four += cell[i];
      total += four;
    }
    while (cell != end) total += *cell++;
  }

  /// One bin's empty columns on the right are the next one's on the left. The stride is odd, so that bins do
  /// not compete for cache sets.
  static Index stride_for(const Strip& strip) {
    return std::max(strip.columns.end - strip.padded.begin, strip.padded.end - strip.columns.begin) | 1;
  }

  std::array<Cell, kBins> windows_{};
  std::array<Index, kBins> centres_{};  // Where each of `windows_` stands.
  Strip strip_;
  Scratch<Cell> memory_;
  Cells cells_;
};

/// Sweeps `rows` in strips, so that the column totals stay in the cache. For each strip it makes a
/// `Sweeper(job, strip)`, which has `add_row(y)`, `remove_row(y)` and `write_row(y)`.
template <class Sweeper, class Job>
void sweep_columns(const Job& job, Range rows) {
  const Index radius = job.radius;
  const Index first_row = around(rows.begin, radius, job.height).begin;
  // The columns beside a strip are counted twice, so a strip is several windows wide.
  const Index strip_width = std::max<Index>(Sweeper::kStripWidth, 8 * radius);
  for (Index first = 0; first < job.width; first += strip_width) {
    const Range outputs{first, std::min<Index>(first + strip_width, job.width)};
    Sweeper sweeper(job, Strip(outputs, radius, job.width));
    Range held{first_row, first_row};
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
