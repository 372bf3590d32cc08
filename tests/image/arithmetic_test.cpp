#include <cfloat>
#include <cmath>

#include "image/blend_operators.h"
#include "image/reductions.h"
#include "support/engine_scope.h"
#include "support/grid.h"

namespace velvane::test {
namespace {

TEST(Arithmetic, BytesKeepTheLowBitsOfTheTruncatedValue) {
  const EngineScope scope;
  // A row, so that the vectorised conversion is tried as well as the plain one.
  const Floats values{{255.9F, 256, 300.7F, -0.9F, -1, NAN, INFINITY, -INFINITY, 2147483520.0F, 3e9F, -3e9F,
                       1e19F, 0.99F, 1, 2, 3, 4}};
  const Bytes expected{{255, 0, 44, 0, 255, 0, 0, 0, 128, 0, 0, 0, 0, 1, 2, 3, 4}};
  EXPECT_TRUE(same(truncate_to_u8(values.view()), expected));
  EXPECT_EQ(to_byte(4294967297.0), 1);
  EXPECT_EQ(to_byte(1e300), 0);
  EXPECT_EQ(sum_weighted_bias_u8(200, 200, 1.0F, 1.0F, 0.5F), 144);
  EXPECT_EQ(stretch_levels_u8(9, 10, 1.0F, 1.0F), 255);
}

TEST(Arithmetic, BandSelectionsAreStrictAndDoNotWrap) {
  EXPECT_EQ(select_above_band_u8_itol(296.5F, 200, 96, 1.0F, 2.0F), 1);
  EXPECT_EQ(select_above_band_u8_itol(296.0F, 200, 96, 1.0F, 2.0F), 2);
  EXPECT_EQ(select_below_band_u8_itol(-46.5F, 50, 96, 1.0F, 2.0F), 1);
  EXPECT_EQ(select_below_band_f32_itol(NAN, 50.0F, 96, 1.0F, 2.0F), 2);
}

TEST(Arithmetic, BlendModes) {
  const EngineScope scope(2);
  const Bytes a{{255, 128, 128}, {100, 128, 0}};
  const Bytes b{{0, 255, 128}, {199, 0, 255}};
  EXPECT_TRUE(same(blend_multiply(a.view(), b.view()), Bytes{{0, 128, 64}, {78, 0, 0}}));
  EXPECT_TRUE(same(blend_divide(a.view(), b.view()), Bytes{{255, 128, 254}, {128, 255, 0}}));
  EXPECT_TRUE(same(blend_soft_light(a.view(), b.view()), Bytes{{255, 192, 128}, {134, 64, 0}}));
  EXPECT_TRUE(
      same(mix_value_through_mask(a.view(), 200.0F, b.view()), Bytes{{200, 128, 164}, {122, 200, 0}}));
  EXPECT_EQ(lerp_by_base_level(127.5F, 100.0F), 113.75F);
  EXPECT_EQ(lift_below_reference(100, 50, 128.0F, 255.0F), 199);
  EXPECT_EQ(lift_below_reference(100, 100, 128.0F, 255.0F), 100);
}

TEST(Reductions, ExtremesPassOverNotANumber) {
  const EngineScope scope(3);
  Floats samples(7, 31, NAN);
  EXPECT_EQ(extremes(samples.view()).min, FLT_MAX);
  samples(0, 1) = -2;
  samples(6, 30) = -1;
  EXPECT_EQ(extremes(samples.view()).min, -2);
  EXPECT_EQ(extremes(samples.view()).max, -1);
}

TEST(Reductions, MeanOfALargePlaneIsExact) {
  const EngineScope scope;
  EXPECT_EQ(mean(Bytes(4000, 6000, 180)), 180);
}

}  // namespace
}  // namespace velvane::test
