// The filters that use the window walk, and the worked examples that pin every rank and tie rule.
#include <map>

#include "filters/awkward_cases.h"
#include "filters/deviation.h"
#include "filters/median.h"
#include "filters/selective.h"
#include "support/twins.h"

namespace velvane::test {
namespace {

using twin::Shape;
using twin::Window;

using Statistic = Byte (*)(const std::vector<Byte>& counted, Index centre, Index threshold);

Byte sigma_mean(const std::vector<Byte>& counted, Index /*centre*/, Index /*threshold*/) {
  return twin::mean(counted);
}

Byte range_median(const std::vector<Byte>& counted, Index centre, Index threshold) {
  return counted.empty() ? std::clamp<Index>(centre - threshold, 0, 255) : twin::middle(counted, true);
}

Byte range_mode(const std::vector<Byte>& counted, Index centre, Index /*threshold*/) {
  std::map<Byte, int> counts;
  for (const Byte value : counted) ++counts[value];
  const auto rarer = [](const auto& a, const auto& b) { return a.second < b.second; };
  return counts.empty() ? centre : std::max_element(counts.begin(), counts.end(), rarer)->first;
}

Bytes selective(Statistic statistic, const Bytes& guide, const AwkwardCase& c, Shape shape, Index threshold) {
  return twin::filter(c.src, c.radius, shape, [&](const Window& window) {
    const Index centre = guide(window.y, window.x);
    std::vector<Byte> counted = window.of(c.src);
    std::erase_if(counted, [&](Byte value) { return std::abs(value - centre) > threshold; });
    return statistic(counted, centre, threshold);
  });
}

class Thresholds : public testing::TestWithParam<std::int32_t> {};
INSTANTIATE_TEST_SUITE_P(Of, Thresholds, testing::Values(INT_MIN, -1, 0, 20, INT_MAX));

TEST_P(Thresholds, SquareFiltersEqualTheirTwins) {
  for_each_awkward_case([t = GetParam()](const AwkwardCase& c) {
    expect_in_any_bands(selective(sigma_mean, c.src, c, Shape::Square, t),
                        [&](Bands b) { return sigma_filter_u8(c.radius, c.src, t, b); });
    expect_in_any_bands(selective(sigma_mean, c.guide, c, Shape::Square, t),
                        [&](Bands b) { return joint_sigma_filter_u8(c.radius, c.guide, c.src, t, b); });
    expect_in_any_bands(selective(range_median, c.guide, c, Shape::Square, t), [&](Bands b) {
      return joint_range_median_filter_u8(c.radius, c.guide, c.src, t, b);
    });
    expect_in_any_bands(selective(range_mode, c.guide, c, Shape::Square, t),
                        [&](Bands b) { return mode_tolerance_filter_u8(c.radius, c.guide, c.src, t, b); });
  });
}

TEST_P(Thresholds, LineFiltersEqualTheirTwins) {
  for_each_awkward_case([t = GetParam()](const AwkwardCase& c) {
    for (const bool horizontal : {false, true}) {
      const Shape line = horizontal ? Shape::Row : Shape::Column;
      expect_in_any_bands(selective(sigma_mean, c.src, c, line, t),
                          [&](Bands b) { return sigma_filter_1d_u8(c.radius, c.src, t, horizontal, b); });
      expect_in_any_bands(selective(sigma_mean, c.guide, c, line, t), [&](Bands b) {
        return joint_sigma_filter_1d_u8(c.radius, c.guide, c.src, t, horizontal, b);
      });
      expect_in_any_bands(selective(range_median, c.guide, c, line, t), [&](Bands b) {
        return joint_range_median_filter_1d_u8(c.radius, c.guide, c.src, t, horizontal, b);
      });
    }
  });
}

TEST(Walks, ModeAndDiamondsEqualTheirTwins) {
  for_each_awkward_case([](const AwkwardCase& c) {
    expect_in_any_bands(selective(range_mode, c.src, c, Shape::Square, 255),
                        [&](Bands b) { return mode_filter_u8(c.radius, c.src, b); });
    expect_in_any_bands(twin::median(c.src, c.radius, Shape::Diamond),
                        [&](Bands b) { return diamond_median_filter_u8(c.radius, c.src, b); });
    expect_in_any_bands(twin::deviation(c.src, c.guide, c.radius, Shape::Diamond),
                        [&](Bands b) { return deviation_diamond(c.radius, c.src, c.guide, b); });
  });
}

TEST(Walks, RanksAndTiesFollowTheWorkedExamples) {
  const EngineScope scope;
  const Bytes ramp{{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
  EXPECT_TRUE(same(median_filter_u8(1, ramp), Bytes{{20, 40, 30}, {50, 50, 60}, {50, 70, 60}}));
  EXPECT_TRUE(same(diamond_median_filter_u8(1, ramp), Bytes{{20, 30, 30}, {50, 50, 60}, {70, 80, 80}}));
  EXPECT_TRUE(same(joint_range_median_filter_u8(1, ramp, ramp, 255),
                   Bytes{{20, 30, 30}, {40, 50, 50}, {50, 60, 60}}));
  EXPECT_TRUE(same(joint_sigma_filter_u8(1, ramp, Bytes{{35, 45, 55}, {65, 75, 85}, {95, 105, 115}}, 15),
                   Bytes{{0, 35, 45}, {40, 50, 58}, {70, 80, 88}}));
  EXPECT_TRUE(same(mode_filter_u8(1, Bytes{{5, 7, 7}, {5, 9, 9}, {1, 9, 2}}),
                   Bytes{{5, 5, 7}, {5, 9, 9}, {9, 9, 9}}));
  EXPECT_TRUE(same(deviation_diamond(1, ramp, Bytes(3, 3, 50)),
                   Floats{{26.666666F, 22.5F, 20}, {17.5F, 16, 17.5F}, {20, 22.5F, 26.666666F}}));
}

}  // namespace
}  // namespace velvane::test
