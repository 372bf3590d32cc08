// Style 7: maps the brightness to a few levels and softens the result away from edges. The analysis measures
// two tables of levels, A with bins of equal population and B with bins of equal width; `mix` runs from A (0)
// to B (1).
#pragma once

#include "image/image.h"

namespace velvane {

/// The caller owns the arrays and keeps the record from the analysis to the render. A table of n levels has
/// n - 1 thresholds, each the last value of its bin. A table that `mix` does not use is not touched.
struct PosterizeTables {
  std::int32_t* thresholds_a = nullptr;
  std::int32_t* levels_a = nullptr;
  std::int32_t* thresholds_b = nullptr;
  std::int32_t* levels_b = nullptr;
  /// The range of the posterised brightness; measured only for a positive contrast.
  std::int32_t min_level = 0;
  std::int32_t max_level = 0;
  float edge_lo = 0;  ///< The range of the brightness's deviation at radius 1.
  float edge_hi = 0;
};

// Both throw `Nuvik::Exception` when a table in use is missing or has fewer than two levels.

void measure_posterize_tables(std::int32_t levels_a, std::int32_t levels_b, float mix, float contrast,
                              PosterizeTables* tables, const Image& source);
Image apply_posterize_tables(std::int32_t levels_a, std::int32_t levels_b, float mix, float edge_shape,
                             std::int32_t iterations, float contrast, const PosterizeTables* tables,
                             const Image& source);

}  // namespace velvane
