#include "gpu/twin.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

namespace velvane::test::twin {
namespace {

/// A grid of the size of `like`, holding `formula(index)`.
template <class T, class Formula>
auto generate(const Grid<T>& like, const Formula& formula) {
  Grid<decltype(formula(0))> grid{like.width, like.height, {}};
  for (int i = 0; i < like.width * like.height; ++i) grid.cells.push_back(formula(i));
  return grid;
}

std::vector<int> window_bins(const Bytes& plane, int index, int n) {
  std::vector<int> bins;
  for (int dy = -n; dy <= n; ++dy) {
    const int y = std::clamp(index / plane.width + dy, 0, plane.height - 1);
    for (int dx = -n; dx <= n; ++dx) {
      const int x = std::clamp(index % plane.width + dx, 0, plane.width - 1);
      bins.push_back(plane.cells[y * plane.width + x] / 4);
    }
  }
  return bins;
}

std::uint8_t rounded(float value) {
  return static_cast<std::uint8_t>(std::clamp(value + 0.5F, 0.0F, 255.0F));
}

float luma_of(float r, float g, float b) { return std::fma(b, 0.0722F, std::fma(r, 0.2126F, g * 0.7152F)); }

Pixel shifted(Pixel pixel, int shift) {
  const std::array<int, 3> moved{pixel[0] + shift, pixel[1] + shift, pixel[2] + shift};
  const auto [least, most] = std::minmax({moved[0], moved[1], moved[2]});
  const float grey = luma_of(moved[0], moved[1], moved[2]);
  for (int k = 0; k < 3; ++k) {
    pixel[k] = moved[k];
    if (least < 0) pixel[k] = rounded(grey + grey * (moved[k] - grey) / (grey - least));
    if (most > 255) pixel[k] = rounded(grey + (255 - grey) * (moved[k] - grey) / (most - grey));
  }
  return pixel;
}

}  // namespace

Picture sample_picture(int width, int height) {
  constexpr Pixel kColours[] = {{250, 20, 5}, {0, 0, 0}, {90, 140, 200}, {255, 255, 255}, {10, 240, 30}};
  constexpr int kGrains[] = {12, 0, 255};
  std::minstd_rand random(width + height);
  return generate(Picture{width, height, {}}, [&](int i) {
    const int patch = i % width / 11 + 2 * (i / width / 9);
    const int grain = kGrains[patch % 3];
    Pixel pixel = kColours[patch % 5];
    for (auto& value : pixel) {
      value = std::clamp(value + static_cast<int>(random() % (2 * grain + 1)) - grain, 0, 255);
    }
    pixel[3] = random();
    return pixel;
  });
}

Bytes channel(const Picture& picture, int index) {
  return generate(picture, [&](int i) { return picture.cells[i][index]; });
}

Picture with_grey(const Picture& picture, const Bytes& grey) {
  return generate(picture, [&](int i) {
    return Pixel{grey.cells[i], grey.cells[i], grey.cells[i], picture.cells[i][3]};
  });
}

Bytes luma(const Picture& picture) {
  return generate(picture, [&](int i) {
    const Pixel pixel = picture.cells[i];
    return rounded(luma_of(pixel[0], pixel[1], pixel[2]));
  });
}

Picture with_luma(const Picture& picture, const Bytes& new_luma) {
  const Bytes old_luma = luma(picture);
  return generate(picture,
                  [&](int i) { return shifted(picture.cells[i], new_luma.cells[i] - old_luma.cells[i]); });
}

Bytes median(const Bytes& plane, int n) {
  return generate(plane, [&](int i) -> std::uint8_t {
    std::vector<int> bins = window_bins(plane, i, n);
    const auto middle = bins.begin() + std::ssize(bins) / 2;
    std::nth_element(bins.begin(), middle, bins.end());
    const int v = plane.cells[i];
    return (v + 3 * (4 * *middle + v % 4) + 2) / 4;
  });
}

Bytes selective_mean(Bytes plane, const Bytes* reference, int n, int thresh, int iterations) {
  const auto mean_at = [&](int i) {
    const int v = (reference != nullptr ? *reference : plane).cells[i];
    int sum = 0;
    int count = 0;
    for (const int bin : window_bins(plane, i, n)) {
      if (4 * bin + 3 < v - thresh || 4 * bin > v + thresh) continue;
      sum += 4 * bin;
      ++count;
    }
    return static_cast<std::uint8_t>(static_cast<float>(sum) / count + 0.5F + v % 4 * 0.5F);
  };
  for (int i = 0; i < iterations; ++i) plane = generate(plane, mean_at);
  return plane;
}

Floats deviation(const Bytes& plane, const Bytes& centres, int n) {
  return generate(plane, [&](int i) {
    int sum = 0;
    for (const int bin : window_bins(plane, i, n)) sum += std::abs(4 * bin + 2 - centres.cells[i]);
    return static_cast<float>(sum) / ((2 * n + 1) * (2 * n + 1));
  });
}

DetailRange range_of(const Floats& map) {
  const auto [lo, hi] = std::ranges::minmax(map.cells);
  return {lo, std::max(hi, 1e-6F)};
}

Bytes blur(const Bytes& plane, const BlurParams& params, DetailRange range) {
  const Floats detail = deviation(plane, median(plane, params.radius), params.radius);
  if (range.hi <= 0) range = range_of(detail);
  const Bytes smooth =
      selective_mean(median(plane, params.radius2), nullptr, params.radius2 / 2, params.radius / 2 + 20, 1);
  return generate(plane, [&](int i) {
    const float t = (detail.cells[i] - range.lo) / range.hi;
    if (t <= 0) return smooth.cells[i];
    if (t >= 1) return plane.cells[i];
    const float e = std::exp2(params.blurring * std::log2(t));
    return rounded(std::fmaf(plane.cells[i], e, smooth.cells[i] * (1 - e)));
  });
}

DetailRange analyse(Picture picture, const BlurParams& params) {
  for (Pixel& pixel : picture.cells) std::swap(pixel[0], pixel[2]);
  const Bytes plane = luma(picture);
  return range_of(deviation(plane, median(plane, params.radius), params.radius));
}

Picture render(const Picture& picture, const BlurParams& params, DetailRange range) {
  return with_luma(picture, blur(luma(picture), params, range));
}

}  // namespace velvane::test::twin
