// A median of floats at the price of one of bytes: samples are ranked by a byte key, and a pixel becomes the
// mean of those samples of its window that carry the median key. The corners of the plane take the median of
// the samples rounded to 16 bits instead.
#pragma once

#include "filters/jobs.h"

namespace velvane {

/// On the scale 0 to 255. A sample beyond the scale ranks as its nearest end, and not-a-number as 0.
inline Byte median_key(float sample) { return round_to_byte(limit_from_zero(sample, kFullScale)); }

struct KeyedMedianBandJob {
  std::int32_t radius;
  std::int32_t height;
  std::int32_t width;
  const float* values;
  const Byte* key;
  const Byte* median;  ///< `median_filter_u8` of the key.
  float* out;
  std::int32_t rows_per_band = 0;
};

/// `key` is free for samples between -256 and 256; any other must carry its `median_key`.
FloatPlane keyed_median_filter_f32(std::int32_t radius, FloatView values, ByteView key, Bands bands = {});

extern const Plugin::BandJobFn keyed_median_filter_band_job;

}  // namespace velvane
