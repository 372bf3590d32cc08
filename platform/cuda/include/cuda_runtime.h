// As much of the CUDA runtime and language as src/gpu uses, so that a C++ compiler can build the kernels and
// the processor can run them. It refuses more than a card would; cuda/machine.h is the tests' side of it.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <tuple>
#include <type_traits>
#include <vector>

// NOLINTBEGIN(bugprone-reserved-identifier, readability-identifier-naming): the names are not ours to choose.

enum cudaError_t : int {
  cudaSuccess = 0,
  cudaErrorInvalidValue,
  cudaErrorMemoryAllocation,
  cudaErrorInvalidConfiguration,
  cudaErrorInvalidMemcpyDirection,
  cudaErrorInvalidSymbol,
  cudaErrorInvalidDevice,
  cudaErrorNoDevice,
  cudaErrorIllegalAddress,
  cudaErrorLaunchFailure,
  cudaErrorUnknown,
};

const char* cudaGetErrorString(cudaError_t code);
cudaError_t cudaGetLastError();

// Devices

struct cudaDeviceProp {
  int major;
  int minor;
};

cudaError_t cudaGetDeviceCount(int* count);
cudaError_t cudaGetDeviceProperties(cudaDeviceProp* properties, int device);
cudaError_t cudaSetDevice(int device);
cudaError_t cudaDriverGetVersion(int* version);
cudaError_t cudaRuntimeGetVersion(int* version);
cudaError_t cudaDeviceReset();
/// Reports what went wrong in the kernels and the copies within the device since the last wait.
cudaError_t cudaDeviceSynchronize();

// Memory

enum cudaMemcpyKind { cudaMemcpyHostToDevice = 1, cudaMemcpyDeviceToHost, cudaMemcpyDeviceToDevice };

cudaError_t cudaMalloc(void** memory, std::size_t bytes);
cudaError_t cudaMallocPitch(void** memory, std::size_t* pitch, std::size_t row_bytes, std::size_t rows);
cudaError_t cudaFree(void* memory);
cudaError_t cudaMemcpy(void* to, const void* from, std::size_t bytes, cudaMemcpyKind kind);
cudaError_t cudaMemcpy2D(void* to, std::size_t to_pitch, const void* from, std::size_t from_pitch,
                         std::size_t row_bytes, std::size_t rows, cudaMemcpyKind kind);
cudaError_t cudaMemcpyToSymbol(const void* symbol, const void* from, std::size_t bytes);

// Arrays and textures: of unsigned bytes, read unfiltered and clamped. Any other choice is an error.

enum cudaChannelFormatKind { cudaChannelFormatKindSigned, cudaChannelFormatKindUnsigned };
enum cudaResourceType { cudaResourceTypeArray };
enum cudaTextureAddressMode { cudaAddressModeWrap, cudaAddressModeClamp };
enum cudaTextureFilterMode { cudaFilterModePoint, cudaFilterModeLinear };
enum cudaTextureReadMode { cudaReadModeElementType, cudaReadModeNormalizedFloat };

struct cudaArray;
using cudaTextureObject_t = unsigned long long;

struct cudaChannelFormatDesc {
  int x, y, z, w;
  cudaChannelFormatKind f;
  bool operator==(const cudaChannelFormatDesc&) const = default;
};

struct cudaResourceDesc {
  cudaResourceType resType;
  struct {
    struct {
      cudaArray* array;
    } array;
  } res;
};

struct cudaTextureDesc {
  cudaTextureAddressMode addressMode[2];
  cudaTextureFilterMode filterMode;
  cudaTextureReadMode readMode;
  int normalizedCoords;
  bool operator==(const cudaTextureDesc&) const = default;
};

inline cudaChannelFormatDesc cudaCreateChannelDesc(int x, int y, int z, int w, cudaChannelFormatKind kind) {
  return {x, y, z, w, kind};
}

cudaError_t cudaMallocArray(cudaArray** array, const cudaChannelFormatDesc* format, std::size_t width,
                            std::size_t height);
cudaError_t cudaFreeArray(cudaArray* array);
cudaError_t cudaMemcpy2DToArray(cudaArray* to, std::size_t x, std::size_t y, const void* from,
                                std::size_t from_pitch, std::size_t row_bytes, std::size_t rows,
                                cudaMemcpyKind kind);
cudaError_t cudaCreateTextureObject(cudaTextureObject_t* texture, const cudaResourceDesc* resource,
                                    const cudaTextureDesc* reading, std::nullptr_t view);
cudaError_t cudaDestroyTextureObject(cudaTextureObject_t texture);

// Kernels

#define __global__
#define __device__
// Sections of their own let the runtime tell constants from other memory and spoil shared memory before each
// block. GCC drops the section of a variable inside a template, so declare these outside one.
#define __constant__ __attribute__((section("velvane_constant")))
#define __shared__ static __attribute__((section("velvane_shared")))

struct alignas(4) uchar4 {
  unsigned char x, y, z, w;
};

struct dim3 {
  constexpr dim3(unsigned first = 1, unsigned second = 1, unsigned third = 1)
      : x(first), y(second), z(third) {}
  bool operator==(const dim3&) const = default;
  unsigned x, y, z;
};

extern dim3 threadIdx;
extern dim3 blockIdx;
extern dim3 blockDim;

/// The line tells one barrier from another.
void __syncthreads(int line = __builtin_LINE());

namespace velvane::emulator {

/// Runs `thread` once for every thread of the grid, unless one of `pointers` is not to device memory.
cudaError_t launch_kernel(dim3 grid, dim3 block, const std::vector<const void*>& pointers,
                          const std::function<void()>& thread);
unsigned char read_texture(cudaTextureObject_t texture, float x, float y);
int oldest_capability();

inline float fast_power(float base, float exponent) { return std::exp2(exponent * std::log2(base)); }

}  // namespace velvane::emulator

template <class... Parameters>
cudaError_t cudaLaunchKernel(void (*kernel)(Parameters...), dim3 grid, dim3 block, void** arguments) {
  std::tuple<Parameters...> values;
  std::vector<const void*> pointers;
  const auto take = [&]<class T>(T& value) {
    value = *static_cast<T*>(*arguments++);
    if constexpr (std::is_pointer_v<T>) pointers.push_back(value);
  };
  std::apply([&](auto&... value) { (take(value), ...); }, values);
  return velvane::emulator::launch_kernel(grid, block, pointers, [&] { std::apply(kernel, values); });
}

template <class T>
T tex2D(cudaTextureObject_t texture, float x, float y) {
  static_assert(std::is_same_v<T, unsigned char>);
  return velvane::emulator::read_texture(texture, x, y);
}

inline int min(int a, int b) { return a < b ? a : b; }
inline int max(int a, int b) { return a > b ? a : b; }

// On a card these two saturate, and give 0 for what is not a number.
inline unsigned __float2uint_rz(float value) {
  return static_cast<unsigned>(std::fmin(std::fmax(static_cast<double>(value), 0.0), 4294967295.0));
}
inline int __float2int_rz(float value) {
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::fmin(std::fmax(static_cast<double>(value), -2147483648.0), 2147483647.0));
}

// A constant in the build for cards; here a test sets it.
#define VELVANE_OLDEST_CAPABILITY velvane::emulator::oldest_capability()

// A macro, because the C library has declared this name already.
#define __powf velvane::emulator::fast_power

// NOLINTEND(bugprone-reserved-identifier, readability-identifier-naming)
