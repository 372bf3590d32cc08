#include "gpu/pipelines.h"

#include "gpu/local_kernels.h"
#include "gpu/traveling_kernels.h"

namespace velvane::gpu {
namespace {

constexpr int kBoxIterations = 2;
constexpr int kGaussianIterations = 3;
/// Of the box pass that evens out the steps which the binned median leaves.
constexpr int kLeastEveningThreshold = 20;

ByteBuffer plane_to_smooth(const GpuJob& job, const PixelBuffer& image) {
  ByteBuffer plane(image.size(), Layout::Dense);
  if (job.grey == 1) {
    launch_extract_red(image, plane);
  } else {
    launch_luma(image, plane);
  }
  return plane;
}

/// All three start as the plane to smooth.
struct Planes {
  ByteBuffer scratch;
  const DeviceArray luma{scratch};
  DeviceArray smooth{scratch};
};

struct Detail {
  FloatBuffer deviation;
  DetailRange range;
};

/// Leaves the median over `radius` in `planes.smooth`.
Detail measure_detail(Planes& planes, int radius, DetailRange given, DeviceClass device_class) {
  launch_median(planes.luma, planes.smooth, planes.scratch, radius, device_class);
  Detail detail{FloatBuffer(planes.scratch.size(), Layout::Pitched), given};
  if (given.hi > 0) {
    launch_adevimage(detail.deviation, planes.luma, planes.smooth, radius, device_class);
  } else {
    detail.range =
        launch_adevimage_with_range(detail.deviation, planes.luma, planes.smooth, radius, device_class);
  }
  return detail;
}

void blur_preserving_detail(Planes& planes, const GpuBlurSpec& blur, DetailRange given,
                            DeviceClass device_class) {
  const Detail detail = measure_detail(planes, blur.radius, given, device_class);
  auto& [scratch, luma, smooth] = planes;
  if (blur.radius2 != blur.radius) launch_median(luma, smooth, scratch, blur.radius2, device_class);
  launch_boxselect(smooth, scratch, blur.radius2 / 2, blur.radius / 2 + kLeastEveningThreshold, 1,
                   device_class);
  launch_local_alpha(detail.deviation, luma, smooth, scratch, blur.blurring, detail.range);
}

void apply_blur(Planes& planes, const GpuBlurSpec& blur, DetailRange given, DeviceClass device_class) {
  if (blur.preserves_detail()) {
    blur_preserving_detail(planes, blur, given, device_class);
  } else if (blur.method == GpuBlurMethod::SelectiveBox) {
    launch_boxselect(planes.smooth, planes.scratch, blur.select_radius, blur.select_threshold, kBoxIterations,
                     device_class);
  } else if (blur.method == GpuBlurMethod::SelectiveGaussian) {
    launch_gaussselect(planes.luma, planes.smooth, planes.scratch, blur.select_radius, blur.select_threshold,
                       kGaussianIterations, device_class);
  }
}

}  // namespace

void run_render_pipeline(DetailRange given, const GpuJob& job, PixelBuffer& image, DeviceClass device_class) {
  if (job.blur == nullptr && job.grey != 1) return;
  Planes planes{plane_to_smooth(job, image)};
  if (job.blur != nullptr) apply_blur(planes, *job.blur, given, device_class);
  if (job.grey == 1) {
    launch_repeat_grey(image, planes.smooth);
  } else {
    launch_compose_luma(image, planes.luma, planes.smooth);
  }
}

DetailRange run_analysis_pipeline(const GpuJob& job, const PixelBuffer& image, DeviceClass device_class) {
  if (job.blur == nullptr || !job.blur->preserves_detail()) return {};
  Planes planes{plane_to_smooth(job, image)};
  return measure_detail(planes, job.blur->radius, {}, device_class).range;
}

}  // namespace velvane::gpu
