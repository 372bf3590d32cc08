// The filters that have vector kernels, on every instruction set of this machine.
#include <hwy/highway.h>

#include "filters/awkward_cases.h"
#include "filters/box.h"
#include "filters/deviation.h"
#include "filters/keyed_median.h"
#include "filters/median.h"
#include "support/twins.h"

namespace velvane::test {
namespace {

using twin::Shape;
using twin::Window;

class Kernels : public testing::TestWithParam<std::int64_t> {
 protected:
  void SetUp() override { hwy::SetSupportedTargetsForTest(GetParam()); }
  void TearDown() override { hwy::SetSupportedTargetsForTest(0); }
};

INSTANTIATE_TEST_SUITE_P(On, Kernels, testing::ValuesIn(hwy::SupportedAndGeneratedTargets()),
                         [](const auto& target) { return hwy::TargetName(target.param); });

/// Each byte with a fraction that keeps it in its bin.
Floats with_fractions(const Bytes& bytes) {
  std::minstd_rand random;
  return Floats::of(bytes.height, bytes.width, [&](int y, int x) {
    return std::clamp(bytes(y, x) + static_cast<float>(random() % 981) / 1000 - 0.49F, 0.0F, 255.0F);
  });
}

TEST_P(Kernels, MedianAndDeviationEqualTheirTwins) {
  for_each_awkward_case([](const AwkwardCase& c) {
    expect_in_any_bands(twin::median(c.src, c.radius),
                        [&](Bands b) { return median_filter_u8(c.radius, c.src, b); });
    expect_in_any_bands(twin::deviation(c.src, c.guide, c.radius),
                        [&](Bands b) { return deviation_square(c.radius, c.src, c.guide, b); });
  });
}

TEST_P(Kernels, BoxFiltersEqualTheirTwins) {
  for_each_awkward_case([](const AwkwardCase& c) {
    const auto expected = [&](auto statistic) {
      return twin::filter(c.src, c.radius, Shape::Square,
                          [&](const Window& w) { return statistic(w.of(c.src)); });
    };
    expect_in_any_bands(expected(twin::mean),
                        [&](Bands b) { return box_mean_filter_u8(c.radius, c.src, b); });
    expect_in_any_bands(expected([](const auto& v) { return *std::max_element(v.begin(), v.end()); }),
                        [&](Bands b) { return max_filter_u8(c.radius, c.src, b); });
    expect_in_any_bands(expected([](const auto& v) { return *std::min_element(v.begin(), v.end()); }),
                        [&](Bands b) { return min_filter_u8(c.radius, c.src, b); });
  });
}

TEST_P(Kernels, KeyedMedianEqualsItsTwin) {
  for_each_awkward_case([](const AwkwardCase& c) {
    const Floats values = with_fractions(c.src);
    expect_in_any_bands(
        twin::keyed_median(values, c.radius),
        [&](Bands b) { return keyed_median_filter_f32(c.radius, values, c.src, b); }, 1e-7);
  });
}

TEST_P(Kernels, WildSamplesReachOnlyTheirOwnWindows) {
  for (const float usual : {0.25F, 254.75F, 1020.0F, -700.0F}) {
    Floats values(20, 45, usual);
    int column = 1;
    for (const float wild : {NAN, INFINITY, -INFINITY, 1e30F, -1e30F, 70000.5F, 255.75F}) {
      values(1 + column % 17, column) = wild, column += 7;
    }
    const Bytes keys = twin::keys_of(values);
    expect_in_any_bands(twin::keyed_median(values, 2),
                        [&](Bands b) { return keyed_median_filter_f32(2, values, keys, b); });
  }
}

TEST_P(Kernels, CountersHoldWindowsOnBothSidesOfSixteenBits) {
  const EngineScope scope;
  const Bytes src = rough_bytes(260, 261);
  for (const std::int32_t radius : {127, 128, 200}) {
    const Bytes median = median_filter_u8(radius, src);
    for (const int position : {0, 126, 128, 130, 259}) {
      const Window window(src, radius, Shape::Square, position, 130);
      EXPECT_EQ(median(position, 130), twin::middle(window.of(src), window.in_corner)) << radius;
    }
  }
}

TEST_P(Kernels, SumsHoldLargeWindowsOnBothSidesOfThirtyTwoBits) {
  const EngineScope scope;
  for (const std::int32_t height : {4104, 4105}) {
    const Bytes white(height, 4104, 255);
    EXPECT_TRUE(same(box_mean_filter_u8(INT_MAX, white), white));
    EXPECT_TRUE(
        same(deviation_square(INT_MAX, white, Bytes(height, 4104, 0)), Floats(height, 4104, 255), 1e-4));
  }
}

TEST(Sweeps, TakeNoMoreMemoryForAHugeRadiusOnALowPlane) {
  const EngineScope scope;
  const Bytes row = rough_bytes(2, 50000);
  const Floats values = with_fractions(row);
  deviation_square(INT_MAX, row, median_filter_u8(INT_MAX, row));
  keyed_median_filter_f32(INT_MAX, values, row);
  EXPECT_LT(scope.host.peak_bytes(), 24 * row.samples.size());
}

}  // namespace
}  // namespace velvane::test
