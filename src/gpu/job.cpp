#include "gpu/job.h"

#include <algorithm>

#include "bridge/boundary.h"

namespace velvane::gpu {

void GpuJob::set_blur_params(const BlurParams& params) {
  *this = {};
  blur_spec = {GpuBlurMethod::DetailPreserving, 0, 0, params.blurring, params.radius, params.radius2};
  if (is_blur_enabled(params)) blur = &blur_spec;
}

void GpuJob::set_source(const EntrySource& source) {
  pixels = source.device_pixels != nullptr ? source.device_pixels : source.host_pixels;
  grey = 0;
  height = source.height;
  width = source.width;
}

std::int32_t required_border_gpu(const GpuJob& job) {
  if (job.blur == nullptr) return 0;
  const GpuBlurSpec& blur = *job.blur;
  if (blur.preserves_detail()) return std::max(blur.radius, blur.radius2);
  return (blur.method == GpuBlurMethod::SelectiveGaussian ? 4 : 3) * (blur.select_radius + 1);
}

}  // namespace velvane::gpu
