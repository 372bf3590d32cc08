#include "styles/level_table.h"

#include <algorithm>
#include <numeric>

#include "bridge/errors.h"

namespace velvane {

LevelTable::LevelTable(std::int32_t* thresholds, std::int32_t* levels, std::int32_t level_count) {
  if (level_count < 2) {
    throw Nuvik::Exception("Posterisation needs at least two levels in each table it uses.");
  }
  if (thresholds == nullptr || levels == nullptr) throw Nuvik::Exception("A posterisation table is missing.");
  thresholds_ = std::span(thresholds, level_count - 1);
  levels_ = std::span(levels, level_count);
}

void LevelTable::cut_by_population(const ByteCounts& counts) {
  const auto pixels = static_cast<float>(std::reduce(counts.begin(), counts.end()));
  const std::int64_t quota = to_int64(pixels / static_cast<float>(levels_.size()) + 0.5F);
  int last = -1;
  for (std::int32_t& threshold : thresholds_) {
    for (std::int64_t population = 0; last < kWhite;) {
      population += counts[++last];
      if (population >= quota) break;
    }
    threshold = last;
  }
  measure_levels(counts);
}

void LevelTable::cut_evenly(const ByteCounts& counts) {
  for (std::size_t i = 0; i < thresholds_.size(); ++i) {
    thresholds_[i] =
        to_int32(static_cast<float>(i + 1) * kFullScale / static_cast<float>(levels_.size()) + 0.5F);
  }
  measure_levels(counts);
}

void LevelTable::measure_levels(const ByteCounts& counts) {
  int value = 0;
  for (std::size_t bin = 0; bin < levels_.size(); ++bin) {
    const int last = bin < thresholds_.size() ? thresholds_[bin] : kWhite;
    std::int64_t sum = 0;
    std::int64_t population = 0;
    for (; value <= last; ++value) {
      sum += value * counts[value];
      population += counts[value];
    }
    levels_[bin] = rounded_mean(sum, population);
  }
}

Byte LevelTable::operator()(Byte value) const {
  const auto holds_value = [value](std::int32_t threshold) { return value <= threshold; };
  const auto bin = std::find_if(thresholds_.begin(), thresholds_.end(), holds_value) - thresholds_.begin();
  return bin > 0 && levels_[bin] == 0 ? value : levels_[bin];
}

}  // namespace velvane
