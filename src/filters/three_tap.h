// Smoothing with three taps: down the columns, then along the rows, then a two-tap rule on the outermost rows
// and columns. Iterations are carried in floats and rounded once.
#pragma once

#include "filters/jobs.h"

namespace velvane {

/// [1 2 1] / 4, with [2 1] / 3 at the edges.
BytePlane binomial_smooth_u8(std::int32_t iterations, ByteView src, Bands bands = {});
/// [1 0 1] / 2; an edge takes the value beside it.
BytePlane average_neighbours_iterated(std::int32_t iterations, ByteView src, Bands bands = {});
/// One pass of [1 1 1] / 3, with [1 1] / 2 at the edges.
BytePlane box_smooth3_u8(ByteView src, Bands bands = {});
FloatPlane box_smooth3_f32(FloatView src);

extern const Plugin::BandJobFn binomial_smooth_band_job;
extern const Plugin::BandJobFn average_neighbours_iterated_band_job;

/// The rows that `iterations` passes over `rows` depend on. The one more than they reach keeps an edge row's
/// inner neighbour from looking like an edge itself.
inline Range three_tap_support(Range rows, Index iterations, Index height) {
  return rows.grown(iterations + 1, height);
}

}  // namespace velvane
