#include "styles/mode_flatten.h"

#include "filters/box.h"
#include "filters/median.h"
#include "filters/selective.h"
#include "image/plane_arithmetic.h"
#include "styles/stage.h"

namespace velvane {

Image smooth_mode_flatten(std::int32_t radius, float strength, std::int32_t passes, const Image& source) {
  host_check_abort();
  const Bands bands = Bands::with_margin(source.height(), radius);
  return on_luma(source, [&](ByteView luma) {
    BytePlane flat = run_passes(BytePlane::copy_of(luma), passes, [&](std::int32_t /*pass*/, ByteView plane) {
      return mode_filter_u8(radius, plane, bands);
    });
    flat = median_filter_u8(radius, flat, bands);
    host_check_abort();
    // Part of the look of grey images, and of theirs alone.
    if (!source.is_colour()) flat = median_filter_u8(radius, flat, bands);
    flat = mix_by_strength(luma, std::move(flat), strength);
    return mix_u8(flat, box_mean_filter_u8(1, flat, bands), 0.5F);
  });
}

}  // namespace velvane
