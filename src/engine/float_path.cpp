// The orchestrators for float images. Each channel is blurred by itself, with a range of its own.
#include <algorithm>

#include "engine/command.h"
#include "engine/detail_blur.h"
#include "engine/orchestrators.h"
#include "image/plane_arithmetic.h"

namespace velvane {
namespace {

/// One channel on the blur's scale of 0 to 255. They are made one at a time, to keep the memory in use low.
FloatImage float_image_from_source(const FloatImage& source, int k) {
  return FloatImage(scale_const_f32(source.plane(k), kFullScale));
}

FloatPlane render_channel(const FloatImage& source, int k, DetailRange given, const BlurParams* params) {
  FloatImage channel = float_image_from_source(source, k);
  if (params != nullptr) channel = smooth_median_detail_float(given, *params, channel);
  divide_by_const_f32.into(channel.plane(0), channel.plane(0), kFullScale);
  return std::move(channel.plane(0));
}

}  // namespace

RenderedPlanes render_float(const float* values, const FloatPathSettings& settings, Plugin::Host* host) {
  if (!has_pixels(settings)) return {.height = settings.height, .width = settings.width};
  return run_until_stopped(host, [&] {
    host_checkpoint(0);
    const FloatImage source = image_from_source(settings);
    const auto given = from_values<DetailRanges>(values);
    host_checkpoint(1);
    FloatImage output = FloatImage::from_channels(
        source.is_colour(), [&](int k) { return render_channel(source, k, given[k], settings.params); });
    host_checkpoint(2);
    return hand_over(std::move(output));
  });
}

DetailRanges analyse_float(const FloatPathSettings& settings, Plugin::Host* host) {
  if (!has_pixels(settings)) return {};
  return run_until_stopped(host, [&] {
    host_check_abort();
    const FloatImage source = image_from_source(settings);
    host_check_abort();
    DetailRanges ranges;
    for (int k = 0; k < source.bands() && settings.params != nullptr; ++k) {
      measure_detail_range_float(&ranges[k], *settings.params, float_image_from_source(source, k));
    }
    host_check_abort();
    return ranges;
  });
}

std::int32_t required_border_float(const FloatPathSettings& settings) {
  const BlurParams* params = settings.params;
  return params != nullptr && params->blurring > 0 ? std::max(params->radius, params->radius2) : 0;
}

}  // namespace velvane
