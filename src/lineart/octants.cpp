#include "lineart/octants.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "bridge/errors.h"
#include "filters/histogram.h"
#include "filters/three_tap.h"
#include "image/plane_arithmetic.h"
#include "styles/stage.h"

namespace velvane {
namespace {

constexpr float kSetDistance = 2;
constexpr int kAllAbove = 7;

template <class Record>
Record& required(Record* levels) {
  if (levels == nullptr) {
    throw Nuvik::Exception("The octant style is selected but its level tables are missing.");
  }
  return *levels;
}

/// Halfway between two bytes, so that no channel lies on it.
float dividing_level(float x) { return std::floor(x) + 0.5F; }

int octant_of(Byte red, Byte green, Byte blue, float level) {
  constexpr std::array<int, 8> kByChannelsBelow{kAllAbove, 6, 5, 3, 4, 2, 1, 0};
  return kByChannelsBelow[(red < level ? 1 : 0) | (green < level ? 2 : 0) | (blue < level ? 4 : 0)];
}

/// The brightness of each octant's pixels, gathered from all bands.
struct OctantCensus {
  std::array<Histogram, 8> octants;
  std::mutex mutex;
};

struct OctantBandJob {
  std::int32_t height;
  std::int32_t width;
  OctantCensus* census;
  float level;
  const Byte* red;
  const Byte* green;
  const Byte* blue;
  std::int32_t rows_per_band = 0;
};

void classify_octants(const OctantBandJob& job, Range rows) {
  std::array<Histogram, 8> octants;
  for (Index i = rows.begin * job.width; i < rows.end * job.width; ++i) {
    octants[octant_of(job.red[i], job.green[i], job.blue[i], job.level)].add(
        std::max({job.red[i], job.green[i], job.blue[i]}));
  }
  const std::scoped_lock lock(job.census->mutex);
  for (std::size_t k = 0; k < octants.size(); ++k) job.census->octants[k].add_all(octants[k]);
}

constexpr auto classify_octants_band_job = band_job<OctantBandJob, classify_octants>;

Byte median_of_bytes(const Histogram& bytes) {
  constexpr Range kAll{0, kByteValues};
  const Index count = bytes.count(kAll);
  return count > 0 ? bytes.at_rank(kAll, median_rank(count, true)) : 0;
}

/// Over the source's own pixels; anything but a colour image has its first plane in all three channels.
Image to_rgb_image(const Image& source) {
  return Image::from_channels(
      true, [&](int k) { return BytePlane::borrow(source.plane(source.is_colour() ? k : 0)); });
}

LevelsByOctant measure_at(float level, const Image& source) {
  const Image rgb = to_rgb_image(source);
  const auto [red, green, blue] = rgb.pixels();
  OctantCensus census;
  Bands::every_piece().run(classify_octants_band_job,
                           OctantBandJob{rgb.height(), rgb.width(), &census, level, red, green, blue});
  LevelsByOctant levels;
  std::transform(census.octants.begin(), census.octants.end(), levels.begin(), median_of_bytes);
  return levels;
}

BytePlane level_map(float level, const LevelsByOctant& levels, const Image& source) {
  const Image rgb = to_rgb_image(source);
  return map_pixels(
      [=](Byte red, Byte green, Byte blue) { return levels[octant_of(red, green, blue, level)]; },
      rgb.plane(0), rgb.plane(1), rgb.plane(2));
}

}  // namespace

void measure_octant_levels(float x, OctantLevels* levels, const Image& source) {
  required(levels) = {.base_levels = measure_at(dividing_level(x), source)};
}

void measure_octant_levels3(float x, OctantLevels* levels, const Image& source) {
  const float level = dividing_level(x);
  required(levels) = {measure_at(level, source), measure_at(level + kSetDistance, source),
                      measure_at(level - kSetDistance, source)};
}

Image apply_octant_levels(float x, const OctantLevels* levels, const Image& source) {
  const BytePlane map = level_map(dividing_level(x), required(levels).base_levels, source);
  return with_brightness(source, convert_to_f32(box_smooth3_u8(map, Bands::with_margin(map.height(), 1))));
}

Image apply_octant_levels3(float x, const OctantLevels* levels, const Image& source) {
  const float level = dividing_level(x);
  const BytePlane base = level_map(level, required(levels).base_levels, source);
  const BytePlane upper = level_map(level + kSetDistance, levels->upper_levels, source);
  const BytePlane lower = level_map(level - kSetDistance, levels->lower_levels, source);
  return with_brightness(source, sum_weighted3_f32(base, upper, lower, 0.5F, 0.25F, 0.25F));
}

}  // namespace velvane
