// The fast kernels behind the square filters, and the one place that says which serves which radius. Each is
// compiled for every instruction set that Highway knows, and the best is picked at run time.
#pragma once

#include "filters/deviation.h"
#include "filters/keyed_median.h"
#include "filters/square.h"

namespace velvane::kernels {

/// The kernels for small radii take up to this many pixels at a time, and only where no window is clipped.
inline constexpr Index kRun = 64;

inline bool suits_runs(const Square& square, Index largest_radius) {
  return square.radius >= 1 && square.radius <= largest_radius && square.across.inner.size() >= kRun;
}

/// Calls `run(y, x)` for runs that cover `interior`; the last of a row overlaps the one before.
template <class Run>
void for_each_run(Block interior, Index length, Run run) {
  for (Index y = interior.rows.begin; y < interior.rows.end; ++y) {
    for (Index x = interior.columns.begin; x < interior.columns.end; x += length) {
      run(y, std::min(x, interior.columns.end - length));
    }
  }
}

// Times are for 12 megapixels with AVX-512.

/// The network takes 2, 4 and 11 ms at radius 1, 2 and 3, and the sweep 70 ms at any radius. The network
/// stops there because its unrolled code grows as fast as its time.
inline bool suits_median_network(const Square& square) { return suits_runs(square, 3); }
void median_by_network(const BandJob& job, Block interior);
void median_by_columns(const BandJob& job, Range rows);

/// Summing directly takes 20 ms at radius 3 and 63 ms at radius 7, the sweep about 120 ms at any radius.
/// Radius 7 is the last whose sums fit 16 bits.
inline bool suits_direct_deviation(const Square& square) { return suits_runs(square, 7); }
void deviation_directly(const DeviationBandJob& job, Block interior);
void deviation_by_columns(const DeviationBandJob& job, Range rows);

void mean_of_median_key(const KeyedMedianBandJob& job, Range rows);
void box_mean_rows(const BandJob& job, Range rows);
void max_rows(const BandJob& job, Range rows);
void min_rows(const BandJob& job, Range rows);

}  // namespace velvane::kernels
