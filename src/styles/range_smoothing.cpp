#include "styles/range_smoothing.h"

#include "filters/selective.h"
#include "image/colour.h"
#include "styles/stage.h"

namespace velvane {
namespace {

using SquareFilter = BytePlane (*)(std::int32_t radius, ByteView guide, ByteView values, std::int32_t range,
                                   Bands);

struct GrowingPasses {
  SquareFilter square_filter;  ///< Null for the range median along lines.
  std::int32_t radius;
  std::int32_t range;
  std::int32_t passes;

  BytePlane run(ByteView guide) const {
    const std::int32_t first_radius = non_negative(radius);
    const Bands bands = Bands::with_margin(guide.height, Index{first_radius} + passes - 1);
    return run_passes(BytePlane::copy_of(guide), passes, [&](std::int32_t k, ByteView values) {
      const std::int32_t r = saturating_add(first_radius, k);
      const std::int32_t t = saturating_add(range, k);
      if (square_filter != nullptr) return square_filter(r, guide, values, t, bands);
      return joint_range_median_filter_1d_u8(r, guide, values, t, is_horizontal_pass(k), bands);
    });
  }
};

Image smooth(const GrowingPasses& passes, float strength, const Image& source) {
  host_check_abort();
  return on_luma(source, [&](ByteView luma) { return mix_by_strength(luma, passes.run(luma), strength); });
}

}  // namespace

Image smooth_range_median(std::int32_t radius, std::int32_t range, float strength, std::int32_t passes,
                          const Image& source) {
  return smooth({joint_range_median_filter_u8, radius, range, passes}, strength, source);
}

Image smooth_range_median_separable(std::int32_t radius, std::int32_t range, float strength,
                                    std::int32_t passes, const Image& source) {
  return smooth({nullptr, radius, range, passes}, strength, source);
}

Image smooth_range_mode(std::int32_t radius, std::int32_t tolerance, std::int32_t passes, float strength,
                        const Image& source) {
  return smooth({mode_tolerance_filter_u8, radius, tolerance, passes}, strength, source);
}

BytePlane smooth_range_mode_luma_plane(std::int32_t radius, std::int32_t tolerance, std::int32_t passes,
                                       const Image& source) {
  host_check_abort();
  return GrowingPasses{mode_tolerance_filter_u8, radius, tolerance, passes}.run(
      compute_luma709_plane(source));
}

}  // namespace velvane
