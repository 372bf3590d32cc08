// The detail-preserving blur through the loaded library, against the same thing by brute force; what the
// entry never asks of it, in process.
#include <climits>

#include "engine/detail_blur.h"
#include "engine/loaded_engine.h"
#include "image/colour.h"
#include "image/plane_arithmetic.h"
#include "support/engine_scope.h"
#include "support/twins.h"

namespace velvane::test {
namespace {

template <class T>
Grid<T> channel(const host::Picture<T>& picture, int k) {
  return Grid<T>::of(picture.height, picture.width,
                     [&](int y, int x) { return picture.channels[k][y * picture.width + x]; });
}

/// Measures `range` unless it is given.
Floats twin_weights(const Bytes& plane, const BlurParams& params, DetailRange& range) {
  Floats weights = twin::deviation(plane, twin::median(plane, params.radius), params.radius);
  const auto [lo, hi] = std::minmax_element(weights.samples.begin(), weights.samples.end());
  if (range.hi <= 0) range = {*lo, std::max(*hi, 1e-6F)};
  for (float& weight : weights.samples) {
    weight = std::pow(std::fmin(std::fmax((weight - range.lo) / range.hi, 0.0F), 1.0F), params.blurring);
  }
  return weights;
}

Byte twin_relight(float channel, float lowest, float highest, float luma) {
  if (lowest < 0) channel = (channel - luma) * luma / (luma - lowest) + luma;
  if (highest > 255) channel = (channel - luma) * (255 - luma) / (highest - luma) + luma;
  return static_cast<Byte>(std::floor(channel + 0.5F));
}

host::BytePicture twin_blur(host::BytePicture picture, const BlurParams& params, DetailRange& range) {
  auto& c = picture.channels;
  Bytes luma = channel(picture, 0);
  for (std::size_t i = 0; c.size() == 3 && i < c[0].size(); ++i) {
    luma.samples[i] =
        static_cast<Byte>(std::floor(0.2126F * c[0][i] + 0.7152F * c[1][i] + 0.0722F * c[2][i] + 0.5F));
  }
  const Floats weights = twin_weights(luma, params, range);
  const Bytes median = twin::median(luma, params.radius2);
  for (std::size_t i = 0; i < c[0].size(); ++i) {
    const float w = weights.samples[i];
    const float mixed = std::floor((1 - w) * median.samples[i] + luma.samples[i] * w + 0.5F);
    const float shift = mixed - luma.samples[i];
    const auto [lowest, highest] =
        std::minmax({c[0][i] + shift, c[c.size() / 2][i] + shift, c.back()[i] + shift});
    for (auto& plane : c) plane[i] = twin_relight(plane[i] + shift, lowest, highest, mixed);
  }
  return picture;
}

Floats twin_blur(Floats plane, const BlurParams& params, DetailRange& range) {
  for (float& sample : plane.samples) sample *= 255;
  const Floats weights = twin_weights(twin::keys_of(plane), params, range);
  const Floats median = twin::keyed_median(plane, params.radius2);
  return Floats::of(plane.height, plane.width, [&](int y, int x) {
    return ((1 - weights(y, x)) * median(y, x) + weights(y, x) * plane(y, x)) / 255;
  });
}

host::BytePicture rough_picture(std::int32_t width, std::int32_t height, int channels) {
  host::BytePicture picture{width, height, {}};
  for (int k = 0; k < channels; ++k) picture.channels.push_back(rough_bytes(height, width, k + 1).samples);
  return picture;
}

const struct {
  std::int32_t width, height, channels;
  BlurParams params;
} kCases[] = {{1, 1, 3, {1, 1, 1}},       {9, 1, 1, {0.5F, 2, 3}},   {1, 9, 3, {2, 3, 2}},
              {5, 4, 3, {1, 9, INT_MAX}}, {75, 23, 3, {1.5F, 3, 5}}, {31, 41, 1, {0.7F, 4, 4}}};

TEST(Blur, BytesEqualTheirTwin) {
  for (const auto& c : kCases) {
    const host::BytePicture picture = rough_picture(c.width, c.height, c.channels);
    DetailRange range;
    const host::BytePicture expected = twin_blur(picture, c.params, range);
    for (const int pieces : {-1, 1, 3, 50}) {
      SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " in " << pieces);
      LoadedEngine engine(c.params);
      TestHost host(pieces, 3);
      EXPECT_EQ(engine.render(picture, host), expected);
      engine.analyse(picture, host);
      EXPECT_EQ(engine.values, (std::array<float, 32>{0, 0, 0, 0, 0, 0, 0, 0, range.lo, range.hi}));
    }
  }
  // A strength that is not positive gives a copy and measures nothing.
  const EngineScope scope(3, 3);
  const Image grey = rough_bytes(23, 75).image();
  DetailRange untouched{7, 8};
  const Image copy = measure_detail_range_luma(&untouched, {0, 3, 5}, grey);
  EXPECT_TRUE(same(Bytes(copy.plane(0)), Bytes(grey.plane(0))));
  EXPECT_EQ(untouched.hi, 8);
}

TEST(Blur, FloatsEqualTheirTwinInAnyNumberOfPieces) {
  for (const auto& c : kCases) {
    host::FloatPicture picture = host::to_floats(rough_picture(c.width, c.height, c.channels));
    for (std::size_t i = 0; i < picture.pixel_count(); ++i) {
      picture.channels[0][i] *= 1 - static_cast<float>(i % 7) / 999;
    }
    LoadedEngine engine(c.params);
    TestHost one;
    TestHost several(3, 3);
    const host::FloatPicture result = engine.render(picture, one);
    engine.analyse(picture, several);
    EXPECT_EQ(engine.render(picture, several), result);
    std::array<float, 32> values{};
    for (std::size_t k = 0; k < picture.channels.size(); ++k) {
      DetailRange range;
      EXPECT_TRUE(same(channel(result, k), twin_blur(channel(picture, k), c.params, range), 2e-7));
      values[2 * k] = range.lo;
      values[2 * k + 1] = range.hi;
    }
    EXPECT_EQ(engine.values, values);
  }
  // The entry blurs each channel by itself; an "HSV" image as a whole is relit by the blur of its luma.
  const EngineScope scope(3, 3);
  const FloatImage colour = FloatImage::from_channels(
      true, [](int k) { return convert_to_f32(rough_bytes(23, 75, k + 1).view()); });
  const BlurParams params{1.5F, 3, 5};
  FloatImage luma(compute_luma709_plane_f32(colour));
  FloatImage smooth = smooth_median_detail_float({}, params, luma);
  const FloatImage expected =
      apply_luma_to_rgb_f32(colour, std::move(luma.plane(0)), std::move(smooth.plane(0)));
  const FloatImage blurred = smooth_median_detail_float({}, params, colour);
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(same(Floats(blurred.plane(k)), Floats(expected.plane(k))));
  // A strength that is not positive gives a copy and measures nothing.
  DetailRange untouched{7, 8};
  measure_detail_range_float(&untouched, {0, 3, 5}, colour);
  const FloatImage copy = smooth_median_detail_float({}, {-1, 3, 5}, colour);
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(same(Floats(copy.plane(k)), Floats(colour.plane(k))));
  EXPECT_EQ(untouched.hi, 8);
}

TEST(Blur, ARangeThatDoesNotCoverTheImageIsLimited) {
  const host::BytePicture picture = rough_picture(30, 20, 1);
  TestHost host;
  for (DetailRange given : {DetailRange{40, 10}, {NAN, 5}, {0, 1e-30F}, {-INFINITY, INFINITY}, {9, -1}}) {
    LoadedEngine engine;
    engine.values = {given.lo, given.hi, 0, 0, 0, 0, 0, 0, given.lo, given.hi};
    EXPECT_EQ(engine.render(picture, host), twin_blur(picture, engine.params, given));
    const host::FloatPicture floats = host::to_floats(picture);
    EXPECT_TRUE(same(channel(engine.render(floats, host), 0),
                     twin_blur(channel(floats, 0), engine.params, given), 2e-7));
  }
}

TEST(Blur, FloatsBeyondTheScaleDoNotWrap) {
  LoadedEngine engine;
  TestHost host(2);
  for (const float level : {4.0F, -3.0F, 1.0F}) {
    const host::FloatPicture flat{30, 25, {std::vector<float>(750, level)}};
    EXPECT_EQ(engine.render(flat, host), flat);
  }
}

template <class T>
host::Picture<T> crop(const host::Picture<T>& picture, Range rows, Range columns) {
  host::Picture<T> part{
      static_cast<std::int32_t>(columns.size()), static_cast<std::int32_t>(rows.size()), {}};
  for (const auto& plane : picture.channels) {
    const auto at = [&](Index y, Index x) {
      return plane[(rows.begin + y) * picture.width + columns.begin + x];
    };
    part.channels.push_back(Grid<T>::of(part.height, part.width, at).samples);
  }
  return part;
}

template <class T>
void expect_tiles_to_equal_the_whole(const host::Picture<T>& picture) {
  constexpr Index kTile = 16;
  LoadedEngine engine({1.5F, 3, 7});
  TestHost host(2);
  const host::Picture<T> whole = engine.render(picture, host);
  engine.analyse(picture, host);
  engine.call(EntryCommand::RequiredBorder);
  for (Index top = 0; top < picture.height; top += kTile) {
    for (Index left = 0; left < picture.width; left += kTile) {
      const Range rows = Range{top, top + kTile}.clipped_to({0, picture.height});
      const Range columns = Range{left, left + kTile}.clipped_to({0, picture.width});
      const Range outer_rows = rows.grown(engine.status.info, picture.height);
      const Range outer_columns = columns.grown(engine.status.info, picture.width);
      const host::Picture<T> tile = engine.render(crop(picture, outer_rows, outer_columns), host);
      EXPECT_EQ(crop(tile, rows.relative_to(outer_rows), columns.relative_to(outer_columns)),
                crop(whole, rows, columns));
    }
  }
}

TEST(Blur, TilesWithTheMarginAndTheAnalysedRangeEqualTheWhole) {
  expect_tiles_to_equal_the_whole(small_picture(67, 50, true));
  expect_tiles_to_equal_the_whole(host::to_floats(small_picture(67, 50, true)));
}

TEST(Blur, KeepsToItsMemoryOnALargeImage) {
  const host::BytePicture picture = small_picture(1500, 1000, true);
  LoadedEngine engine({1.5F, 3, 15});
  TestHost one;
  TestHost host(8, 8);
  EXPECT_EQ(engine.render(picture, host), engine.render(picture, one));
  EXPECT_LE(host.peak_bytes(), 16 * picture.pixel_count());
  engine.render(host::to_floats(picture), host);
  EXPECT_LE(host.peak_bytes(), 48 * picture.pixel_count());
}

}  // namespace
}  // namespace velvane::test
