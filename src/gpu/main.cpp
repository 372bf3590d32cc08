// The entry of the CUDA library.
#include <algorithm>

#include "bridge/boundary.h"
#include "bridge/host.h"
#include "gpu/devices.h"
#include "gpu/drivers.h"
#include "gpu/traveling_kernels.h"

namespace velvane::gpu {
namespace {

/// Compute capability 1.3.
constexpr std::int32_t kCapabilityOffered = 13;

bool is_available_for(const EntrySource* source, const BlurParams* params) {
  if (source != nullptr && source->float_path != 0) return false;
  if (params != nullptr && std::max(params->radius, params->radius2) > kLargestRadius) return false;
  return query_cuda_support(kCapabilityOffered);
}

std::int32_t required_border(const BlurParams& params) {
  GpuJob job;
  job.set_blur_params(params);
  return required_border_gpu(job);
}

/// The records of an analysis or a render, as the drivers want them.
struct ImageCommand {
  ImageCommand(const EntrySource& source, const BlurParams& params, HostCallbacks* callbacks)
      : host(callbacks), pixels_on_device(source.device_pixels != nullptr) {
    job.set_blur_params(params);
    job.set_source(source);
  }

  void analyse(float* values) {
    std::fill_n(values, kEntryValueCount, 0.0F);
    const DetailRange range = analyse_on_gpu(job, pixels_on_device, &host);
    values[0] = range.lo;
    values[1] = range.hi;
  }

  void render(const float* values) { render_on_gpu(values, job, pixels_on_device, &host); }

  Plugin::HostGPGPU host;
  GpuJob job;
  bool pixels_on_device;
};

}  // namespace
}  // namespace velvane::gpu

void Nuvik_Velvane_Entry(EntryCommand command, float* values, EntrySource* source, EntryResult* /*result*/,
                         const BlurParams* params, EntryStatus* status, HostCallbacks* host) {
  using namespace velvane::gpu;
  velvane::run_guarded(*status, [&] {
    switch (command) {
      case EntryCommand::QueryDevice:
        status->available = is_available_for(source, params) ? 1 : 0;
        break;
      case EntryCommand::DescribeDevice:
        status->set_status_text(describe_cuda_support(status->info).c_str());
        break;
      case EntryCommand::WarmUp:
        warm_up_cuda_context();
        break;
      case EntryCommand::ResetDevice:
        reset_cuda_device();
        break;
      case EntryCommand::Analyse:
        ImageCommand(*source, *params, host).analyse(values);
        break;
      case EntryCommand::RequiredBorder:
        status->info = required_border(*params);
        break;
      case EntryCommand::Render:
        ImageCommand(*source, *params, host).render(values);
        break;
    }
  });
}
