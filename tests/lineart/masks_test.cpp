#include "lineart/masks.h"

#include <climits>

#include "lineart/composites.h"
#include "lineart/dither.h"
#include "lineart/flat_mask.h"
#include "lineart/halftone.h"
#include "lineart/line_ink.h"
#include "lineart/line_map.h"
#include "support/engine_scope.h"
#include "support/grid.h"

namespace velvane::test {
namespace {

/// '#' is 0 and anything else 255.
Bytes drawn(const std::vector<std::string_view>& rows) {
  return Bytes::of(rows.size(), rows[0].size(), [&](int y, int x) { return rows[y][x] == '#' ? 0 : 255; });
}

TEST(Lines, AreJudgedAgainstThePaperAroundThem) {
  const EngineScope scope;
  EXPECT_TRUE(same(extract_line_map(2, Bytes{{255, 255, 50, 255, 255}}.image(), 0).plane(0),
                   Bytes{{255, 255, 26, 255, 255}}));
  EXPECT_TRUE(same(extract_line_map(0, Bytes{{2, 3}}.image(), 0).plane(0), Bytes{{0, 216}}));
}

TEST(Lines, DiagonalPassStaysOnItsCanvasForThinImages) {
  const EngineScope scope;
  const Bytes lines = extract_line_map(1, Bytes(101, 1, 255).image(), 1).plane(0);
  // The last row's window lies one row past the canvas.
  EXPECT_TRUE(same(lines, Bytes(101, 1, 255)));
}

TEST(Lines, BecomeInkInAnyNumberOfPieces) {
  for (const int pieces : {1, 2, 3, 9}) {
    const EngineScope scope(pieces);
    const auto flat = [](Byte value) { return Bytes(3, 4, value).image(); };
    EXPECT_TRUE(same(merge_line_maps(12, 11, flat(230), flat(240)).plane(0), Bytes(3, 4, 91)));
    EXPECT_TRUE(
        same(darken_by_line_maps(16.0F / 3, 1, flat(200), flat(230), flat(240)).plane(0), Bytes(3, 4, 156)));
  }
}

TEST(Masks, ThresholdsStayInsideTheScale) {
  const EngineScope scope;
  EXPECT_EQ(spread_threshold(100, 0, 2), 130.5F);
  EXPECT_EQ(spread_threshold(100, 10, -50), 1.5F);
  EXPECT_EQ(spread_threshold(100, 10, 50), 253.5F);
  EXPECT_TRUE(same(threshold_brightness_mask(128, 1, 0, Bytes{{146, 147}}.image()).plane(0), drawn({"#."})));
  EXPECT_TRUE(same(threshold_line_mask(1000, 170, Bytes{{254, 255}}.image()).plane(0), drawn({"#."})));
}

TEST(Masks, AdaptiveMaskDropsThinStrokesButKeepsDots) {
  const EngineScope scope;
  const Bytes strokes = drawn({"..............", "..............", "..#..####...#.", "..#.........#.",
                               "..#...#..##.#.", "..#......##...", "..............", ".............."});
  const Bytes expected = drawn({"..............", "..............", "..#..#..#...#.", "............#.",
                                "......#..##.#.", "..#......##...", "..............", ".............."});
  EXPECT_TRUE(same(threshold_adaptive_mask(100, 0, 0, 5, strokes.image()).plane(0), expected));
}

TEST(Masks, FlatMaskThinsAnEdgeAndWidensItAgain) {
  const EngineScope scope;
  const Bytes step = Bytes::of(6, 8, [](int /*y*/, int x) { return x < 4 ? 0 : 200; });
  EXPECT_TRUE(same(compute_flat_area_mask(1, 10, step),
                   drawn({"...##...", "...#....", "...#....", "...#....", "...#....", "...##..."})));
  EXPECT_TRUE(same(compute_flat_area_mask(-1, 0, step), Bytes(6, 8, 0)));
  EXPECT_TRUE(same(compute_flat_area_mask(3, 10, Bytes{{0, 0, 200, 200}}), drawn({".##."})));
  const Bytes widened = compute_flat_area_mask(2, 10, step);
  EXPECT_TRUE(same(BytePlane::copy_of(widened.view().slice({2, 3})), drawn({"..###..."})));
}

TEST(Masks, InkTurnsAGreyImageToColourOnlyWhenItIsAColour) {
  const EngineScope scope;
  const Image grey = Bytes{{200}}.image();
  const Image mask = Bytes{{0}}.image();
  EXPECT_EQ(first_pixel(draw_mask_in_colour(grey, mask, InkKind::Coloured, {1, 2, 3})),
            (Triple<Byte>{1, 2, 3}));
  EXPECT_EQ(draw_mask_in_colour(grey, mask, InkKind::Black, {0, 0, 0}).mode(), "L");
  EXPECT_TRUE(same(blend_mask_into_image(grey, mask, 0.25F).plane(0), Bytes{{150}}));
}

TEST(Halftone, ThresholdsRiseFromTheCornersToTheCentre) {
  const EngineScope scope;
  const Bytes matrix{{15, 135, 75, 30}, {150, 210, 225, 165}, {90, 240, 195, 105}, {45, 180, 120, 60}};
  const HalftoneScreen screen{0, 4, false, -8, INT_MIN};
  EXPECT_TRUE(same(halftone_screen_u8(matrix, screen), Bytes(4, 4, 255)));
  const Bytes just_below = Bytes::of(4, 4, [&](int y, int x) { return matrix(y, x) - 1; });
  EXPECT_TRUE(same(halftone_screen_u8(just_below, screen), Bytes(4, 4, 0)));
  EXPECT_TRUE(same(halftone_screen_u8(Bytes(2, 2, 120), {0, -5, false, 1, 0}), drawn({"##", ".."})));
}

TEST(Dither, AValueSurvivesTheNoiseInProportion) {
  const EngineScope scope;
  for (const int value : {0, 31, 127, 223, 255}) {
    const Bytes stippled = make_stipple_plane(Bytes(200, 200, value), {7, 0, 0, 400});
    const auto survivors = std::count(stippled.samples.begin(), stippled.samples.end(), value);
    EXPECT_NEAR(survivors / 40000.0, value == 0 ? 1 : (value + 1) / 256.0, 0.01) << value;
  }
}

TEST(Dither, DotsNeedAllThreeChannelsAndFollowTheirPlaceInTheNoise) {
  const EngineScope scope(3);
  const Bytes grey(40, 50, 100);
  const auto dither = [&](std::int32_t seed, Index row0) -> Bytes {
    return dither_threshold_channels({20, 1}, 0, 0, 0, {seed, row0, INT_MAX, INT_MAX}, grey, grey, grey)
        .plane(0);
  };
  const auto stipple = [&](std::int32_t seed) -> Bytes {
    return make_stipple_plane(grey, {seed, 0, INT_MAX, INT_MAX});
  };
  const Bytes red = stipple(100), green = stipple(67), blue = stipple(45);
  const Bytes dots = dither(100, 0);
  EXPECT_TRUE(same(dots, Bytes::of(40, 50, [&](int y, int x) {
                     return red(y, x) + green(y, x) + blue(y, x) > 0 ? 255 : 0;
                   })));
  EXPECT_TRUE(same(BytePlane::copy_of(dither(100, 9).view().slice({0, 31})),
                   Bytes(BytePlane::copy_of(dots.view().slice({9, 40})))));
}

}  // namespace
}  // namespace velvane::test
