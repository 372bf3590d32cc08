#pragma once

#include "image/image.h"

namespace velvane {

/// Style 2: flattens small bright and dark details. `balance` runs from closing first (0) to opening first
/// (1), and `amount` from the source (0) to that result (1); both may overshoot.
Image smooth_open_close(std::int32_t radius, float balance, float amount, const Image& source);

}  // namespace velvane
