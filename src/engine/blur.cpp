#include "engine/blur.h"

#include "engine/detail_blur.h"
#include "styles/sigma.h"

namespace velvane {
namespace {

BlurParams params_of(const BlurSpec& spec) { return {spec.blurring, spec.radius, spec.radius2}; }

Image run_rangeless_blur(const BlurSpec& spec, BlurVariant variant, const Image& image) {
  if (spec.method != kAnchoredSigmaBlur && spec.method != kSigmaBlur) return Image(image);
  const SigmaBlur blur{.anchored = spec.method == kAnchoredSigmaBlur,
                       .separable = spec.two_d != 1,
                       .on_each_channel = variant == BlurVariant::PerChannel};
  return blur(spec.select_radius, spec.select_threshold, image);
}

}  // namespace

Image run_blur(const BlurSpec& spec, BlurVariant variant, const DetailRange* ranges, const Image& image) {
  if (spec.method != kDetailBlur) return run_rangeless_blur(spec, variant, image);
  const auto smooth = variant == BlurVariant::Luma ? smooth_median_detail_luma : smooth_median_detail_rgb;
  return smooth(ranges, params_of(spec), image);
}

Image measure_blur(const BlurSpec& spec, BlurVariant variant, DetailRange* ranges, const Image& image) {
  if (spec.method != kDetailBlur) return run_rangeless_blur(spec, variant, image);
  const auto measure = variant == BlurVariant::Luma ? measure_detail_range_luma : measure_detail_range_rgb;
  return measure(ranges, params_of(spec), image);
}

void measure_blur_ranges(const BlurSpec& spec, BlurVariant variant, DetailRange* ranges, const Image& image) {
  if (spec.method != kDetailBlur) return;
  measure_detail_range_only(ranges, variant == BlurVariant::PerChannel, params_of(spec), image);
}

}  // namespace velvane
