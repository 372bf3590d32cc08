#include "gpu/devices.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "bridge/errors.h"
#include "gpu/cuda_status.h"

namespace velvane::gpu {
namespace {

/// The `major` by which the runtime marks a device that does not exist.
constexpr int kAbsentDevice = 9999;

/// In tenths. The kernels need 1.2, but a build has code only for the devices that its toolkit supports.
int least_capability() { return std::max(12, VELVANE_OLDEST_CAPABILITY); }

std::string capability_text(int tenths) {
  return "compute capability " + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

struct Capability {
  int major;
  int minor;

  int in_tenths() const { return major * 10 + std::min(minor, 9); }

  DeviceClass device_class() const {
    if (in_tenths() < least_capability()) return DeviceClass::None;
    return major >= 2 ? DeviceClass::Capability20 : DeviceClass::Capability12;
  }
};

/// By device number. A device that does not answer has capability 0.0.
std::vector<Capability> list_devices() {
  int count = 0;
  if (cudaGetDeviceCount(&count) != cudaSuccess) return {};
  std::vector<Capability> devices;
  for (int device = 0; device < count; ++device) {
    cudaDeviceProp properties{};
    cudaGetDeviceProperties(&properties, device);
    devices.push_back({properties.major, properties.minor});
  }
  return devices;
}

/// In tenths; empty when there is no device.
std::optional<int> best_capability() {
  std::optional<int> best;
  for (const Capability& device : list_devices()) {
    if (device.major != kAbsentDevice) best = std::max(best.value_or(0), device.in_tenths());
  }
  return best;
}

bool is_driver_current() {
  int driver = 0;
  int runtime = 0;
  cudaDriverGetVersion(&driver);
  cudaRuntimeGetVersion(&runtime);
  return driver >= runtime;
}

const char* describe_missing_device(std::int32_t info) {
  switch (info) {
    case 0:
      return "No NVIDIA card available.";
    case 1:
      return "NVIDIA card is unsupported or driver is out of date.";
    case 2:
      return "Missing driver.";
    default:
      return "No supported card available.";
  }
}

}  // namespace

bool query_cuda_support(std::int32_t threshold) {
  const std::optional<int> best = best_capability();
  return best && *best >= std::max(threshold, least_capability()) && is_driver_current();
}

std::string describe_cuda_support(std::int32_t info) {
  const std::optional<int> best = best_capability();
  if (best && !is_driver_current()) return "Obsolete driver detected.";
  if (best.value_or(0) == 0) return describe_missing_device(info);
  return "Enabled: " + capability_text(*best) + ".";
}

// The runtime sets up its context at the first call that needs one.
void warm_up_cuda_context() { cudaFree(nullptr); }

void reset_cuda_device() { cudaDeviceReset(); }

DeviceClass choose_device() {
  const std::vector<Capability> devices = list_devices();
  const auto best = std::ranges::max_element(devices, {}, &Capability::device_class);
  if (best == devices.end() || best->device_class() == DeviceClass::None) {
    throw Nuvik::Exception("There is no CUDA device of " + capability_text(least_capability()) +
                           " or higher.");
  }
  if (best != devices.begin()) check_cuda_status(cudaSetDevice(static_cast<int>(best - devices.begin())));
  return best->device_class();
}

}  // namespace velvane::gpu
