#include "styles/open_close.h"

#include <array>
#include <cmath>

#include "filters/box.h"
#include "image/plane_arithmetic.h"
#include "styles/stage.h"

namespace velvane {
namespace {

using Sequence = std::array<BytePlane (*)(std::int32_t, ByteView, Bands), 4>;
constexpr Sequence kCloseOpen{max_filter_u8, min_filter_u8, min_filter_u8, max_filter_u8};
constexpr Sequence kOpenClose{min_filter_u8, max_filter_u8, max_filter_u8, min_filter_u8};

FloatPlane balanced_sequences(std::int32_t radius, float balance, FloatView luma) {
  const Bands bands = Bands::with_margin(luma.height, radius);
  const auto run = [&](const Sequence& sequence) {
    return run_passes(truncate_to_u8(luma), sequence.size(), [&](std::int32_t k, ByteView plane) {
      return box_mean_filter_u8(radius, sequence[k](radius, plane, bands), bands);
    });
  };
  if (balance == 0) return convert_to_f32(run(kCloseOpen));
  if (balance == 1) return convert_to_f32(run(kOpenClose));

  const BytePlane closed_first = run(kCloseOpen);
  const BytePlane opened_first = run(kOpenClose);
  const auto mix = [t = std::isnan(balance) ? 0.0F : balance](Byte from, Byte to) {
    return limit_to_full_scale(add_scaled_difference_u8_f32(to, from, t, from));
  };
  return map_pixels(mix, closed_first, opened_first);
}

}  // namespace

Image smooth_open_close(std::int32_t radius, float balance, float amount, const Image& source) {
  host_check_abort();
  return on_ycbcr_luma(source, [&](FloatView luma) {
    FloatPlane smoothed = balanced_sequences(radius, balance, luma);
    const auto mix = [amount](float from, float to) {
      return limit_to_full_scale(add_scaled_difference_f32(to, from, amount, from));
    };
    if (amount != 1) map_into(smoothed.view(), mix, luma, smoothed);
    return smoothed;
  });
}

}  // namespace velvane
