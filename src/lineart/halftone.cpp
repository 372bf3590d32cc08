#include "lineart/halftone.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <vector>

#include "image/pixel_map.h"

namespace velvane {
namespace {

constexpr std::int32_t kSmallestCell = 2;
constexpr std::int32_t kLargestCell = 32;

/// The thresholds of one cell, which rise from its corners to its centre.
class ThresholdMatrix {
 public:
  explicit ThresholdMatrix(int side) : side_(side), thresholds_(static_cast<std::size_t>(side) * side) {
    std::vector<int> by_rank(thresholds_.size());
    std::iota(by_rank.begin(), by_rank.end(), 0);
    std::stable_sort(by_rank.begin(), by_rank.end(),
                     [this](int a, int b) { return spot_value(a) < spot_value(b); });
    for (std::size_t rank = 0; rank < by_rank.size(); ++rank) {
      const float share = static_cast<float>(rank + 1) / static_cast<float>(by_rank.size() + 1);
      thresholds_[by_rank[rank]] = round_to_byte(share * kFullScale);
    }
  }

  Byte at(Index y, Index x) const { return thresholds_[wrap(y) * side_ + wrap(x)]; }

  Byte turned_at(Index row, Index column, float radians) const {
    const auto y = static_cast<float>(row);
    const auto x = static_cast<float>(column);
    const float distance = std::sqrt(x * x + y * y);
    const float direction = std::atan2(y, x) + radians;
    const auto nearest = [distance](float share) { return to_int64(std::floor(share * distance + 0.5F)); };
    return at(nearest(std::sin(direction)), nearest(std::cos(direction)));
  }

 private:
  float spot_value(int position) const {
    const auto centred = [this](int i) {
      return (static_cast<float>(i) / static_cast<float>(side_ - 1) - 0.5F) * 2;
    };
    const float y = centred(position / side_);
    const float x = centred(position % side_);
    return 1 - (x * x + y * y);
  }

  Index wrap(Index coordinate) const {
    const Index rest = coordinate % side_;
    return rest < 0 ? rest + side_ : rest;
  }

  int side_;
  std::vector<Byte> thresholds_;
};

struct HalftoneBandJob {
  std::int32_t height;
  std::int32_t width;
  const Byte* src;
  HalftoneScreen screen;
  Byte* dst;
  std::int32_t rows_per_band = 0;
};

void screen_rows(const HalftoneBandJob& job, Range rows) {
  const HalftoneScreen& screen = job.screen;
  const int fineness = screen.supersample ? 2 : 1;
  const ThresholdMatrix threshold_matrix(fineness * std::clamp(screen.cell, kSmallestCell, kLargestCell));
  const float radians = screen.angle * std::numbers::pi_v<float> / 180;
  const ByteView src = plane_of(job, job.src);
  generate_rows(plane_of(job, job.dst), rows, [&](Index y, Index x) -> Byte {
    const Index row = fineness * (screen.row0 + y);
    const Index column = fineness * (screen.col0 + x);
    const Byte threshold = screen.angle == 0 ? threshold_matrix.at(row, column)
                                             : threshold_matrix.turned_at(row, column, radians);
    return src(y, x) >= threshold ? kWhite : 0;
  });
}

constexpr auto halftone_screen_band_job = band_job<HalftoneBandJob, screen_rows>;

}  // namespace

BytePlane halftone_screen_u8(ByteView source, const HalftoneScreen& screen, Bands bands) {
  BytePlane result(source.height, source.width);
  bands.run(halftone_screen_band_job,
            HalftoneBandJob{source.height, source.width, source.data, screen, result.data()});
  return result;
}

}  // namespace velvane
