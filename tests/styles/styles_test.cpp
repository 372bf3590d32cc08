// What the pinned pictures in tests/engine cannot show: the ends of each style's range, and its band count.
#include <cmath>

#include "bridge/errors.h"
#include "styles/open_close.h"
#include "styles/posterize.h"
#include "styles/quadrant.h"
#include "styles/range_smoothing.h"
#include "styles/sigma.h"
#include "styles/stage.h"
#include "support/engine_scope.h"
#include "support/grid.h"

namespace velvane::test {
namespace {

TEST(Stages, StrengthMixesWrapsOrClamps) {
  const EngineScope scope;
  const Bytes original{{100, 200, 10}};
  const Bytes filtered{{110, 250, 0}};
  const std::pair<float, Bytes> cases[] = {{0, original},   {0.25F, {{103, 213, 8}}}, {1, filtered},
                                           {NAN, filtered}, {3, {{130, 255, 0}}},     {-30, {{57, 237, 54}}}};
  for (const auto& [strength, expected] : cases) {
    EXPECT_TRUE(same(mix_by_strength(original, filtered.plane(), strength), expected)) << strength;
  }
}

TEST(Stages, CutBandsForTheirWidestPass) {
  EngineScope scope(8);
  const Image image = rough_bytes(100, 10).image();
  scope.host.reset();
  smooth_range_median(5, 10, 1, 8, image);
  EXPECT_EQ(std::count(scope.host.jobs.begin(), scope.host.jobs.end(), 4), 8);
}

TEST(Stages, NeutralSettingsLeaveAGreyImageAlone) {
  const EngineScope scope(2);
  const Bytes plane = rough_bytes(12, 14);
  const Image image = plane.image();
  EXPECT_TRUE(same(smooth_range_mode(3, 20, 0, 1, image).plane(0), plane));
  EXPECT_TRUE(same(smooth_open_close(3, 0.5F, 0, image).plane(0), plane));
  EXPECT_TRUE(same(smooth_open_close(-2, NAN, 1, image).plane(0), plane));
  EXPECT_TRUE(same(smooth_sigma_anchored_rgb(3, 0, image).plane(0), plane));
  EXPECT_TRUE(same(smooth_sigma_separable_luma(-1, 50, image).plane(0), plane));
  EXPECT_TRUE(same(smooth_quadrant_luma(2, 1, 0, 1, image).plane(0),
                   Bytes(smooth_quadrant_sharpened(1, 1, 1, image).plane(0))));
}

TEST(Stages, OpenCloseRunsOneSequenceAtEitherEndOfItsBalance) {
  const Bytes speck{{50, 50, 50, 250, 50, 50, 50}};
  const struct {
    float balance;
    int abort_checks;
    bool speck_survives;
  } cases[] = {{0, 5, true}, {1, 5, false}, {0.5F, 9, true}};
  for (const auto& c : cases) {
    const EngineScope scope;
    EXPECT_EQ(smooth_open_close(1, c.balance, 1, speck.image()).plane(0).view()(0, 3) > 50, c.speck_survives);
    EXPECT_EQ(scope.host.checkpoints, c.abort_checks);
  }
}

TEST(Stages, AnAnchoredBlurStaysWithinItsThreshold) {
  const EngineScope scope;
  const Bytes plane = rough_bytes(30, 30);
  EXPECT_TRUE(same(smooth_sigma_anchored_luma(4, 30, plane.image()).plane(0), plane, 30));
  EXPECT_FALSE(same(smooth_sigma_luma(4, 30, plane.image()).plane(0), plane, 30));
}

class Posterize : public testing::Test {
 protected:
  using Entries = std::vector<std::int32_t>;

  Bytes apply(int levels, float mix, float contrast, const Bytes& plane) {
    return apply_posterize_tables(levels, levels, mix, 0.5F, 0, contrast, &tables_, plane.image()).plane(0);
  }
  void measure(int levels, float mix, float contrast, const Bytes& plane) {
    measure_posterize_tables(levels, levels, mix, contrast, &tables_, plane.image());
  }

  EngineScope scope_;
  Entries thresholds_a_ = Entries(3, -1), levels_a_ = Entries(4, -1), thresholds_b_ = Entries(3, -1),
          levels_b_ = Entries(4, -1);
  PosterizeTables tables_{thresholds_a_.data(), levels_a_.data(), thresholds_b_.data(), levels_b_.data()};
};

TEST_F(Posterize, MeasuresTheTablesThatItsMixUses) {
  const Bytes plane{{10, 20, 30, 40}};
  measure(2, 0, 0, plane);
  EXPECT_EQ(levels_a_, (Entries{15, 35, -1, -1}));
  EXPECT_EQ(levels_b_, Entries(4, -1));
  measure(2, 1, 0, plane);
  EXPECT_EQ(thresholds_b_, (Entries{128, -1, -1}));
  EXPECT_TRUE(same(apply(2, 0.5F, 0, plane), Bytes{{20, 20, 30, 30}}));
}

TEST_F(Posterize, NeverTurnsAFlatOrShiftedImageBlack) {
  measure(4, 0.5F, 1, Bytes(3, 3, 90));
  EXPECT_EQ(thresholds_a_, (Entries{90, 255, 255}));
  EXPECT_EQ(levels_a_, (Entries{90, 0, 0, 0}));
  EXPECT_TRUE(same(apply(4, 0.5F, 1, Bytes(3, 3, 90)), Bytes(3, 3, 90)));
  EXPECT_TRUE(same(apply(4, 0.5F, 0, Bytes(3, 3, 200)), Bytes(3, 3, 200)));
}

TEST_F(Posterize, SumsALargeImageExactly) {
  measure(2, 1, 0, Bytes(4000, 3000, 200));
  EXPECT_EQ(levels_b_[1], 200);
}

TEST_F(Posterize, RefusesTablesItCannotUse) {
  const Image image = Bytes(2, 2).image();
  EXPECT_NO_THROW(measure_posterize_tables(0, 2, 1, 0, &tables_, image));
  EXPECT_THROW(measure_posterize_tables(1, 2, 0.5F, 0, &tables_, image), Nuvik::Exception);
  EXPECT_THROW(apply_posterize_tables(2, 2, 0, 0, 0, 0, nullptr, image), Nuvik::Exception);
  tables_.levels_b = nullptr;
  EXPECT_THROW(apply_posterize_tables(2, 2, 1, 0, 0, 0, &tables_, image), Nuvik::Exception);
}

}  // namespace
}  // namespace velvane::test
