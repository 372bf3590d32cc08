#include "lineart/tone.h"

#include "lineart/octants.h"
#include "support/engine_scope.h"
#include "support/grid.h"

namespace velvane::test {
namespace {

TEST(Levels, RedDominanceHasItsLimits) {
  const std::pair<Triple<Byte>, bool> cases[] = {
      {{200, 120, 60}, true},   {{200, 90, 120}, true},   {{200, 100, 40}, true},  {{210, 100, 40}, false},
      {{170, 75, 10}, false},   {{90, 50, 20}, false},    {{185, 175, 100}, true}, {{195, 185, 110}, false},
      {{200, 195, 120}, false}, {{200, 195, 150}, true},  {{150, 150, 60}, false}, {{120, 115, 112}, false},
      {{180, 40, 100}, false},  {{150, 100, 140}, false}, {{100, 200, 50}, false}};
  const EngineScope scope;
  for (const auto& [pixel, selected] : cases) {
    EXPECT_EQ(select_red_dominant_pixels(Image("RGB", 1, 1, pixel)).size(), selected ? 1 : 0)
        << testing::PrintToString(pixel);
  }
}

TEST(Levels, ComeFromTheListOrTheWholePlane) {
  const EngineScope scope;
  const struct {
    std::vector<int> indices;
    Bytes plane;
    float level, spread;
  } cases[] = {{{0, 1}, {{10, 20, 99}}, 10, 5},
               {{2, 0, 1, 2}, {{50, 10, 30}}, 30, 10},
               {{}, {{99, 100}}, 100, 0.5F},
               {{}, {{10, 180}}, 100, 0}};
  for (const auto& c : cases) {
    const LevelSpread estimate = estimate_level_spread_plane(c.indices, c.plane);
    EXPECT_EQ(estimate.level, c.level);
    EXPECT_EQ(estimate.spread, c.spread);
  }
}

TEST(Levels, OfALargeWhitePageAreExact) {
  const EngineScope scope;
  const LevelSpread estimate = estimate_level_spread_plane({}, Bytes(4000, 6000, 255));
  EXPECT_EQ(estimate.level, 255);
  EXPECT_EQ(estimate.spread, 0);
}

TEST(Tone, LevelGammaTakesTheLevelToItsTarget) {
  const EngineScope scope(2);
  const Bytes ramp{{0, 50, 100, 128, 200, 254, 255}};
  const struct {
    float target, level;
    Bytes expected;
  } cases[] = {{128, 100, {{0, 77, 128, 154, 213, 254, 255}}},
               {128, 200, {{0, 3, 18, 36, 128, 252, 255}}},
               {0, 128, {{0, 0, 0, 0, 0, 222, 255}}},
               {128, 0, Bytes(1, 7, 255)},
               // 255 to the power that these need is beyond a double.
               {170, 255, {{0, 0, 0, 0, 0, 170, 255}}},
               {20, 254, {{0, 0, 0, 0, 0, 20, 255}}},
               {0, 230, {{0, 0, 0, 0, 0, 102, 255}}}};
  for (const auto& c : cases) {
    EXPECT_TRUE(same(apply_level_gamma(c.target, {c.level, 0}, ramp.image()).plane(0), c.expected))
        << c.level;
  }
}

TEST(Tone, StretchMakesTheLevelWhite) {
  for (const int pieces : {1, 2}) {
    const EngineScope scope(pieces);
    const Image ramp = Bytes{{0, 50}, {100, 101}}.image();
    EXPECT_TRUE(same(stretch_brightness_to_level({120, 20}, 1, ramp).plane(0), Bytes{{0, 127}, {254, 255}}));
    // The way back needs 255 to the power of 20, which is beyond a float.
    EXPECT_TRUE(same(stretch_brightness_to_level({0, 0}, 0.05F, ramp).plane(0), Bytes{{0, 255}, {255, 255}}));
    // Several pieces take the curves in double precision, and so may round the other way.
    EXPECT_TRUE(same(stretch_brightness_to_level({200, 0}, 1.35F, Bytes(1, 1, 183).image()).plane(0),
                     Bytes(1, 1, pieces == 1 ? 219 : 218)));
  }
}

TEST(Octants, TakeTheLowerMedianBrightnessOfTheirPixels) {
  const EngineScope scope(5);
  const Image image("RGB", Bytes{{10, 20, 200, 0, 0}, {210, 220, 0, 230, 102}}.plane(),
                    Bytes{{0, 0, 0, 201, 0}, {150, 0, 202, 150, 0}}.plane(),
                    Bytes{{0, 0, 0, 0, 203}, {0, 150, 150, 150, 0}}.plane());
  OctantLevels levels;
  measure_octant_levels3(100.7F, &levels, image);
  EXPECT_EQ(levels.base_levels, (LevelsByOctant{10, 102, 201, 203, 210, 220, 202, 230}));
  EXPECT_EQ(levels.upper_levels, (LevelsByOctant{20, 200, 201, 203, 210, 220, 202, 230}));

  measure_octant_levels(100.7F, &levels, image);
  EXPECT_EQ(levels.upper_levels, LevelsByOctant{});
  EXPECT_EQ(first_pixel(apply_octant_levels3(100.7F, &levels, rgb_pixel(200, 0, 100))),
            (Triple<Byte>{51, 0, 26}));
}

}  // namespace
}  // namespace velvane::test
