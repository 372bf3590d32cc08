// Column histograms of bytes in two tiers of sixteen: a coarse one over the high four bits and, for each of
// its steps, a fine one over the low four. Both are cumulative, so one vector comparison finds a rank.
#pragma once

#include <array>
#include <utility>

#include "filters/column_sweep.h"

namespace velvane::kernels {

inline constexpr int kTierSteps = 16;

/// One running total for each step of a tier.
template <class Counter>
struct Tier {
  using Lanes [[gnu::vector_size(kTierSteps * sizeof(Counter))]] = Counter;

  Counter all() const { return lanes[kTierSteps - 1]; }
  Counter before(int step) const { return step > 0 ? lanes[step - 1] : 0; }
  void operator+=(const Tier& other) { lanes += other.lanes; }
  void operator-=(const Tier& other) { lanes -= other.lanes; }

  // Stated, because a vector type's own alignment depends on the instruction set being compiled for.
  alignas(sizeof(Lanes)) Lanes lanes;
};

/// What a single sample adds to a tier, by its step: `worth(lane - step)` in each lane from its own on.
template <class Counter, class Worth, int... kSteps>
constexpr auto single_samples(Worth worth, std::integer_sequence<int, kSteps...> /*steps*/) {
  const auto at = [=](int step) {
    return Tier<Counter>{{static_cast<Counter>(kSteps >= step ? worth(kSteps - step) : 0)...}};
  };
  return std::array{at(kSteps)...};
}

using AllSteps = std::make_integer_sequence<int, kTierSteps>;

/// Makes lane k the number of samples up to and including step k.
template <class Counter>
inline constexpr auto kCountOfSample = single_samples<Counter>([](int) { return 1; }, AllSteps());
/// Makes lane k the sum of their distances from step k.
template <class Counter>
inline constexpr auto kDistanceOfSample = single_samples<Counter>([](int steps) { return steps; },
                                                                  AllSteps());

inline int coarse_step(Byte value) { return value >> 4; }
inline int fine_step(Byte value) { return value & (kTierSteps - 1); }

/// The column side of a sweeper. `Samples` names the cells of the `Coarse` and the `Fine` tier, and its
/// `count(value, coarse, fine, apply)` calls `apply(total, share)` with all that a byte adds to them.
template <class Samples>
class TwoTierSweeper {
 public:
  static constexpr Index kStripWidth = 512;

  TwoTierSweeper(ByteView src, const Strip& strip)
      : coarse_(strip), fine_(strip), src_(src), columns_(strip.columns) {}

  void add_row(Index y) {
    count_row(y, [](auto& total, const auto& sample) { total += sample; });
  }
  void remove_row(Index y) {
    count_row(y, [](auto& total, const auto& sample) { total -= sample; });
  }

 protected:
  ColumnTotals<typename Samples::Coarse, 1> coarse_;
  ColumnTotals<typename Samples::Fine, kTierSteps> fine_;

 private:
  template <class Apply>
  void count_row(Index y, Apply apply) {
    const Byte* row = src_.row(y);
    const auto coarse = coarse_.cells();
    const auto fine = fine_.cells();
    for (Index x = columns_.begin, end = columns_.end; x < end; ++x) {
      const Byte value = row[x];
      Samples::count(value, coarse(0, x), fine(coarse_step(value), x), apply);
    }
  }

  ByteView src_;
  Range columns_;
};

}  // namespace velvane::kernels
