// Times the engine beside OpenCV and prints the comparison as Markdown tables.
#include <cmath>
#include <cstdio>
#include <opencv2/imgproc.hpp>
#include <stdexcept>
#include <utility>

#include "filters/box.h"
#include "filters/median.h"
#include "filters/selective.h"
#include "host/example/png_file.h"
#include "workloads.h"

namespace velvane::bench {
namespace {

constexpr const char* kUsage =
    "Usage: velvane_bench [--size=WIDTHxHEIGHT] [--repetitions=N] [--benchmark_filter=REGEX] [PICTURE.png]\n"
    "The picture, or a generated one, is mirrored outward to the size (4000x3000). Times are medians of N "
    "(5).";

constexpr BlurParams kUsualBlur{1.5F, 3, 15};
constexpr BlurParams kWideBlur{1.5F, 20, 40};

/// `work` should take at most `limit` times as long as all of `against` together.
struct Comparison {
  std::string work;
  std::vector<std::string> against;
  double limit;
};

void cv_median(const cv::Mat& src, cv::Mat& dst, int side) { cv::medianBlur(src, dst, side); }
void cv_dilate(const cv::Mat& src, cv::Mat& dst, int side) {
  cv::dilate(src, dst, cv::Mat::ones(side, side, CV_8U));
}
void cv_erode(const cv::Mat& src, cv::Mat& dst, int side) {
  cv::erode(src, dst, cv::Mat::ones(side, side, CV_8U));
}
void cv_blur(const cv::Mat& src, cv::Mat& dst, int side) { cv::blur(src, dst, {side, side}); }

void compare_filters(Workloads& work, std::vector<Comparison>& rows) {
  const std::pair<int, double> median_limits[] = {{1, 1.5},  {2, 1.5},      {3, 0.5},      {7, 0.5},
                                                  {15, 0.5}, {40, 1 / 1.5}, {100, 1 / 1.5}};
  for (const auto& [r, limit] : median_limits) {
    rows.push_back({work.filter("median", median_filter_u8, r),
                    {work.yardstick("cv::medianBlur", cv_median, r)},
                    limit});
  }
  for (const int r : {3, 15}) {
    rows.push_back(
        {work.filter("maximum", max_filter_u8, r), {work.yardstick("cv::dilate", cv_dilate, r)}, 2});
    rows.push_back({work.filter("minimum", min_filter_u8, r), {work.yardstick("cv::erode", cv_erode, r)}, 2});
    rows.push_back(
        {work.filter("box mean", box_mean_filter_u8, r), {work.yardstick("cv::blur", cv_blur, r)}, 2});
  }
}

// The line windows of the separable looks, which should cost a line and not a square.
constexpr std::int32_t kLineThreshold = 20;

BytePlane sigma_square(std::int32_t radius, ByteView src, Bands bands) {
  return sigma_filter_u8(radius, src, kLineThreshold, bands);
}
template <bool kHorizontal>
BytePlane sigma_line(std::int32_t radius, ByteView src, Bands bands) {
  return sigma_filter_1d_u8(radius, src, kLineThreshold, kHorizontal, bands);
}
template <bool kHorizontal>
BytePlane range_median_line(std::int32_t radius, ByteView src, Bands bands) {
  return joint_range_median_filter_1d_u8(radius, src, src, kLineThreshold, kHorizontal, bands);
}

void compare_lines(Workloads& work, std::vector<Comparison>& rows) {
  const std::string size = ", " + work.size();
  for (const int r : {4, 10, 40}) {
    const std::string square = work.filter("sigma square" + size, sigma_square, r);
    rows.push_back({work.filter("sigma along rows" + size, sigma_line<true>, r), {square}, 0.33});
    rows.push_back({work.filter("sigma down columns" + size, sigma_line<false>, r), {square}, 0.33});
    rows.push_back({work.filter("range median down columns" + size, range_median_line<false>, r),
                    {work.filter("range median along rows" + size, range_median_line<true>, r)},
                    1.5});
  }
}

void compare_renders(Workloads& work, std::vector<Comparison>& rows) {
  for (const auto& [blur, limit] : {std::pair{kUsualBlur, 0.75}, std::pair{kWideBlur, 1.25}}) {
    rows.push_back({work.render(blur, 1),
                    {work.yardstick("cv::medianBlur", cv_median, blur.radius),
                     work.yardstick("cv::medianBlur", cv_median, blur.radius2)},
                    limit});
    rows.push_back({work.render(blur, kManyPieces), {work.render(blur, 1)}, 1.0 / 5});
  }
  for (const int pieces : {1, kManyPieces}) {
    rows.push_back({work.render(kUsualBlur, pieces, true), {work.render(kUsualBlur, pieces)}, 6});
  }
}

void compare_radii(Workloads& work, std::vector<Comparison>& rows) {
  for (const BlurParams blur : {BlurParams{1, 130, 130}, BlurParams{1, 300, 399}, BlurParams{1, 5000, 600}}) {
    rows.push_back({work.render(blur, 1), {work.render(kUsualBlur, 1)}, 10});
  }
  // In floats the time may grow as the radius does.
  for (const int radius : {60, 240, 600}) {
    rows.push_back({work.render({1.5F, 3, radius}, 1, true),
                    {work.render(kUsualBlur, 1, true)},
                    static_cast<double>(radius) / kUsualBlur.radius2});
  }
}

/// Rows whose work was filtered out are left out, and a table without rows is not printed.
void print_table(const Measurements& times, const std::vector<Comparison>& rows) {
  bool headed = false;
  for (const Comparison& row : rows) {
    const double own = times.milliseconds(row.work);
    std::string names;
    double other = 0;
    for (const std::string& name : row.against) {
      names += (names.empty() ? "" : " + ") + name;
      other += times.milliseconds(name);
    }
    if (std::isnan(own + other)) continue;
    if (!std::exchange(headed, true)) {
      std::puts("\n| work | ms | against | ms | ratio | goal |\n|---|--:|---|--:|--:|---|");
    }
    std::printf("| %s | %.1f | %s | %.1f | %.2f | ≤ %.2f%s |\n", row.work.c_str(), own, names.c_str(), other,
                own / other, row.limit, own / other > row.limit ? " **missed**" : "");
  }
}

host::BytePicture load_picture(const char* path) {
  if (path == nullptr) return host::draw_test_picture(900, 600);
  const host::PngFile file = host::read_png(path);
  if (const auto* bytes = std::get_if<host::BytePicture>(&file.picture)) return *bytes;
  throw std::runtime_error("the picture must have 8 bits a sample");
}

void run(const host::BytePicture& picture, int width, int height, int repetitions) {
  cv::setNumThreads(1);
  Measurements times(repetitions);
  Workloads full(times, mirrored_to(picture, width, height));
  Workloads small(times, mirrored_to(picture, std::max(width / 4, 1), std::max(height * 4 / 15, 1)));
  Workloads lines(times, mirrored_to(picture, std::max(width / 2, 1), std::max(height / 3, 1)));
  std::vector<Comparison> blur;
  compare_filters(full, blur);
  compare_lines(lines, blur);
  compare_renders(full, blur);
  compare_radii(small, blur);
  std::vector<Comparison> looks;
  for (const test::Look& look : test::all_looks()) {
    looks.push_back({full.look(look, kManyPieces), {full.look(look, 1)}, 1.0 / 3});
  }

  benchmark::RunSpecifiedBenchmarks(&times);
  print_table(times, blur);
  print_table(times, looks);
  std::printf(
      "\nPeak host memory of a render, bytes a pixel: %.1f in 8 bits (goal 16), %.1f in floats (goal 48).\n",
      full.peak_bytes_per_pixel(kUsualBlur, false), full.peak_bytes_per_pixel(kUsualBlur, true));
}

}  // namespace
}  // namespace velvane::bench

int main(int argc, char** argv) try {
  using namespace velvane::bench;
  benchmark::Initialize(&argc, argv, [] { std::puts(kUsage); });
  int width = 4000;
  int height = 3000;
  int repetitions = 5;
  const char* path = nullptr;
  for (const char* argument : std::span(argv + 1, argv + argc)) {
    if (std::sscanf(argument, "--size=%dx%d", &width, &height) == 2 && width > 0 && height > 0) continue;
    if (std::sscanf(argument, "--repetitions=%d", &repetitions) == 1 && repetitions > 0) continue;
    if (argument[0] == '-') throw std::runtime_error(kUsage);
    path = argument;
  }
  run(load_picture(path), width, height, repetitions);
  return 0;
} catch (const std::exception& error) {
  std::fprintf(stderr, "%s\n", error.what());
  return 1;
}
