#include "filters/selective.h"

#include <functional>

#include "filters/histogram.h"
#include "filters/window_walk.h"

namespace velvane {
namespace {

using Statistic = Byte (*)(Histogram& window, Byte centre, Index threshold);

Byte sigma_mean(Histogram& window, Byte centre, Index threshold) {
  const Range counted = window.occupied_near(centre, threshold);
  return rounded_mean(window.sum(counted, std::identity()), window.count(counted));
}

Byte range_median(Histogram& window, Byte centre, Index threshold) {
  const Range counted = window.occupied_near(centre, threshold);
  const Index count = window.count(counted);
  if (count == 0) return std::clamp<Index>(centre - threshold, 0, kWhite);
  return window.at_rank(counted, median_rank(count, true));
}

Byte range_mode(Histogram& window, Byte centre, Index threshold) {
  return window.most_frequent(window.occupied_near(centre, threshold), centre);
}

enum class Window { Square, Line };

template <Statistic kStatistic, Window kWindow>
void selective_rows(const JointBandJob& job, Range rows) {
  const Box shape =
      kWindow == Window::Square ? Box::square(job.radius) : Box::line(job.radius, job.horizontal);
  const ByteView guide = plane_of(job, job.guide);
  const PlaneView<Byte> dst = plane_of(job, job.dst);
  Histogram histogram;
  walk_window(shape, plane_of(job, job.values), {rows, {0, job.width}}, histogram,
              [&](Index y, Index x) { dst(y, x) = kStatistic(histogram, guide(y, x), job.threshold); });
}

template <Statistic kStatistic, Window kWindow>
constexpr Plugin::BandJobFn kSelectiveJob = band_job<JointBandJob, selective_rows<kStatistic, kWindow>>;

}  // namespace

const Plugin::BandJobFn joint_sigma_filter_band_job = kSelectiveJob<sigma_mean, Window::Square>;
const Plugin::BandJobFn joint_sigma_filter_1d_band_job = kSelectiveJob<sigma_mean, Window::Line>;
const Plugin::BandJobFn sigma_filter_band_job = kSelectiveJob<sigma_mean, Window::Square>;
const Plugin::BandJobFn sigma_filter_1d_band_job = kSelectiveJob<sigma_mean, Window::Line>;
const Plugin::BandJobFn joint_range_median_filter_band_job = kSelectiveJob<range_median, Window::Square>;
const Plugin::BandJobFn joint_range_median_filter_1d_band_job = kSelectiveJob<range_median, Window::Line>;
const Plugin::BandJobFn mode_tolerance_filter_band_job = kSelectiveJob<range_mode, Window::Square>;
const Plugin::BandJobFn mode_filter_band_job = kSelectiveJob<range_mode, Window::Square>;

BytePlane joint_sigma_filter_u8(std::int32_t radius, ByteView guide, ByteView values, std::int32_t threshold,
                                Bands bands) {
  return run_joint_filter(joint_sigma_filter_band_job, radius, guide, values, threshold, false, bands);
}

BytePlane joint_sigma_filter_1d_u8(std::int32_t radius, ByteView guide, ByteView values,
                                   std::int32_t threshold, bool horizontal, Bands bands) {
  return run_joint_filter(joint_sigma_filter_1d_band_job, radius, guide, values, threshold, horizontal,
                          bands);
}

BytePlane sigma_filter_u8(std::int32_t radius, ByteView src, std::int32_t threshold, Bands bands) {
  return run_joint_filter(sigma_filter_band_job, radius, src, src, threshold, false, bands);
}

BytePlane sigma_filter_1d_u8(std::int32_t radius, ByteView src, std::int32_t threshold, bool horizontal,
                             Bands bands) {
  return run_joint_filter(sigma_filter_1d_band_job, radius, src, src, threshold, horizontal, bands);
}

BytePlane joint_range_median_filter_u8(std::int32_t radius, ByteView guide, ByteView values,
                                       std::int32_t threshold, Bands bands) {
  return run_joint_filter(joint_range_median_filter_band_job, radius, guide, values, threshold, false, bands);
}

BytePlane joint_range_median_filter_1d_u8(std::int32_t radius, ByteView guide, ByteView values,
                                          std::int32_t threshold, bool horizontal, Bands bands) {
  return run_joint_filter(joint_range_median_filter_1d_band_job, radius, guide, values, threshold, horizontal,
                          bands);
}

BytePlane mode_tolerance_filter_u8(std::int32_t radius, ByteView guide, ByteView values,
                                   std::int32_t tolerance, Bands bands) {
  return run_joint_filter(mode_tolerance_filter_band_job, radius, guide, values, tolerance, false, bands);
}

BytePlane mode_filter_u8(std::int32_t radius, ByteView src, Bands bands) {
  return run_joint_filter(mode_filter_band_job, radius, src, src, kWhite, false, bands);
}

}  // namespace velvane
