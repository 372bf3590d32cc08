#pragma once

#include "image/image.h"

namespace velvane {

/// Style 5: lets areas settle on their most frequent luma, then tidies and softens the steps between them.
Image smooth_mode_flatten(std::int32_t radius, float strength, std::int32_t passes, const Image& source);

}  // namespace velvane
