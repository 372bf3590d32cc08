#pragma once

#include <algorithm>
#include <array>
#include <bit>

namespace velvane::kernels {

/// Puts the smaller of two positions' values at `low` and the larger at `high`.
struct Exchange {
  int low;
  int high;
};

/// Batcher's odd-even merge of two sorted runs, taken `stride` apart from `first` up to `end`. Exchanges with
/// a position from `count` on are left out, as if those held the largest values already.
template <class Visit>
constexpr void merge_runs(int first, int end, int stride, int count, Visit& visit) {
  const bool is_pair = first + 2 * stride >= end;
  if (!is_pair) {
    merge_runs(first, end, 2 * stride, count, visit);
    merge_runs(first + stride, end, 2 * stride, count, visit);
  }
  for (int i = is_pair ? first : first + stride; i + stride < std::min(end, count); i += 2 * stride) {
    visit(Exchange{i, i + stride});
  }
}

/// Depth first, so that few values are in use at a time and they stay in registers.
template <class Visit>
constexpr void sort_run(int first, int length, int count, Visit& visit) {
  if (length < 2) return;
  sort_run(first, length / 2, count, visit);
  sort_run(first + length / 2, length / 2, count, visit);
  merge_runs(first, first + length, 1, count, visit);
}

template <class Visit>
constexpr void for_each_exchange(int count, Visit visit) {
  sort_run(0, static_cast<int>(std::bit_ceil(static_cast<unsigned>(count))), count, visit);
}

constexpr int exchange_count(int count) {
  int exchanges = 0;
  for_each_exchange(count, [&](Exchange) { ++exchanges; });
  return exchanges;
}

/// The exchanges that sort `kCount` values.
template <int kCount>
inline constexpr auto kSortingNetwork = [] {
  std::array<Exchange, exchange_count(kCount)> network{};
  int next = 0;
  for_each_exchange(kCount, [&](Exchange exchange) { network[next++] = exchange; });
  return network;
}();

}  // namespace velvane::kernels
