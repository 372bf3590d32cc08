// A file to itself, because Thrust takes longer to compile than all our kernels together.
#include "gpu/reduction.h"

#include <thrust/execution_policy.h>
#include <thrust/extrema.h>
#include <thrust/system_error.h>

namespace velvane::gpu {
namespace {

float read_back(const float* on_device) {
  float value = 0;
  check_cuda_status(cudaMemcpy(&value, on_device, sizeof value, cudaMemcpyDeviceToHost));
  return value;
}

DetailRange extremes(const float* begin, const float* end) {
  // Thrust looks at the runtime's last error, and would take one left by an earlier command for its own.
  cudaGetLastError();
  try {
    return {read_back(thrust::min_element(thrust::device, begin, end)),
            read_back(thrust::max_element(thrust::device, begin, end))};
  } catch (const thrust::system_error& error) {
    check_cuda_status(static_cast<cudaError_t>(error.code().value()));
    throw;
  }
}

}  // namespace

DetailRange measure_range(const FloatBuffer& deviation) {
  // The padding between the rows must not take part.
  const DeviceBuffer<float> dense(deviation.size(), Layout::Dense);
  deviation.copy_to(dense.data(), cudaMemcpyDeviceToDevice);
  const auto [lo, hi] = extremes(dense.data(), dense.data() + dense.size().npix());
  return {lo, hi > kSmallestDetailRange ? hi : kSmallestDetailRange};
}

}  // namespace velvane::gpu
