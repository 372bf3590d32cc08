// What the library knows about the cards of the machine.
#pragma once

#include <cstdint>
#include <string>

namespace velvane::gpu {

/// Decides how many columns a block of the window filters takes.
enum class DeviceClass : std::int32_t {
  None = 0,          ///< Too old for the kernels, or for this build of them.
  Capability12 = 1,  ///< Compute capability 1.2 or higher, below 2.0.
  Capability20 = 2,  ///< 2.0 or higher.
};

/// Whether a device that this build has code for reaches `threshold` (13 for capability 1.3), under a driver
/// as new as the runtime.
bool query_cuda_support(std::int32_t threshold);

/// Names the best device, however weak. Without one, the host's code in `info` chooses the text.
std::string describe_cuda_support(std::int32_t info);

void warm_up_cuda_context();
void reset_cuda_device();

/// Selects the first device of the best class. Device 0 is taken to be selected already. Throws
/// `Nuvik::Exception` rather than return `None`.
DeviceClass choose_device();

}  // namespace velvane::gpu
