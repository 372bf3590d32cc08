#include "bridge/bands.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "bridge/errors.h"
#include "support/engine_scope.h"

namespace velvane::test {
namespace {

TEST(Bands, AreTallerThanTwiceTheirMargin) {
  const struct {
    int height, margin, pieces, bands;
  } cases[] = {{10, 2, 4, 2},       {100, 12, 8, 4}, {60, 4, 8, 6},          {9, 2, 8, 1},
               {3, 0, 8, 3},        {50, 1, 0, 1},   {50, 1, -3, 1},         {50, -4, 5, 5},
               {50, INT_MAX, 8, 1}, {0, 1, 8, 1},    {1000, 1, INT_MAX, 333}};
  for (const auto& c : cases) {
    const EngineScope scope(c.pieces);
    EXPECT_EQ(Bands::with_margin(c.height, c.margin).count(), c.bands) << c.height << " rows";
  }
}

TEST(Bands, CoverEveryRowOnceWithTheHostInstalled) {
  for (const int pieces : {1, 3, 7, 40}) {
    EngineScope scope(pieces, 4);
    std::vector<int> visits(23);
    Bands::every_piece().for_each(23, [&](Range rows) {
      EXPECT_EQ(current_host(), &scope.bridge);
      EXPECT_EQ(Bands::every_piece().count(), 1);
      for (Index y = rows.begin; y < rows.end; ++y) ++visits[y];
    });
    EXPECT_EQ(visits, std::vector<int>(23, 1));
    EXPECT_EQ(scope.host.jobs, pieces == 1 ? std::vector<int>() : std::vector{pieces});
  }
}

TEST(Bands, CarryAnInterruptionBackEitherWay) {
  for (const bool as_code : {false, true}) {
    EngineScope scope(4, 4);
    scope.host.reports_piece_failures_as_codes = as_code;
    EXPECT_THROW(Bands::every_piece().for_each(8, [](Range) { throw Plugin::Interrupted(); }),
                 Plugin::Interrupted);
    EXPECT_EQ(current_host(), &scope.bridge);
  }
}

}  // namespace
}  // namespace velvane::test
