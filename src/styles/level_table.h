#pragma once

#include <cstdint>
#include <span>

#include "image/reductions.h"

namespace velvane {

/// One posterisation table, over arrays that belong to the caller.
class LevelTable {
 public:
  /// Throws `Nuvik::Exception` for missing arrays and for fewer than two levels.
  LevelTable(std::int32_t* thresholds, std::int32_t* levels, std::int32_t level_count);

  // Both set every level to the mean of its bin, or to 0 for a bin without pixels.
  void cut_by_population(const ByteCounts& counts);
  void cut_evenly(const ByteCounts& counts);

  /// A value whose bin was empty when the table was measured stays as it is, rather than turning black.
  Byte operator()(Byte value) const;

 private:
  void measure_levels(const ByteCounts& counts);

  std::span<std::int32_t> thresholds_;
  std::span<std::int32_t> levels_;
};

}  // namespace velvane
