#include "styles/posterize.h"

#include <optional>

#include "bridge/errors.h"
#include "filters/deviation.h"
#include "filters/median.h"
#include "filters/three_tap.h"
#include "image/colour.h"
#include "image/plane_arithmetic.h"
#include "styles/level_table.h"
#include "styles/stage.h"

namespace velvane {
namespace {

/// The tables that a mix uses.
struct MixedTables {
  MixedTables(std::int32_t levels_a, std::int32_t levels_b, float table_mix, const PosterizeTables* tables)
      : mix(table_mix) {
    if (tables == nullptr) throw Nuvik::Exception("Posterisation is selected but its tables are missing.");
    if (mix != 1) a.emplace(tables->thresholds_a, tables->levels_a, levels_a);
    if (mix != 0) b.emplace(tables->thresholds_b, tables->levels_b, levels_b);
  }

  Byte operator()(Byte value) const { return mix_u8(a ? (*a)(value) : value, b ? (*b)(value) : value, mix); }

  float mix;
  std::optional<LevelTable> a;
  std::optional<LevelTable> b;
};

FloatPlane edge_strength(const Image& source) {
  const BytePlane plane =
      source.is_colour() ? compute_max_channel_plane(source) : compute_luma601_plane(source);
  const Bands bands = Bands::with_margin(plane.height(), 1);
  return deviation_square(1, plane, median_filter_u8(1, plane, bands), bands);
}

Byte stretch_contrast(Byte value, float contrast, const PosterizeTables& tables) {
  const std::int32_t lo = tables.min_level;
  const std::int32_t hi = tables.max_level;
  if (!(contrast > 0) || lo == hi) return value;
  value = replace_below_u8(value, lo, lo, value);
  value = replace_above_u8(value, hi, hi, value);
  return mix_u8(value, stretch_levels_u8(value, lo, kFullScale, static_cast<float>(Index{hi} - lo)),
                contrast);
}

struct ToneCurveBandJob {
  std::int32_t height;
  std::int32_t width;
  const float* src;
  float lo;
  float hi;
  float exponent;
  float* dst;
  std::int32_t rows_per_band = 0;
};

/// A steep step from 0 to 255 where the normalised edge strength, raised to the exponent, passes one half.
void tone_curve_rows(const ToneCurveBandJob& job, Range rows) {
  const auto tone = [&job](float edge) {
    const float normalised = normalize_plane_f32(limit(edge, job.lo, job.hi), job.lo, job.hi);
    return apply_sigmoid_curve_f32(normalised, kFullScale, job.exponent, 50.0F, 25.0F, 1.0F, 2.0F);
  };
  map_into(band_of(job, job.dst, rows), tone, band_of(job, job.src, rows));
}

constexpr auto tone_curve_band_job = band_job<ToneCurveBandJob, tone_curve_rows>;

BytePlane edge_mask(const Image& source, float edge_shape, const PosterizeTables& tables) {
  FloatPlane edges = edge_strength(source);
  Bands::every_piece().run(tone_curve_band_job,
                           ToneCurveBandJob{edges.height(), edges.width(), edges.data(), tables.edge_lo,
                                            tables.edge_hi, 1 - edge_shape, edges.data()});
  return round_to_u8(edges);
}

}  // namespace

void measure_posterize_tables(std::int32_t levels_a, std::int32_t levels_b, float mix, float contrast,
                              PosterizeTables* tables, const Image& source) {
  host_check_abort();
  MixedTables mixed(levels_a, levels_b, mix, tables);
  const BytePlane brightness = brightness_plane(source);
  const ByteCounts counts = count_values(brightness);
  if (mixed.a) mixed.a->cut_by_population(counts);
  if (mixed.b) mixed.b->cut_evenly(counts);
  if (contrast > 0) {
    const Extremes<Byte> levels = extremes(map_pixels(ByteTable<Byte>(mixed), brightness));
    tables->min_level = levels.min;
    tables->max_level = levels.max;
  }
  const Extremes<float> edges = extremes(edge_strength(source));
  tables->edge_lo = edges.min;
  tables->edge_hi = edges.max;
}

Image apply_posterize_tables(std::int32_t levels_a, std::int32_t levels_b, float mix, float edge_shape,
                             std::int32_t iterations, float contrast, const PosterizeTables* tables,
                             const Image& source) {
  host_check_abort();
  const MixedTables mixed(levels_a, levels_b, mix, tables);
  const ByteTable<Byte> posterise(
      [&](Byte value) { return stretch_contrast(mixed(value), contrast, *tables); });
  const BytePlane crisp = map_pixels(posterise, brightness_plane(source));
  const BytePlane edges = edge_mask(source, edge_shape, *tables);
  const BytePlane soft =
      average_neighbours_iterated(iterations, crisp, Bands::with_margin(crisp.height(), iterations));
  const auto blend = [](Byte at_edges, Byte elsewhere, Byte edge) -> float {
    return blend_alpha_u8_mask_u8(at_edges, edge, elsewhere, edge, kFullScale, 1.0F, kFullScale, 0.5F);
  };
  return with_brightness(source, map_pixels(blend, crisp, soft, edges));
}

}  // namespace velvane
