#include "lineart/dither.h"

#include "filters/single_pass.h"
#include "filters/soft_disc.h"
#include "image/colour.h"
#include "image/plane_arithmetic.h"
#include "lineart/masks.h"

namespace velvane {
namespace {

struct DitherBandJob {
  std::int32_t height;
  std::int32_t width;
  Triple<const Byte*> channels;
  float offset;
  float threshold;
  NoiseField noise;
  Triple<Byte*> masks;
  std::int32_t rows_per_band = 0;
};

/// The next channel's seed. 0 and 1 follow themselves.
std::int32_t next_seed(std::int32_t seed) {
  return static_cast<std::int32_t>(
      to_int64(static_cast<float>(static_cast<std::uint32_t>(seed)) * 2 / 3 + 0.5F));
}

void dither_rows(const DitherBandJob& job, Range rows) {
  NoiseField noise = job.noise;
  noise.row0 += rows.begin;
  for (int k = 0; k < 3; ++k, noise.seed = next_seed(noise.seed)) {
    const BytePlane lifted = add_offset_clamped_u8(band_of(job, job.channels[k], rows), job.offset);
    map_into(band_of(job, job.masks[k], rows), mask_above_u8, make_stipple_plane(lifted, noise),
             job.threshold);
  }
}

constexpr auto dither_threshold_band_job = band_job<DitherBandJob, dither_rows>;

}  // namespace

Image dither_threshold_channels(LevelSpread measured, float gain, float k, std::int32_t dot_size,
                                const NoiseField& noise, ByteView red, ByteView green, ByteView blue) {
  Image masks("RGB", red.width, red.height);
  Bands::every_piece().run(dither_threshold_band_job,
                           DitherBandJob{red.height,
                                         red.width,
                                         {red.data, green.data, blue.data},
                                         gain * usable_spread(measured.spread),
                                         spread_threshold(measured.level, measured.spread, k),
                                         noise,
                                         masks.pixels()});
  Image dots = make_max_channel_image(masks);
  if (dot_size <= 1) return dots;
  const std::int32_t radius = dot_size - 1;
  return Image(spread_zeros_soft_disc(radius, dots.plane(0), Bands::with_margin(red.height, radius)));
}

}  // namespace velvane
