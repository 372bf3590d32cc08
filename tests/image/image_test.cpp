#include "image/image.h"

#include "image/colour.h"
#include "support/engine_scope.h"
#include "support/grid.h"

namespace velvane::test {
namespace {

class Images : public testing::Test {
 protected:
  EngineScope scope_{3};
};

TEST_F(Images, HaveThePlanesOfTheirMode) {
  for (const auto& [mode, bands] :
       {std::pair{"1", 1}, {"L", 1}, {"RGB", 3}, {"RGBA", 4}, {"HSV", 3}, {"rgb", 0}}) {
    const Image image(mode, 20, 10);
    EXPECT_EQ(image.bands(), bands);
    EXPECT_EQ(scope_.host.live_handles(), bands);
    EXPECT_EQ(image.pixel_count(), bands > 0 ? 200 : 0);
  }
  EXPECT_EQ(Image::new_like(rgb_pixel(1, 2, 3), 10, 20).plane(2).width(), 20);
  EXPECT_EQ(FloatImage::new_like(FloatImage("L", 1, 1), 10, 20).mode(), "");
  static_assert(Image::mid_value == 127 && FloatImage::min_value > 0 && FloatImage::depth == 32);
}

TEST_F(Images, CopiesAreDeepAndSkipMissingPlanes) {
  Image original("RGBA", Bytes{{1, 2}}.plane(), Bytes{{3, 4}}.plane(), Bytes{{5, 6}}.plane());
  const Image copy(original);
  original.plane(1).array() = 0;
  EXPECT_TRUE(same(copy.plane(1), Bytes{{3, 4}}));
  EXPECT_EQ(copy.plane(3).data(), nullptr);

  const std::vector<FloatImage> parts = FloatImage("HSV", 1, 1, Triple<float>{7, 8, 9}).split();
  EXPECT_EQ(parts.at(2).mode(), "L");
  EXPECT_TRUE(same(parts.at(2).plane(0), Floats{{9}}));
}

TEST_F(Images, CopyAndBlendOnlyBetweenModesThatFit) {
  Image colour = rgb_pixel(200, 200, 0);
  Image grey = Bytes{{100}}.image();
  colour.copy_to(grey);
  Image::blend(colour, grey, 0.25F);
  EXPECT_TRUE(same(grey.plane(0), Bytes{{100}}));

  Image second = rgb_pixel(0, 0, 0);
  grey.copy_to(second);
  Image::blend(colour, second, 0.25F);
  EXPECT_EQ(first_pixel(second), (Triple<Byte>{175, 175, 25}));
}

TEST_F(Images, ResizeSamplesHalfAPixelBack) {
  const Image image = Bytes{{0, 100, 200, 255}, {40, 60, 0, 255}}.image();
  EXPECT_TRUE(
      same(image.resize(4, 2, RESAMPLE_BILINEAR).plane(0), Bytes{{0, 50, 150, 227}, {20, 50, 90, 177}}));
  EXPECT_TRUE(
      same(image.resize(2, 4, RESAMPLE_NEAREST).plane(0), Bytes{{0, 200}, {0, 200}, {40, 0}, {40, 0}}));
  // Halfway, the cubic weighs its four samples -1, 5, 5, -1 in eighths, and overshoots at both ends here.
  EXPECT_TRUE(same(Bytes{{0, 0, 240, 240, 255}}.image().resize(5, 1, RESAMPLE_BICUBIC).plane(0),
                   Bytes{{0, 0, 120, 255, 247}}));
}

TEST_F(Images, RotateBringsInBlack) {
  const Image image = Bytes{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}.image();
  EXPECT_TRUE(same(image.rotate(0).plane(0), Bytes{{0, 0, 0}, {0, 1, 2}, {0, 4, 5}}));

  const Image turned = Image("RGB", 21, 21, Triple<Byte>{10, 20, 30}).rotate(45);
  EXPECT_EQ(first_pixel(turned), (Triple<Byte>{0, 0, 0}));
  EXPECT_EQ(turned.plane(2).view()(10, 10), 30);
}

TEST_F(Images, MergeFavoursTheEditThatMovedFurther) {
  Image first = Bytes{{100, 140, 140, 90}}.image();
  first.merge_by_distance(Bytes{{30, 100, 110, 110}}.image(), Bytes(1, 4, 100).image());
  EXPECT_TRUE(same(first.plane(0), Bytes{{30, 140, 134, 100}}));

  // Another colour of the same luma counts as unchanged.
  Image same_luma = rgb_pixel(120, 90, 100);
  same_luma.merge_by_distance(rgb_pixel(1, 2, 3), rgb_pixel(100, 100, 100));
  EXPECT_EQ(first_pixel(same_luma), (Triple<Byte>{1, 2, 3}));
}

TEST_F(Images, NewLumaKeepsTheHue) {
  const struct {
    Triple<Byte> pixel;
    Byte old_luma, new_luma;
    Triple<Byte> expected;
  } cases[] = {{{50, 100, 150}, 100, 110, {60, 110, 160}},
               {{250, 100, 10}, 120, 140, {255, 122, 43}},
               {{5, 50, 60}, 40, 0, {0, 0, 0}},
               {{5, 50, 60}, 40, 20, {0, 26, 31}}};
  for (const auto& c : cases) {
    const Image bytes = apply_luma_to_rgb(Image("RGB", 1, 1, c.pixel), BytePlane(1, 1, c.old_luma),
                                          BytePlane(1, 1, c.new_luma));
    EXPECT_EQ(first_pixel(bytes), c.expected);
    const FloatImage floats =
        apply_luma_to_rgb_f32(FloatImage("HSV", 1, 1, std::vector<float>(c.pixel.begin(), c.pixel.end())),
                              FloatPlane(1, 1, c.old_luma), FloatPlane(1, 1, c.new_luma));
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(first_pixel(floats)[k], c.expected[k], 0.5);
  }
}

TEST_F(Images, LumasWeighTheChannels) {
  EXPECT_TRUE(same(compute_luma709_plane(rgb_pixel(255, 0, 0)), Bytes{{54}}));
  EXPECT_TRUE(same(compute_luma601_plane(rgb_pixel(0, 255, 0)), Bytes{{150}}));
  const FloatImage blue("HSV", 1, 1, Triple<float>{0, 0, 100});
  EXPECT_TRUE(same(compute_luma709_plane_f32(blue), Floats{{7.22F}}, 1e-5));
  EXPECT_TRUE(same(convert_to_luma601_image_f32(blue).plane(0), Floats{{11.4F}}, 1e-5));
}

TEST_F(Images, ColourSpacesComeBack) {
  EXPECT_EQ(first_pixel(convert_rgb_to_hsv(rgb_pixel(0, 0, 255))), (Triple<float>{240, 1, 255}));
  EXPECT_EQ(first_pixel(convert_rgb_to_hsv(rgb_pixel(100, 50, 75))), (Triple<float>{330, 0.5F, 100}));

  const Image image = Image::from_channels(true, [](int k) { return rough_bytes(40, 40, k + 1).plane(); });
  const auto hsv = convert_rgb_to_hsv(image).split();
  const auto ycbcr = convert_rgb_to_ycbcr709(image).split();
  for (int k = 0; k < 3; ++k) {
    EXPECT_TRUE(same(convert_hsv_to_rgb(hsv[0], hsv[1], hsv[2]).plane(k), Bytes(image.plane(k))));
    EXPECT_TRUE(
        same(convert_ycbcr709_to_rgb(ycbcr[0], ycbcr[1], ycbcr[2]).plane(k), Bytes(image.plane(k)), 1));
  }
}

}  // namespace
}  // namespace velvane::test
