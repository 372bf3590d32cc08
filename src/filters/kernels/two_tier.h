// Column histograms of bytes in two tiers of sixteen: a coarse one over the high four bits and, for each of
// its steps, a fine one over the low four. Both are cumulative, so a rank is found by one vector comparison a
// tier.
#pragma once

#include <array>
#include <utility>

#include "filters/column_sweep.h"

namespace velvane::kernels {

inline constexpr int kTierSteps = 16;

/// Sixteen running totals: lane k covers the samples of the steps up to and including k.
template <class Counter>
struct Tier {
  using Lanes [[gnu::vector_size(kTierSteps * sizeof(Counter))]] = Counter;

  /// What a single sample at `step` counts for.
  static const Tier& of_sample(int step, Byte value);

  Counter before(int step) const { return step > 0 ? lanes[step - 1] : 0; }
  void operator+=(const Tier& other) { lanes += other.lanes; }
  void operator-=(const Tier& other) { lanes -= other.lanes; }

  // Stated, because a vector type's own alignment depends on the instruction set being compiled for.
  alignas(std::min<std::size_t>(sizeof(Lanes), 64)) Lanes lanes;
};

template <class Counter, int... kSteps>
constexpr auto make_single_samples(std::integer_sequence<int, kSteps...> /*steps*/) {
  const auto at = [](int step) { return Tier<Counter>{{static_cast<Counter>(kSteps >= step)...}}; };
  return std::array{at(kSteps)...};
}

template <class Counter>
const Tier<Counter>& Tier<Counter>::of_sample(int step, Byte /*value*/) {
  static constexpr auto kByStep = make_single_samples<Counter>(std::make_integer_sequence<int, kTierSteps>());
  return kByStep[step];
}

/// The column side of a sweeper. `Cell` is a `Tier`, or several that move together.
template <class Cell>
class TwoTierSweeper {
 public:
  static constexpr Index kStripWidth = 512;

  template <class Job>
  TwoTierSweeper(const Job& job, Strip strip)
      : square_(job),
        strip_(strip),
        coarse_(strip.columns, job.radius),
        fine_(strip.columns, job.radius),
        src_(plane_of(job, job.src)) {}

  void add_row(Index y) {
    count_row(y, [](Cell& total, const Cell& sample) { total += sample; });
  }
  void remove_row(Index y) {
    count_row(y, [](Cell& total, const Cell& sample) { total -= sample; });
  }

 protected:
  Square square_;
  Strip strip_;
  ColumnTotals<Cell, 1> coarse_;
  ColumnTotals<Cell, kTierSteps> fine_;

 private:
  template <class Apply>
  void count_row(Index y, Apply apply) {
    const Byte* row = src_.row(y);
    for (Index x = strip_.columns.begin; x < strip_.columns.end; ++x) {
      const Byte value = row[x];
      apply(coarse_.column(0, x), Cell::of_sample(value / kTierSteps, value));
      apply(fine_.column(value / kTierSteps, x), Cell::of_sample(value % kTierSteps, value));
    }
  }

  ByteView src_;
};

}  // namespace velvane::kernels
