// The scheme of every window filter. A block owns a strip of columns and travels down a run of rows. Each
// column's thread keeps the histogram of its window in shared memory, and a step down costs it one leaving
// and one entering row rather than a whole window. A filter is the statistic that it takes of the histogram.
#pragma once

#include <cstdint>

#include "gpu/kernel_support.cuh"

namespace velvane::gpu {

/// Four levels to a bin keep the histograms of a block within shared memory.
inline constexpr int kBins = 64;

__device__ inline int bin_of(int value) { return value >> 2; }

/// The shared memory of a block of up to `kMostCols` columns and radii up to `kMostRadius`.
template <class Counter, int kMostCols, int kMostRadius>
struct BlockMemory {
  static constexpr int kCols = kMostCols;
  static constexpr int kRadius = kMostRadius;
  static constexpr int kMargins = divide_rounding_up(2 * kRadius, 16) * 16;
  static_assert((2 * kRadius + 1) * (2 * kRadius + 1) < 1 << (8 * sizeof(Counter)));

  /// Bin after bin, so that neighbouring threads touch neighbouring counters.
  Counter hist[kBins * kCols];
  /// One row of bins each, with room for a margin on both sides.
  std::uint8_t blockData[kCols + kMargins];
  std::uint8_t blockData2[kCols + kMargins];
};

/// One thread's column of `BlockMemory::hist`.
template <class Counter>
struct Histogram {
  Counter* hist;
  int column;
  int cols;

  __device__ Counter& operator[](int bin) const { return hist[bin * cols + column]; }
};

/// The radius, the size of the plane and the number of rows that a block takes.
struct Journey {
  int n;
  int h;
  int w;
  int rows;
};

/// Writes `statistic(histogram, centre value)` for every pixel of this thread's block, which is `2 * n`
/// threads wider than its strip. `statistic.note(bin, change)` hears of every change to the histogram.
template <class Counter, int kCols, int kRadius, class Statistic, class Output>
__device__ void travel(BlockMemory<Counter, kCols, kRadius>& memory, Journey journey,
                       cudaTextureObject_t window, cudaTextureObject_t centre, Statistic statistic,
                       Output* d_out, int pitch) {
  const int n = journey.n;
  const int cols = static_cast<int>(blockDim.x) - 2 * n;
  const int t = static_cast<int>(threadIdx.x);
  const int x = static_cast<int>(blockIdx.x) * cols + t;
  const int y0 = static_cast<int>(blockIdx.y) * journey.rows;
  const bool loads = x - n < journey.w + n;
  const bool outputs = t < cols && x < journey.w;
  const Histogram<Counter> histogram{memory.hist, t, cols};

  const auto load = [&](std::uint8_t* row, int y) {
    if (loads) row[t] = bin_of(Position{x - n, y}.in(window));
  };
  const auto count = [&](const std::uint8_t* row, int change) {
    if (!outputs) return;
    for (int i = t; i <= t + 2 * n; ++i) {
      const int bin = row[i];
      histogram[bin] += change;
      statistic.note(bin, change);
    }
  };
  const auto write = [&](Position at) {
    if (outputs) at.in(d_out, pitch) = statistic(histogram, at.in(centre));
  };

  if (t < cols) {
    for (int bin = 0; bin < kBins; ++bin) histogram[bin] = 0;
  }
  for (int dy = -n; dy <= n; ++dy) {
    load(memory.blockData, y0 + dy);
    __syncthreads();
    count(memory.blockData, +1);
    if (dy == n) write({x, y0});
    __syncthreads();
  }
  for (int y = y0 + 1; y < min(y0 + journey.rows, journey.h); ++y) {
    load(memory.blockData, y - n - 1);
    load(memory.blockData2, y + n);
    __syncthreads();
    count(memory.blockData, -1);
    count(memory.blockData2, +1);
    write({x, y});
    __syncthreads();
  }
}

}  // namespace velvane::gpu
