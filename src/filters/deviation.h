// Deviation maps: the mean of |src(q) - ref(p)| over the window of each pixel p. With a median as `ref` this
// measures how much detail surrounds the pixel.
#pragma once

#include "filters/jobs.h"

namespace velvane {

struct DeviationBandJob {
  std::int32_t radius;
  std::int32_t height;
  std::int32_t width;
  const Byte* src;
  const Byte* ref;
  float* out;
  std::int32_t rows_per_band = 0;
};

FloatPlane deviation_square(std::int32_t radius, ByteView src, ByteView ref, Bands bands = {});
FloatPlane deviation_diamond(std::int32_t radius, ByteView src, ByteView ref, Bands bands = {});

extern const Plugin::BandJobFn deviation_square_band_job;
extern const Plugin::BandJobFn deviation_diamond_band_job;

}  // namespace velvane
