#include "lineart/line_ink.h"

#include <cmath>

#include "filters/three_tap.h"
#include "image/blend_operators.h"
#include "styles/stage.h"

namespace velvane {
namespace {

/// Both maps go through their power curve, and the first through a contrast curve as well.
struct LineCurves {
  LineCurves(float p1, float p2)
      : a([p1](Byte value) { return blend_soft_light_float(power(value, p1), power(value, p1)); }),
        b([p2](Byte value) { return power(value, p2); }) {}

  static float power(Byte value, float p) {
    return apply_power_scaled_f32(value, kFullScale, p, std::pow(kFullScale, p));
  }

  ByteTable<float> a;
  ByteTable<float> b;
};

/// Smooths the bright parts of a plane and leaves its dark strokes sharp.
FloatPlane soften_paper(FloatPlane plane) {
  lerp_by_base_level.into(plane, plane, box_smooth3_f32(plane));
  return plane;
}

FloatPlane combine_line_maps(float p1, float p2, ByteView line_a, ByteView line_b) {
  const LineCurves curves(p1, p2);
  const auto average = [&](Byte a, Byte b) { return sum_weighted_f32(curves.a(a), curves.b(b), 0.5F, 0.5F); };
  return soften_paper(map_pixels(average, line_a, line_b));
}

FloatPlane darken_value_by_line_maps(float p1, float p2, ByteView value, ByteView line_a, ByteView line_b) {
  const LineCurves curves(p1, p2);
  const auto darken = [&](Byte v, Byte a, Byte b) {
    return sum_weighted_f32(blend_multiply_float(v, curves.a(a)), blend_multiply_float(v, curves.b(b)), 0.5F,
                            0.5F);
  };
  return soften_paper(map_pixels(darken, value, line_a, line_b));
}

struct LineMergeBandJob {
  std::int32_t height;
  std::int32_t width;
  float p1;
  float p2;
  const Byte* line_a;
  const Byte* line_b;
  Byte* dst;
  std::int32_t rows_per_band = 0;
};

struct LineDarkenBandJob : LineMergeBandJob {
  const Byte* value;
};

/// Rounds the band's own rows out of `ink(line_a, line_b, support)`, worked out on the rows they depend on.
template <class Ink>
void write_ink(const LineMergeBandJob& job, Range rows, const Ink& ink) {
  const Range support = three_tap_support(rows, 1, job.height);
  const FloatPlane inked = ink(band_of(job, job.line_a, support), band_of(job, job.line_b, support), support);
  map_into(band_of(job, job.dst, rows), round_to_u8, inked.view().slice(rows.relative_to(support)));
}

void combine_rows(const LineMergeBandJob& job, Range rows) {
  write_ink(job, rows,
            [&](ByteView a, ByteView b, Range) { return combine_line_maps(job.p1, job.p2, a, b); });
}

void darken_rows(const LineDarkenBandJob& job, Range rows) {
  write_ink(job, rows, [&](ByteView a, ByteView b, Range support) {
    return darken_value_by_line_maps(job.p1, job.p2, band_of(job, job.value, support), a, b);
  });
}

constexpr auto combine_line_maps_band_job = band_job<LineMergeBandJob, combine_rows>;
constexpr auto darken_value_by_line_maps_band_job = band_job<LineDarkenBandJob, darken_rows>;

LineMergeBandJob make_job(float p1, float p2, const Image& line_a, const Image& line_b, BytePlane& dst) {
  return {dst.height(), dst.width(), p1, p2, line_a.plane(0).data(), line_b.plane(0).data(), dst.data()};
}

Bands every_piece_or_one(Index height) {
  const Bands bands = Bands::every_piece();
  return bands.count() <= height ? bands : Bands();
}

}  // namespace

Image merge_line_maps(float p1, float p2, const Image& line_a, const Image& line_b) {
  BytePlane mask(line_a.height(), line_a.width());
  every_piece_or_one(mask.height()).run(combine_line_maps_band_job, make_job(p1, p2, line_a, line_b, mask));
  return Image(std::move(mask));
}

Image darken_by_line_maps(float p1, float p2, const Image& image, const Image& line_a, const Image& line_b) {
  const BytePlane value = brightness_plane(image);
  const Bands bands = every_piece_or_one(image.height());
  if (bands.count() == 1) {
    return with_brightness(image, darken_value_by_line_maps(p1, p2, value, line_a.plane(0), line_b.plane(0)));
  }
  BytePlane darkened(image.height(), image.width());
  bands.run(darken_value_by_line_maps_band_job,
            LineDarkenBandJob{make_job(p1, p2, line_a, line_b, darkened), value.data()});
  return with_brightness(image, convert_to_f32(darkened));
}

}  // namespace velvane
