#pragma once

#include <cuda_runtime.h>

#include <new>
#include <stdexcept>
#include <string>

namespace velvane::gpu {

/// Throws `std::bad_alloc` when the device is out of memory and `std::runtime_error` for any other failure.
inline void check_cuda_status(cudaError_t code) {
  if (code == cudaSuccess) return;
  if (code == cudaErrorMemoryAllocation) throw std::bad_alloc();
  throw std::runtime_error(std::string("CUDA error: ") + cudaGetErrorString(code));
}

}  // namespace velvane::gpu
