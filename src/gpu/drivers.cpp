#include "gpu/drivers.h"

#include "bridge/boundary.h"
#include "bridge/current_host.h"
#include "bridge/errors.h"
#include "gpu/local_kernels.h"
#include "gpu/pipelines.h"
#include "gpu/traveling_kernels.h"

namespace velvane::gpu {
namespace {

constexpr std::int32_t kProgressSteps = 2;

void check_radii(const GpuBlurSpec& blur) {
  for (const std::int32_t radius : {blur.select_radius, blur.radius, blur.radius2}) {
    if (radius < 0) throw Nuvik::Exception("A blur radius is negative.");
    if (radius > kLargestRadius) {
      throw Nuvik::Exception("A blur radius exceeds 40, the most a card can take.");
    }
  }
}

/// What both drivers do around their `work`, which gets the uploaded image and the class of the device.
template <class Work>
void run_on_device(const GpuJob& job, bool pixels_on_device, Plugin::Host* host, const Work& work) {
  if (checked_pixel_count(job.width, job.height) == 0) return;
  if (job.pixels == nullptr) throw Nuvik::Exception("The image's pixels are missing.");
  if (job.blur != nullptr) check_radii(*job.blur);
  const DeviceClass device_class = choose_device();

  const HostSlotScope scope(host);
  PixelBuffer image({job.height, job.width}, Layout::Pitched);
  image.copy_from(job.pixels, pixels_on_device ? cudaMemcpyDeviceToDevice : cudaMemcpyHostToDevice);
  try {
    work(image, device_class);
  } catch (const Plugin::Interrupted&) {
    // The host knows that it asked to stop.
  }
}

}  // namespace

void render_on_gpu(const float* values, const GpuJob& job, bool pixels_on_device, Plugin::Host* host) {
  run_on_device(job, pixels_on_device, host, [&](PixelBuffer& image, DeviceClass device_class) {
    host_checkpoint(0, kProgressSteps);
    run_render_pipeline({values[0], values[1]}, job, image, device_class);
    host_checkpoint(1, kProgressSteps);
    image.copy_to(job.pixels, pixels_on_device ? cudaMemcpyDeviceToDevice : cudaMemcpyDeviceToHost);
  });
}

DetailRange analyse_on_gpu(const GpuJob& job, bool pixels_on_device, Plugin::Host* host) {
  DetailRange range;
  run_on_device(job, pixels_on_device, host, [&](PixelBuffer& image, DeviceClass device_class) {
    PixelBuffer fixed(image.size(), Layout::Pitched);
    launch_byte_order_fix(image, fixed);
    image.release();
    host_checkpoint(0, kProgressSteps);
    range = run_analysis_pipeline(job, fixed, device_class);
    host_checkpoint(1, kProgressSteps);
  });
  return range;
}

}  // namespace velvane::gpu
