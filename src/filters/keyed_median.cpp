#include "filters/keyed_median.h"

#include "filters/column_sweep.h"
#include "filters/histogram.h"
#include "filters/kernels/kernels.h"
#include "filters/median.h"

namespace velvane {
namespace {

/// Ranks samples at 16 bits, with one more step at either end for those beyond the scale.
class FineRanks {
 public:
  void add(float sample) { histogram_.add(step_of(sample)); }
  void remove(float sample) { histogram_.remove(step_of(sample)); }

  /// `fallback` where the median lies beyond the scale, since no step holds its value.
  float lower_median(float fallback) const {
    const Index step = histogram_.median(true) - 1;
    return step >= 0 && step <= kLastStep ? (static_cast<float>(step) * kFullScale) / kLastStep : fallback;
  }

 private:
  static constexpr int kLastStep = 65535;

  static Index step_of(float sample) {
    const float step = (sample * kLastStep) / kFullScale + 0.5F;
    return step > -1.0F ? static_cast<Index>(std::min(step, kLastStep + 1.0F)) + 1 : 0;
  }

  RankHistogram<257> histogram_;
};

void rank_corner(const KeyedMedianBandJob& job, Block corner) {
  if (corner.empty()) return;
  const PlaneView<float> out = plane_of(job, job.out);
  const Scratch<FineRanks> ranks(1);
  walk_window(Box::square(job.radius), plane_of(job, job.values), corner, ranks[0],
              [&](Index y, Index x) { out(y, x) = ranks[0].lower_median(out(y, x)); });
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
