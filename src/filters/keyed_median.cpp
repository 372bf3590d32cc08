#include "filters/keyed_median.h"

#include "filters/column_sweep.h"
#include "filters/histogram.h"
#include "filters/kernels/kernels.h"
#include "filters/median.h"
#include "image/pixel_map.h"

namespace velvane {
namespace {

constexpr int kLastStep = 65535;

/// A sample's place among the 16-bit steps, counted from 1: one more place at either end takes those beyond
/// the scale.
std::int32_t place_of(float sample) {
  const float step = (sample * kLastStep) / kFullScale + 0.5F;
  return step > -1.0F ? static_cast<std::int32_t>(std::min(step, kLastStep + 1.0F)) + 1 : 0;
}

/// Where the median lies beyond the scale no step holds its value, and the mean of the median key stays.
void rank_corner(const KeyedMedianBandJob& job, Block corner) {
  if (corner.empty()) return;
  const FloatView values = plane_of(job, job.values);
  const PlaneView<float> out = plane_of(job, job.out);
  const Range rows = corner.rows.grown(job.radius, job.height);
  const Range columns = corner.columns.grown(job.radius, job.width);
  const Plane<std::int32_t> places = generate_plane(rows.size(), columns.size(), [=](Index y, Index x) {
    return place_of(values(rows.begin + y, columns.begin + x));
  });

  const Scratch<RankHistogram<257>> histogram(1);
  const Block within{corner.rows.relative_to(rows), corner.columns.relative_to(columns)};
  walk_window(Box::square(job.radius), places.view(), within, histogram[0], [&](Index y, Index x) {
    const Index step = histogram[0].median(true) - 1;
    if (step < 0 || step > kLastStep) return;
    out(rows.begin + y, columns.begin + x) = (static_cast<float>(step) * kFullScale) / kLastStep;
  });
}

void keyed_median_rows(const KeyedMedianBandJob& job, Range rows) {
  kernels::mean_of_median_key(job, rows);
  for (const Block& corner : Square(job).corners(rows)) rank_corner(job, corner);
}

}  // namespace

const Plugin::BandJobFn keyed_median_filter_band_job = band_job<KeyedMedianBandJob, keyed_median_rows>;

FloatPlane keyed_median_filter_f32(std::int32_t radius, FloatView values, ByteView key, Bands bands) {
  if (is_too_low_to_sweep(radius, values.height, values.width)) {
    return transposed<float>(keyed_median_filter_f32(radius, transposed(values), transposed(key), bands));
  }
  const BytePlane median = median_filter_u8(radius, key, bands);
  FloatPlane out(values.height, values.width);
  bands.run(keyed_median_filter_band_job,
            KeyedMedianBandJob{non_negative(radius), out.height(), out.width(), values.data, key.data,
                               median.data(), out.data()});
  return out;
}

}  // namespace velvane
