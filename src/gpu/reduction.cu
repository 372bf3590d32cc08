// A file to itself, because Thrust takes longer to compile than all our kernels together.
#include "gpu/reduction.h"

#include <thrust/execution_policy.h>
#include <thrust/functional.h>
#include <thrust/reduce.h>
#include <thrust/system_error.h>

#include <limits>

namespace velvane::gpu {
namespace {

/// Thrust's own allocator throws from a destructor when `cudaFree` fails, as it does once a card is lost.
struct ScratchAllocator {
  using value_type = char;

  char* allocate(std::size_t bytes) {
    void* memory = nullptr;
    check_cuda_status(cudaMalloc(&memory, bytes));
    return static_cast<char*>(memory);
  }
  void deallocate(char* memory, std::size_t /*bytes*/) noexcept { cudaFree(memory); }
};

/// By `reduce`, because `min_element` and `max_element` overlook a launch that fails.
DetailRange extremes(const float* begin, const float* end) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  ScratchAllocator scratch;
  // Thrust looks at the runtime's last error, and would take one left by an earlier command for its own.
  cudaGetLastError();
  try {
    return {thrust::reduce(thrust::device(scratch), begin, end, kInfinity, thrust::minimum<float>()),
            thrust::reduce(thrust::device(scratch), begin, end, -kInfinity, thrust::maximum<float>())};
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
