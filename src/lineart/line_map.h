#pragma once

#include "image/image.h"

namespace velvane {

/// A grey map of the dark strokes narrower than the window: 0 is full ink and 255 none. A pixel is judged
/// against the paper around it, so the lighting does not matter. `diagonal` 1 also looks at the image turned
/// by 45°.
Image extract_line_map(std::int32_t radius, const Image& source, std::int32_t diagonal);

}  // namespace velvane
