#include "lineart/levels.h"

#include <algorithm>

#include "image/plane_arithmetic.h"
#include "image/reductions.h"

namespace velvane {
namespace {

constexpr Byte kDarkestWholePlaneLevel = 100;

bool is_red_dominant(int red, int green, int blue) {
  const int middle = std::max(green, blue);
  const int lead = red - middle;
  const int lag = middle - std::min(green, blue);
  const bool red_leads = lead > 0 && lead <= 100 && red >= 100 && 9 * middle > 4 * red;
  const bool nearly_grey = lead <= 10 && lag <= 10;
  if (!red_leads || nearly_grey || blue - green > 50) return false;
  // How far the hue may lean toward magenta or toward yellow; bright colours get less room.
  if (blue > green) return 2 * lead >= lag;
  return (red > 190 && lead > 5 ? 5 : 10) * lead >= lag;
}

LevelSpread estimate_from_samples(const std::vector<int>& indices, ByteView plane) {
  BytePlane samples =
      generate_plane(1, std::ssize(indices), [&](Index /*y*/, Index i) { return plane.data[indices[i]]; });
  const Byte level = select_median_u8(std::span(samples.data(), indices.size()));
  return {static_cast<float>(level), mean(abs_difference_const_u8_1d(samples, level))};
}

}  // namespace

std::vector<int> select_red_dominant_pixels(ByteView red, ByteView green, ByteView blue) {
  std::vector<int> indices;
  for (int i = 0; i < red.size(); ++i) {
    if (is_red_dominant(red.data[i], green.data[i], blue.data[i])) indices.push_back(i);
  }
  return indices;
}

std::vector<int> select_red_dominant_pixels(const Image& image) {
  if (!image.is_colour()) return {};
  return select_red_dominant_pixels(image.plane(0), image.plane(1), image.plane(2));
}

LevelSpread estimate_level_spread_plane(const std::vector<int>& indices, ByteView plane) {
  if (!indices.empty()) return estimate_from_samples(indices, plane);
  const Byte level = round_to_byte(mean(plane));
  if (level < kDarkestWholePlaneLevel) return {kDarkestWholePlaneLevel, 0};
  return {static_cast<float>(level), mean(abs_difference_const_u8(plane, level))};
}

LevelSpread estimate_level_spread_image(const std::vector<int>& indices, const Image& image) {
  return estimate_level_spread_plane(indices, image.plane(0));
}

}  // namespace velvane
