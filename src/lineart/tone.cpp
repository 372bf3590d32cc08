#include "lineart/tone.h"

#include <algorithm>
#include <cmath>

#include "image/blend_operators.h"
#include "image/colour.h"
#include "styles/stage.h"

namespace velvane {
namespace {

constexpr double kFullScaleDouble = 255;
constexpr float kDarkestTarget = 1e-8F;
// At 255 no curve could move the level, and the exponent would be a division by zero.
constexpr float kBrightestLevel = 254;

struct GammaBandJob {
  std::int32_t height;
  std::int32_t width;
  const Byte* src;
  double exponent;
  double divisor;  ///< 255^exponent, in the caller's precision.
  Byte* dst;
  std::int32_t rows_per_band = 0;
};

void gamma_curve_rows(const GammaBandJob& job, Range rows) {
  const ByteTable<Byte> curve([&](Byte value) {
    if (std::isfinite(kFullScaleDouble * job.divisor)) {
      return power_curve_u8(value, kFullScaleDouble, job.exponent, job.divisor, 0.5);
    }
    return to_byte(kFullScaleDouble * std::pow(value / kFullScaleDouble, job.exponent) + 0.5);
  });
  map_into(band_of(job, job.dst, rows), curve, band_of(job, job.src, rows));
}

constexpr auto gamma_curve_band_job = band_job<GammaBandJob, gamma_curve_rows>;

BytePlane run_gamma_curve(ByteView plane, double exponent, double divisor, Bands bands) {
  BytePlane result(plane.height, plane.width);
  bands.run(gamma_curve_band_job,
            GammaBandJob{plane.height, plane.width, plane.data, exponent, divisor, result.data()});
  return result;
}

/// One piece works in single precision and several in double, so the two can differ by a level.
Image apply_power(const Image& source, float exponent) {
  const float divisor = std::pow(kFullScale, exponent);
  const Bands bands = Bands::every_piece();
  if (bands.count() > 1 || !std::isfinite(kFullScale * divisor)) {
    return per_channel(source, [&](ByteView plane) {
      return run_gamma_curve(plane, static_cast<double>(exponent), static_cast<double>(divisor), bands);
    });
  }
  const ByteTable<Byte> curve(
      [&](Byte value) { return apply_gamma_u8(value, kFullScale, exponent, divisor, 0.5F); });
  return per_channel(source, [&](ByteView plane) { return map_pixels(curve, plane); });
}

}  // namespace

BytePlane apply_gamma_curve(ByteView plane, double exponent) {
  return run_gamma_curve(plane, exponent, std::pow(kFullScaleDouble, exponent), Bands::every_piece());
}

Image apply_level_gamma(float target, LevelSpread measured, const Image& source) {
  const double log_target =
      std::log(static_cast<double>(std::max(target, kDarkestTarget)) / kFullScaleDouble);
  const auto log_level = static_cast<double>(std::log(std::min(measured.level, kBrightestLevel)));
  const double exponent = log_target / (log_level - std::log(kFullScaleDouble));
  return convert_to_luma601_image(
      per_channel(source, [&](ByteView plane) { return apply_gamma_curve(plane, exponent); }));
}

LevelSpread estimate_red_dominant_level(float p, const Image& source) {
  const Image linear = apply_power(source, p);
  return estimate_level_spread_plane(select_red_dominant_pixels(linear), brightness_plane(linear));
}

Image stretch_brightness_to_level(LevelSpread measured, float p, const Image& source) {
  const Image linear = apply_power(source, p);
  const auto stretch = [white = std::floor(measured.level - measured.spread) + 0.5F](Byte value) -> float {
    return lift_below_reference(value, mask_above_u8(value, white), white, kFullScale);
  };
  return apply_power(with_brightness(linear, map_pixels(stretch, brightness_plane(linear))), 1 / p);
}

}  // namespace velvane
