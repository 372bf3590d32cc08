// The half of the detail-preserving blur that bytes and floats share: how much detail surrounds each pixel,
// and the weight that its own value therefore keeps.
#pragma once

#include <vector>

#include "bridge/detail_range.h"
#include "image/plane.h"

namespace velvane {

struct PlaneDetail {
  BytePlane median;
  FloatPlane deviation;  ///< About that median, over the same window.
};

/// Asks the host whether to stop after the medians and after the deviations.
std::vector<PlaneDetail> measure_detail(std::int32_t radius, const std::vector<ByteView>& planes);

DetailRange measure_range(FloatView deviation);

/// Replaces each deviation by ((deviation - lo) / hi)^blurring. The base is limited to 0..1, since a range
/// from elsewhere need not cover this plane. A `range` that does not count is measured first, and stored.
void turn_into_weights(FloatPlane& deviation, DetailRange& range, float blurring);

}  // namespace velvane
