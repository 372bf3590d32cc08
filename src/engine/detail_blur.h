// The detail-preserving blur. A pixel keeps its own value where much detail surrounds it and takes the median
// over `radius2` where there is little. A `blurring` that is not positive gives a copy and measures nothing.
//
// The luma forms work on the Rec.709 luma and have one range; the rgb forms have one for each channel.
#pragma once

#include "bridge/detail_range.h"
#include "image/image.h"
#include "nuvik/velvane.h"

namespace velvane {

/// A given range whose `hi` is not positive is measured instead.
Image smooth_median_detail_luma(const DetailRange* given, const BlurParams& params, const Image& image);
Image smooth_median_detail_rgb(const DetailRange* given, const BlurParams& params, const Image& image);

/// The same, measuring the ranges and storing them.
Image measure_detail_range_luma(DetailRange* range, const BlurParams& params, const Image& image);
Image measure_detail_range_rgb(DetailRange* ranges, const BlurParams& params, const Image& image);

/// Stores the same ranges and asks the host the same questions, but saves the work of smoothing.
void measure_detail_range_only(DetailRange* ranges, bool per_channel, const BlurParams& params,
                               const Image& image);

/// On samples from 0 to 255. Detail is measured on them rounded to bytes; the rest keeps their precision.
FloatImage smooth_median_detail_float(DetailRange given, const BlurParams& params, const FloatImage& image);
void measure_detail_range_float(DetailRange* range, const BlurParams& params, const FloatImage& image);

}  // namespace velvane
