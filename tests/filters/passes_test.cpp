// The three-tap smoothings, the soft disc and the single-pass filters.
#include "filters/awkward_cases.h"
#include "filters/single_pass.h"
#include "filters/soft_disc.h"
#include "filters/three_tap.h"

namespace velvane::test {
namespace {

struct ThreeTaps {
  float (*inner)(float, float, float);
  float (*edge)(float own, float inward);
  int shortest_axis;

  /// Step by step over whole planes.
  Floats pass(const Floats& in) const {
    const int h = in.height;
    const int w = in.width;
    const Floats down = Floats::of(h, w, [&](int y, int x) {
      return y == 0 || y == h - 1 ? in(y, x) : inner(in(y - 1, x), in(y, x), in(y + 1, x));
    });
    const Floats t = Floats::of(h, w, [&](int y, int x) {
      return x == 0 || x == w - 1 ? down(y, x) : inner(down(y, x - 1), down(y, x), down(y, x + 1));
    });
    const auto inward = [](int position) { return position == 0 ? 1 : position - 1; };
    return Floats::of(h, w, [&](int y, int x) {
      if (w >= shortest_axis && (x == 0 || x == w - 1)) return edge(t(y, x), t(y, inward(x)));
      if (h >= shortest_axis && (y == 0 || y == h - 1)) return edge(t(y, x), t(inward(y), x));
      return t(y, x);
    });
  }

  Bytes smooth(const Bytes& src, int iterations) const {
    Floats plane = Floats::of(src.height, src.width, src);
    for (int i = 0; i < iterations; ++i) plane = pass(plane);
    return Bytes::of(src.height, src.width,
                     [&](int y, int x) { return static_cast<Byte>(std::floor(plane(y, x) + 0.5F)); });
  }
};

TEST(ThreeTap, SmoothingsEqualTheirTwins) {
  const ThreeTaps binomial{[](float a, float b, float c) { return (2 * b + a + c) / 4; },
                           [](float own, float inward) { return (2 * own + inward) / 3; }, 2};
  const ThreeTaps box{[](float a, float b, float c) { return (a + b + c) / 3; },
                      [](float own, float inward) { return (own + inward) / 2; }, 2};
  const ThreeTaps neighbours{[](float a, float, float c) { return (a + c) / 2; },
                             [](float, float inward) { return inward; }, 3};
  for_each_awkward_case([&](const AwkwardCase& c) {
    const int n = std::min(c.radius, 12);
    expect_in_any_bands(binomial.smooth(c.src, n), [&](Bands b) { return binomial_smooth_u8(n, c.src, b); });
    expect_in_any_bands(neighbours.smooth(c.src, n),
                        [&](Bands b) { return average_neighbours_iterated(n, c.src, b); });
    expect_in_any_bands(box.smooth(c.src, 1), [&](Bands b) { return box_smooth3_u8(c.src, b); });
  });
}

TEST(ThreeTap, CornersFollowTheirRow) {
  const EngineScope scope;
  EXPECT_TRUE(same(binomial_smooth_u8(1, Bytes{{0, 90, 0}, {0, 0, 0}, {0, 0, 0}}),
                   Bytes{{15, 34, 15}, {4, 11, 4}, {0, 4, 0}}));
  EXPECT_TRUE(same(box_smooth3_f32(Floats{{0, 90, 0}, {0, 0, 0}, {0, 0, 0}}),
                   Floats{{15, 20, 15}, {5, 10, 5}, {0, 5, 0}}));
}

Byte disc_at(Index radius, Index dy, Index dx) {
  int outside = 0;
  for (int cell = 0; cell < 9; ++cell) {
    const Index i = 3 * dy + cell / 3 - 1;
    const Index j = 3 * dx + cell % 3 - 1;
    outside += std::sqrt(static_cast<float>(i * i + j * j)) > static_cast<float>(3 * radius + 1) ? 1 : 0;
  }
  return std::array<Byte, 10>{0, 28, 57, 85, 113, 142, 170, 198, 227, 255}[outside];
}

TEST(SoftDisc, EqualsStampingEveryZero) {
  for_each_awkward_case([](const AwkwardCase& c) {
    const Index r = std::max(c.radius, 0);
    const Bytes src = Bytes::of(c.src.height, c.src.width,
                                [&](int y, int x) { return (y * 7 + x) % 53 == 3 ? 0 : c.src(y, x) | 128; });
    Bytes expected = src;
    for (Index zero = 0; zero < std::ssize(src.samples); ++zero) {
      if (src.samples[zero] != 0) continue;
      const Range rows = around(zero / src.width, r, src.height);
      const Range columns = around(zero % src.width, r, src.width);
      for (Index y = rows.begin; y < rows.end; ++y) {
        for (Index x = columns.begin; x < columns.end; ++x) {
          expected(y, x) = std::min(expected(y, x), disc_at(r, y - zero / src.width, x - zero % src.width));
        }
      }
    }
    expect_in_any_bands(expected, [&](Bands b) { return spread_zeros_soft_disc(c.radius, src, b); });
  });
}

TEST(SoftDisc, HasASoftRim) {
  const EngineScope scope;
  Bytes src(4, 5, 255);
  src(0, 0) = 0;
  EXPECT_TRUE(
      same(spread_zeros_soft_disc(3, src),
           Bytes{{0, 0, 0, 57, 255}, {0, 0, 0, 85, 255}, {0, 0, 0, 198, 255}, {57, 85, 198, 255, 255}}));
}

TEST(SinglePass, SharpeningUsesTheNeighboursThatExist) {
  const EngineScope scope(2);
  const Floats ramp{{10, 20, 30}, {40, 80, 60}, {70, 80, 90}};
  EXPECT_TRUE(same(sharpen_plane_3x3(0, ramp),
                   Floats{{140.0F / 3, 44, 160.0F / 3}, {52, 50, 60}, {200.0F / 3, 68, 220.0F / 3}}));
  EXPECT_TRUE(same(sharpen_plane_3x3(2, Floats{{10, 20, 60}}), Floats{{0, 5, 100}}));
  EXPECT_TRUE(same(sharpen_plane_3x3(5, Floats{{7}}), Floats{{7}}));
}

TEST(SinglePass, QuadrantBlendsFavourLowWeightsAndClampTheirTaps) {
  const EngineScope scope;
  const Bytes values{{0, 40}, {80, 200}};
  const Floats weights{{1, 1}, {2, 2}};
  EXPECT_TRUE(same(quadrant_blend_diagonal(INT_MAX, 1, values, weights), Floats(2, 2, 60)));
  EXPECT_TRUE(same(quadrant_blend_cross(1, 0, values, weights), Floats{{30, 70}, {90, 130}}));
}

TEST(SinglePass, OffsetRoundsAndClamps) {
  const EngineScope scope;
  EXPECT_TRUE(same(add_offset_clamped_u8(Bytes{{100, 250}}, 10.5F), Bytes{{111, 255}}));
  EXPECT_TRUE(same(add_offset_clamped_u8(Bytes{{100, 3}}, -5.5F), Bytes{{95, 0}}));
}

}  // namespace
}  // namespace velvane::test
