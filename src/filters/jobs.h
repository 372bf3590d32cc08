// The job records that several filters share.
//
// Every filter returns a new plane and takes its `Bands` last; without them it runs on the calling thread.
// Its worker sees the whole source and fills some rows, so the result cannot depend on the band count.
// Windows are clipped to the plane, and a negative radius counts as 0.
#pragma once

#include <cstdint>

#include "bridge/bands.h"
#include "image/plane.h"

namespace velvane {

struct BandJob {
  std::int32_t radius;  ///< Or the iteration count of an iterated filter.
  std::int32_t height;
  std::int32_t width;
  const Byte* src;
  Byte* dst;
  std::int32_t rows_per_band = 0;
};

/// For filters that count only the `values` within `threshold` of the `guide` at the window's centre.
struct JointBandJob {
  std::int32_t radius;
  std::int32_t height;
  std::int32_t width;
  const Byte* guide;
  const Byte* values;
  std::int32_t threshold;
  bool horizontal;  ///< Line windows only: along the row rather than the column.
  Byte* dst;
  std::int32_t rows_per_band = 0;
};

inline BytePlane run_filter(Plugin::BandJobFn fn, std::int32_t radius, ByteView src, Bands bands) {
  BytePlane dst(src.height, src.width);
  bands.run(fn, BandJob{non_negative(radius), dst.height(), dst.width(), src.data, dst.data()});
  return dst;
}

inline BytePlane run_joint_filter(Plugin::BandJobFn fn, std::int32_t radius, ByteView guide, ByteView values,
                                  std::int32_t threshold, bool horizontal, Bands bands) {
  BytePlane dst(guide.height, guide.width);
  bands.run(fn, JointBandJob{non_negative(radius), dst.height(), dst.width(), guide.data, values.data,
                             threshold, horizontal, dst.data()});
  return dst;
}

}  // namespace velvane
