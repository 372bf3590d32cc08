#include "styles/quadrant.h"

#include <algorithm>

#include "filters/deviation.h"
#include "filters/median.h"
#include "filters/single_pass.h"
#include "image/plane_arithmetic.h"
#include "image/reductions.h"
#include "styles/stage.h"

namespace velvane {
namespace {

constexpr float kGuardBand = 96;
constexpr float kCalmnessPower = 7.5F;
constexpr float kEnlargement = 1.414213F;

struct Quadrants {
  Quadrants(std::int32_t radius, float core_strength, bool supersampled)
      : n(std::max(radius, 1)), strength(core_strength), supersample(supersampled) {}

  std::int32_t n;
  float strength;
  bool supersample;
};

/// `moved`, limited to 0..255, unless that strays too far from `reference`.
float guarded(float moved, float reference, float fallback) {
  const float value = limit_to_full_scale(moved);
  const float not_above = select_above_band_u8_ftol(value, reference, kGuardBand, fallback, value);
  return select_below_band_u8_ftol(not_above, reference, kGuardBand, fallback, not_above);
}

/// With its smallest value at 1, the negative powers of a deviation map stay finite.
FloatPlane shifted_to_one(FloatPlane deviation) {
  offset_plane_f32.into(deviation, deviation, 1.0F, extremes(deviation).min);
  return deviation;
}

BytePlane blend_quadrants(ByteView plane, const Quadrants& quadrants, Bands bands) {
  const std::int32_t n = quadrants.n;
  const BytePlane square_median = median_filter_u8(n, plane, bands);
  FloatPlane diagonal = shifted_to_one(deviation_square(n, plane, square_median, bands));
  host_check_abort();
  const BytePlane diamond_median = diamond_median_filter_u8(n, plane, bands);
  FloatPlane cross = shifted_to_one(deviation_diamond(n, plane, diamond_median, bands));
  host_check_abort();
  diagonal = quadrant_blend_diagonal(n, kCalmnessPower, square_median, diagonal);
  cross = quadrant_blend_cross(n, kCalmnessPower, diamond_median, cross);

  const float square_share = 1 / static_cast<float>(n);
  const float diamond_share = (static_cast<float>(n) - 1) / static_cast<float>(n);
  const auto mix = [=, strength = quadrants.strength](Byte square, Byte diamond, float by_corners,
                                                      float by_sides) {
    const Byte medians = sum_weighted_u8(square, diamond, square_share, diamond_share);
    const float blend = sum_weighted_f32(by_corners, by_sides, square_share, diamond_share);
    const float pushed =
        guarded(add_scaled_difference_f32_u8(blend, medians, strength, medians), medians, blend);
    return round_to_byte(strength == 1 ? blend : pushed);
  };
  return map_pixels(mix, square_median, diamond_median, diagonal, cross);
}

BytePlane blend_quadrants_enlarged(BytePlane plane, const Quadrants& quadrants, Bands bands) {
  const std::int32_t width = plane.width();
  const std::int32_t height = plane.height();
  const auto enlarge = [](std::int32_t extent) {
    return to_int32(static_cast<float>(extent) * kEnlargement);
  };
  Image large = Image(std::move(plane)).resize(enlarge(width), enlarge(height), RESAMPLE_BILINEAR);
  large = Image(blend_quadrants(large.plane(0), quadrants, bands));
  return std::move(large.resize(width, height, RESAMPLE_BILINEAR).plane(0));
}

/// Larger neighbourhoods leave larger blocks, so the median that rounds them off weighs more.
BytePlane mix_with_median(ByteView plane, const Quadrants& quadrants, Bands bands) {
  const auto n = static_cast<float>(quadrants.n);
  const std::int32_t radius =
      quadrants.supersample ? to_int32((n - 2) / kEnlargement + 0.5F) : quadrants.n - 2;
  const float parts = std::max(n, 7.0F) - 5;
  const float median_parts = std::max(n, 7.0F) - 6;
  return sum_weighted_bias_u8(plane, median_filter_u8(radius, plane, bands), 1 / parts, median_parts / parts,
                              0.5F);
}

BytePlane smooth_quadrant_core(BytePlane plane, const Quadrants& quadrants) {
  const Bands bands = Bands::with_margin(plane.height(), quadrants.n);
  plane = quadrants.supersample ? blend_quadrants_enlarged(std::move(plane), quadrants, bands)
                                : blend_quadrants(plane, quadrants, bands);
  if (quadrants.n > 2) plane = mix_with_median(plane, quadrants, bands);
  return plane;
}

Image smooth_after_median(std::int32_t radius, float gain, const Quadrants& quadrants, const Image& source) {
  host_check_abort();
  return on_luma(source, [&](ByteView luma) {
    BytePlane plane =
        median_filter_u8(radius, luma, Bands::with_margin(luma.height, std::max(radius, quadrants.n)));
    if (source.is_colour()) host_check_abort();
    const auto unsharp = [gain](Byte own, Byte median) {
      return round_to_byte(guarded(add_weighted_difference_u8(median, own, median, gain, gain), own, median));
    };
    map_into(plane.view(), unsharp, luma, plane);
    return smooth_quadrant_core(std::move(plane), quadrants);
  });
}

Image smooth_after_sharpening(float sharpness, const Quadrants& quadrants, const Image& source) {
  host_check_abort();
  return on_ycbcr_luma(source, [&](FloatView luma) {
    const auto guard = [](float own, float sharpened) { return round_to_byte(guarded(sharpened, own, own)); };
    BytePlane plane = map_pixels(guard, luma, sharpen_plane_3x3(sharpness, luma));
    return convert_to_f32(smooth_quadrant_core(std::move(plane), quadrants));
  });
}

}  // namespace

Image smooth_quadrant_luma(std::int32_t median_radius, float gain, std::int32_t n, float strength,
                           const Image& source) {
  return smooth_after_median(median_radius, gain, {n, strength, false}, source);
}

Image smooth_quadrant_luma_supersampled(std::int32_t median_radius, float gain, std::int32_t n,
                                        float strength, const Image& source) {
  return smooth_after_median(median_radius, gain, {n, strength, true}, source);
}

Image smooth_quadrant_sharpened(float sharpness, std::int32_t n, float strength, const Image& source) {
  return smooth_after_sharpening(sharpness, {n, strength, false}, source);
}

Image smooth_quadrant_sharpened_supersampled(float sharpness, std::int32_t n, float strength,
                                             const Image& source) {
  return smooth_after_sharpening(sharpness, {n, strength, true}, source);
}

}  // namespace velvane
