// The module itself rather than its header, to reach the kernels and constants that no launcher uses.
#include "gpu/local_kernels.cu"

#include <limits>

#include "gpu/on_emulator.h"

namespace velvane::test {
namespace {

using namespace gpu;
using twin::Bytes;
using twin::Picture;
using twin::Pixel;

class LocalKernels : public OnEmulator {
 protected:
  static constexpr int kH = 19;
  static constexpr int kW = 33;

  template <class T>
  static twin::Grid<T> widened(const Bytes& bytes, T offset) {
    twin::Grid<T> grid{kW, kH, {}};
    for (const std::uint8_t value : bytes.cells) grid.cells.push_back(value + offset);
    return grid;
  }

  const Picture picture = twin::sample_picture(kW, kH);
  const Bytes red = twin::channel(picture, 0);
  const Bytes green = twin::channel(picture, 1);
  const Bytes blue = twin::channel(picture, 2);
  PixelBuffer image = upload(picture);
  ByteBuffer bytes{{kH, kW}, Layout::Dense};
};

TEST_F(LocalKernels, TheByteOrderFixTurnsSwapsAndClears) {
  PixelBuffer fixed({3, 1}, Layout::Pitched);
  launch_byte_order_fix(upload(Picture{1, 3, {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}}}), fixed);
  EXPECT_EQ(download(fixed), (Picture{1, 3, {{11, 10, 9, 0}, {7, 6, 5, 0}, {3, 2, 1, 0}}}));
}

TEST_F(LocalKernels, ColoursFollowTheirLumaAndStayInRange) {
  PixelBuffer colours =
      upload(Picture{4, 1, {{100, 100, 100, 1}, {200, 50, 50, 2}, {10, 200, 10, 3}, {255, 0, 0, 4}}});
  ByteBuffer luma({1, 4}, Layout::Dense);
  launch_luma(colours, luma);
  EXPECT_EQ(download(luma), (Bytes{4, 1, {100, 82, 146, 54}}));
  launch_compose_luma(colours, DeviceArray(luma), DeviceArray(upload(Bytes{4, 1, {120, 182, 86, 54}})));
  EXPECT_EQ(download(colours),
            (Picture{4, 1, {{120, 120, 120, 1}, {255, 162, 162, 2}, {0, 120, 0, 3}, {255, 0, 0, 4}}}));

  launch_luma(image, bytes);
  EXPECT_EQ(machine().last_grid, dim3(3, 2));
  EXPECT_EQ(machine().last_block, dim3(16, 16));
  launch_compose_luma(image, DeviceArray(bytes), DeviceArray(upload(blue)));
  EXPECT_EQ(download(image), twin::with_luma(picture, blue));
}

TEST_F(LocalKernels, TheMixNeverLeavesItsTwoInputs) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  const struct {
    float deviation, blurring, lo;
    int mixed;
  } cases[] = {{5, 2, 5, 100},   {10, 2, 5, 125},         {15, 2, 5, 200},         {1, 2, 5, 100},
               {250, 2, 5, 200}, {10, kInfinity, 5, 100}, {15, kInfinity, 5, 200}, {10, 2, NAN, 100}};
  for (const auto& [deviation, blurring, lo, mixed] : cases) {
    ByteBuffer out = upload(Bytes{1, 1, {100}});
    DeviceArray smooth(out);
    launch_local_alpha(upload(twin::Floats{1, 1, {deviation}}), DeviceArray(upload(Bytes{1, 1, {200}})),
                       smooth, out, blurring, {lo, 10});
    EXPECT_EQ(download(out).cells[0], mixed) << deviation << ' ' << blurring << ' ' << lo;
  }
}

TEST_F(LocalKernels, TheOtherLumaKernelsWeighTheSameWay) {
  write_constant(rcoef_grey, 0.2126F);
  write_constant(gcoef_grey, 0.7152F);
  write_constant(bcoef_grey, 0.0722F);
  launch_per_pixel(convert_color_to_grey_kernel, {kH, kW}, image.data(), bytes.data(), kH, kW, image.pitch());
  EXPECT_EQ(download(bytes), twin::luma(picture));

  // The float form adds a half and then rounds, ties to even.
  write_constant(rcoef_luma, 1.0F);
  write_constant(gcoef_luma, 0.0F);
  write_constant(bcoef_luma, 0.0F);
  const FloatBuffer floats({kH, kW}, Layout::Dense);
  launch_per_pixel(convert_color_to_luma_kernel, {kH, kW}, image.data(), floats.data(), kH, kW, image.pitch(),
                   kW);
  twin::Floats even = widened(red, 0.0F);
  for (float& value : even.cells) value += std::fmod(value, 2.0F);
  EXPECT_EQ(download(floats), even);
}

TEST_F(LocalKernels, ChannelsComeApartAndGoBackTogether) {
  const ByteBuffer second({kH, kW}, Layout::Dense);
  const ByteBuffer third({kH, kW}, Layout::Dense);
  launch_per_pixel(extract_rgb_char_kernel, {kH, kW}, image.data(), bytes.data(), second.data(), third.data(),
                   kH, kW, image.pitch());
  EXPECT_EQ((std::array{download(bytes), download(second), download(third)}), (std::array{red, green, blue}));

  const DeviceArray planes[] = {DeviceArray(bytes), DeviceArray(second), DeviceArray(third)};
  const TextureBinding bindings[] = {{lumaintex, planes[0]}, {lumaouttex, planes[1]}, {greyintex, planes[2]}};
  image = upload(twin::with_grey(picture, twin::luma(picture)));
  launch_per_pixel(recompose_rgb_kernel, {kH, kW}, image.data(), kH, kW, image.pitch());
  EXPECT_EQ(download(image), picture);
}

TEST_F(LocalKernels, GreyTravelsAsIntegersAndAsFloats) {
  const DeviceBuffer<int> ints({kH, kW}, Layout::Dense);
  launch_per_pixel(extract_red_kernel, {kH, kW}, image.data(), ints.data(), kH, kW, image.pitch(), kW);
  EXPECT_EQ(download(ints), widened(red, 0));

  const auto expect_repeated = [&](const auto& plane, const Bytes& grey) {
    launch_per_pixel(repeat_grey_to_color_kernel, {kH, kW}, image.data(), plane.data(), kH, kW, image.pitch(),
                     plane.pitch());
    EXPECT_EQ(download(image), twin::with_grey(picture, grey));
  };
  expect_repeated(upload(widened(green, 512)), green);
  expect_repeated(upload(widened(blue, -256.75F)), blue);
}

}  // namespace
}  // namespace velvane::test
