#include "host/picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace velvane::host {
namespace {

using Rgb = std::array<double, 3>;

Rgb between(const Rgb& from, const Rgb& to, double t) {
  return {from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t, from[2] + (to[2] - from[2]) * t};
}

/// From 0 up to 1 and back, once in every whole step of `t`.
double wave(double t) {
  const double ramp = std::fabs(2 * (t - std::floor(t)) - 1);
  return ramp * ramp * (3 - 2 * ramp);
}

/// `x` runs from 0 to 1.5 and `y` from 0 at the top to 1.
Rgb landscape(double x, double y) {
  const double from_tower = std::fabs(x - 0.4);
  if (y > 0.84 && y < 0.96 && wave(x * 24) > 0.6) return {238, 232, 215};
  if (y > 0.74 + 0.06 * wave(x * 0.9 + 0.1)) return between({70, 120, 60}, {20, 50, 35}, (y - 0.7) / 0.3);
  if (y > 0.18 && y < 0.26 && from_tower < 0.035) {
    return wave(x * 40) > 0.5 ? Rgb{255, 240, 150} : Rgb{25, 25, 35};
  }
  if (y > 0.11 && y <= 0.18 && from_tower < (y - 0.11) * 0.75) return {40, 40, 55};
  if (y >= 0.26 && from_tower < 0.02 + y * 0.08) {
    return wave(y * 6) > 0.5 ? Rgb{235, 230, 225} : Rgb{185, 45, 40};
  }
  if (y > 0.55 + 0.09 * wave(x * 1.3) + 0.02 * wave(x * 5.1)) {
    return between({75, 80, 130}, {45, 60, 95}, x / 1.5);
  }
  if ((x - 1.08) * (x - 1.08) + (y - 0.42) * (y - 0.42) < 0.014) return {255, 236, 190};
  return between({60, 105, 185}, {245, 170, 115}, y / 0.66);
}

}  // namespace

BytePicture draw_test_picture(std::int32_t width, std::int32_t height) {
  BytePicture picture{width, height, {{}, {}, {}}};
  std::minstd_rand random;
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      const Rgb colour = landscape(1.5 * (x + 0.5) / width, (y + 0.5) / height);
      const int grain = static_cast<int>(random() % 31) - 15;
      for (int k = 0; k < 3; ++k) {
        picture.channels[k].push_back(std::clamp(static_cast<int>(colour[k]) + grain, 0, 255));
      }
    }
  }
  return picture;
}

FloatPicture to_floats(const BytePicture& picture) {
  FloatPicture floats{picture.width, picture.height, {}};
  for (const auto& channel : picture.channels) {
    for (float& sample : floats.channels.emplace_back(channel.begin(), channel.end())) sample /= 255;
  }
  return floats;
}

}  // namespace velvane::host
