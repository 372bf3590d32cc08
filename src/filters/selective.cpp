#include "filters/selective.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "filters/histogram.h"
#include "filters/scratch.h"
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

template <Statistic kStatistic>
void square_rows(const JointBandJob& job, Range rows) {
  const ByteView guide = plane_of(job, job.guide);
  const PlaneView<Byte> dst = plane_of(job, job.dst);
  Histogram histogram;
  walk_window(Box::square(job.radius), plane_of(job, job.values), {rows, {0, job.width}}, histogram,
              [&](Index y, Index x) { dst(y, x) = kStatistic(histogram, guide(y, x), job.threshold); });
}

/// Walks each line on its own and along it, so that a step adds one sample and removes one in either
/// direction; a vertical line moved sideways would be emptied and refilled at every pixel.
template <Statistic kStatistic>
void walk_lines(const JointBandJob& job, Range rows) {
  const ByteView guide = plane_of(job, job.guide);
  const PlaneView<Byte> dst = plane_of(job, job.dst);
  const Range lines = job.horizontal ? rows : Range{0, job.width};
  for (Index line = lines.begin; line < lines.end; ++line) {
    const Block block =
        job.horizontal ? Block{{line, line + 1}, {0, job.width}} : Block{rows, {line, line + 1}};
    Histogram histogram;
    walk_window(Box::line(job.radius, job.horizontal), plane_of(job, job.values), block, histogram,
                [&](Index y, Index x) { dst(y, x) = kStatistic(histogram, guide(y, x), job.threshold); });
  }
}

/// Sigma means of short lines, a row of centres at a time: each position of the window adds its counted
/// values to the sums of all centres in one loop, which vectorises.
void sum_lines(const JointBandJob& job, Range rows) {
  const ByteView guide = plane_of(job, job.guide);
  const ByteView values = plane_of(job, job.values);
  const PlaneView<Byte> dst = plane_of(job, job.dst);
  const int threshold = std::clamp<int>(job.threshold, -1, kWhite);
  Scratch<std::int32_t> sums(job.width);
  Scratch<std::int32_t> counts(job.width);
  for (Index y = rows.begin; y < rows.end; ++y) {
    std::fill_n(sums.data(), job.width, 0);
    std::fill_n(counts.data(), job.width, 0);
    // Counts `line[x + shift]` in the window of each centre `x` of `of_centres`.
    const auto count = [centres = guide.row(y), sum = sums.data(), number = counts.data(), threshold](
                           const Byte* line, Index shift, Range of_centres) {
      for (Index x = of_centres.begin; x < of_centres.end; ++x) {
        const int value = line[x + shift];
        const int counted = std::abs(value - centres[x]) <= threshold ? 1 : 0;
        sum[x] += value * counted;
        number[x] += counted;
      }
    };
    if (job.horizontal) {
      const Index reach = std::min<Index>(job.radius, job.width - 1);
      for (Index shift = -reach; shift <= reach; ++shift) {
        count(values.row(y), shift, Range{-shift, job.width - shift}.clipped_to({0, job.width}));
      }
    } else {
      const Range window = around(y, job.radius, job.height);
      for (Index row = window.begin; row < window.end; ++row) count(values.row(row), 0, {0, job.width});
    }
    for (Index x = 0; x < job.width; ++x) dst(y, x) = rounded_mean(sums[x], counts[x]);
  }
}

/// Up to this radius a sigma line is summed directly, beyond it walked. A walk costs about the same at any
/// radius but more with a wider threshold; on a photo at threshold 20 the two break even near radius 60. The
/// sums of so short a line stay far below 2^31, and a huge radius costs no more than a walk.
constexpr Index kLongestSummedLine = 60;

template <Statistic kStatistic>
void line_rows(const JointBandJob& job, Range rows) {
  if constexpr (kStatistic == sigma_mean) {
    if (job.radius <= kLongestSummedLine) return sum_lines(job, rows);
  }
  walk_lines<kStatistic>(job, rows);
}

template <Statistic kStatistic, Window kWindow>
constexpr Plugin::BandJobFn kSelectiveJob =
    band_job<JointBandJob, kWindow == Window::Square ? square_rows<kStatistic> : line_rows<kStatistic>>;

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
