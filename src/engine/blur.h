// Runs whichever blur a `BlurSpec` asks for. `ranges` are one for the luma variant and three for the other,
// and matter to the detail-preserving blur alone.
#pragma once

#include "bridge/detail_range.h"
#include "engine/selection.h"
#include "image/image.h"

namespace velvane {

Image run_blur(const BlurSpec& spec, BlurVariant variant, const DetailRange* ranges, const Image& image);
/// Measures the ranges on the way.
Image measure_blur(const BlurSpec& spec, BlurVariant variant, DetailRange* ranges, const Image& image);
/// Does nothing for a blur that has no ranges.
void measure_blur_ranges(const BlurSpec& spec, BlurVariant variant, DetailRange* ranges, const Image& image);

}  // namespace velvane
