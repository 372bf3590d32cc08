#pragma once

#include <climits>
#include <functional>

#include "support/engine_scope.h"
#include "support/grid.h"

namespace velvane::test {

struct AwkwardCase {
  Bytes src;
  Bytes guide;
  std::int32_t radius;
};

/// Planes smaller than their window, on both sides of every kernel's crossover and wider than every strip.
inline void for_each_awkward_case(const std::function<void(const AwkwardCase&)>& check) {
  const struct {
    int height, width;
    std::vector<std::int32_t> radii;
  } table[] = {{1, 1, {0, 1, INT_MAX}},
               {1, 9, {1, 4, 5}},
               {9, 1, {1, 4, INT_MAX}},
               {2, 2, {1, 2}},
               {5, 4, {-1, 0, 1, 2, 3, 5}},
               {13, 17, {1, 2, 6, 7, 8, 12, INT_MAX}},
               {9, 65, {1}},
               {9, 66, {1}},
               {17, 83, {1, 2, 3, 4, 7, 8}},
               {3, 40, {3, 4, 25}},
               {6, 530, {2, 4, 70}},
               {150, 3, {70}},
               {2, 4100, {1}}};
  for (const auto& [height, width, radii] : table) {
    for (const std::int32_t radius : radii) {
      SCOPED_TRACE(testing::Message() << width << " x " << height << ", radius " << radius);
      check({rough_bytes(height, width, 1), rough_bytes(height, width, 2), radius});
    }
  }
}

/// Also with bands thinner than the band rule would cut them, and with bands that get no rows.
template <class T, class Filter>
void expect_in_any_bands(const Grid<T>& expected, Filter filter, double tolerance = 0) {
  for (const int pieces : {1, 3, 8}) {
    const EngineScope scope(pieces);
    EXPECT_TRUE(same(filter(Bands::every_piece()), expected, tolerance)) << "in " << pieces << " pieces";
  }
}

}  // namespace velvane::test
