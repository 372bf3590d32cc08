// What both modules of kernels have in common.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "gpu/cuda_status.h"

namespace velvane::gpu {

struct Position {
  int x;
  int y;

  /// `pitch` counts elements.
  template <class T>
  __device__ T& in(T* plane, int pitch) const {
    return plane[static_cast<std::ptrdiff_t>(y) * pitch + x];
  }

  __device__ std::uint8_t in(cudaTextureObject_t texture) const {
    return tex2D<std::uint8_t>(texture, static_cast<float>(x), static_cast<float>(y));
  }
};

/// The low 8 bits of the whole part; 0 for what is negative or not a number.
__device__ inline std::uint8_t to_byte(float value) {
  return static_cast<std::uint8_t>(__float2uint_rz(value));
}

constexpr int divide_rounding_up(int count, int divisor) {
  return count / divisor + (count % divisor != 0 ? 1 : 0);
}

/// Runs a kernel to its end. The arguments have exactly its parameters' types, and so pick the overload.
template <class... Arguments>
void launch(std::type_identity_t<void (*)(Arguments...)> kernel, dim3 grid, dim3 block,
            Arguments... arguments) {
  void* addresses[] = {&arguments...};
  check_cuda_status(cudaLaunchKernel(kernel, grid, block, addresses));
  check_cuda_status(cudaDeviceSynchronize());
}

}  // namespace velvane::gpu
