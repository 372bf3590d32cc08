// The statistics that the window walk keeps.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "bridge/range.h"
#include "image/numeric.h"

namespace velvane {

/// The rank, from 0, of the median of `count` values. Of two middle values the median filters take the lower
/// in the corners of the plane and the upper everywhere else.
constexpr Index median_rank(Index count, bool lower) { return (count - (lower ? 1 : 0)) / 2; }

/// How often each byte occurs.
class Histogram {
 public:
  void add(Byte value) {
    ++counts_[value];
    lowest_ = std::min<Index>(lowest_, value);
    highest_ = std::max<Index>(highest_, value);
  }
  void remove(Byte value) { --counts_[value]; }
  void add_all(const Histogram& other) {
    for (int value = 0; value < kByteValues; ++value) counts_[value] += other.counts_[value];
    lowest_ = std::min(lowest_, other.lowest_);
    highest_ = std::max(highest_, other.highest_);
  }

  /// From the smallest to the largest value present, of at least one; scans need go no further.
  Range occupied() {
    while (counts_[lowest_] == 0) ++lowest_;
    while (counts_[highest_] == 0) --highest_;
    return {lowest_, highest_ + 1};
  }
  Range occupied_near(Byte centre, Index threshold) {
    return Range{centre - threshold, centre + threshold + 1}.clipped_to(occupied());
  }

  /// The sum of `term(value)` over the samples among `values`.
  template <class Term>
  Index sum(Range values, Term term) const {
    Index total = 0;
    for (Index value = values.begin; value < values.end; ++value) total += term(value) * counts_[value];
    return total;
  }
  Index count(Range values) const {
    return sum(values, [](Index /*value*/) { return 1; });
  }

  /// `rank` counts from the first sample among `values`, and must be less than their count.
  Byte at_rank(Range values, Index rank) const {
    Index value = values.begin;
    while ((rank -= counts_[value]) >= 0) ++value;
    return value;
  }

  /// The smallest of the most frequent among `values`; `fallback` when none is present.
  Byte most_frequent(Range values, Byte fallback) const {
    Byte best = fallback;
    std::uint32_t best_count = 0;
    for (Index value = values.begin; value < values.end; ++value) {
      best = counts_[value] > best_count ? value : best;
      best_count = std::max(best_count, counts_[value]);
    }
    return best;
  }

 private:
  std::array<std::uint32_t, kByteValues> counts_{};
  Index lowest_ = kByteValues - 1;
  Index highest_ = 0;
};

/// Finds a rank among up to `kGroup`² values in two short scans: over groups of values, then within one.
template <Index kGroup>
class RankHistogram {
 public:
  void add(Index value) { change(value, 1); }
  void remove(Index value) { change(value, -1); }

  Index median(bool lower) const {
    Index rank = median_rank(total_, lower);
    Index group = 0;
    for (; rank >= groups_[group]; ++group) rank -= groups_[group];
    Index value = group * kGroup;
    for (; rank >= counts_[value]; ++value) rank -= counts_[value];
    return value;
  }

 private:
  void change(Index value, int by) {
    counts_[value] += by;
    groups_[value / kGroup] += by;
    total_ += by;
  }

  std::array<std::uint32_t, kGroup * kGroup> counts_{};
  std::array<std::uint32_t, kGroup> groups_{};
  Index total_ = 0;
};

}  // namespace velvane
