// Owners of what lives on the device. Each gives it back on every exit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>

#include "gpu/cuda_status.h"

namespace velvane::gpu {

/// Rows and columns, both positive.
struct Size {
  int h;
  int w;

  std::size_t npix() const { return static_cast<std::size_t>(h) * static_cast<std::size_t>(w); }
};

/// Whether rows follow each other directly or are padded as the device likes.
enum class Layout { Dense, Pitched };

/// A plane that kernels reach by pointer. It starts out holding anything.
template <class T>
class DeviceBuffer {
 public:
  DeviceBuffer(Size size, Layout layout) : size_(size), pitch_bytes_(row_bytes()) {
    if (size.npix() > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_alloc();
    void* memory = nullptr;
    check_cuda_status(layout == Layout::Dense ? cudaMalloc(&memory, size.npix() * sizeof(T))
                                              : cudaMallocPitch(&memory, &pitch_bytes_, row_bytes(), size.h));
    memory_.reset(memory);
  }

  T* data() const { return static_cast<T*>(memory_.get()); }
  Size size() const { return size_; }
  /// From one row to the next, in elements.
  int pitch() const { return static_cast<int>(pitch_bytes_ / sizeof(T)); }

  /// The other side of both copies is a dense plane of the same size.
  void copy_from(const void* dense, cudaMemcpyKind kind) {
    check_cuda_status(cudaMemcpy2D(data(), pitch_bytes_, dense, row_bytes(), row_bytes(), size_.h, kind));
  }
  /// Returns when the copy is complete, which the runtime promises by itself only for one to the host.
  void copy_to(void* dense, cudaMemcpyKind kind) const {
    check_cuda_status(cudaMemcpy2D(dense, row_bytes(), data(), pitch_bytes_, row_bytes(), size_.h, kind));
    if (kind == cudaMemcpyDeviceToDevice) check_cuda_status(cudaDeviceSynchronize());
  }

  void release() { memory_.reset(); }

 private:
  std::size_t row_bytes() const { return size_.w * sizeof(T); }

  Size size_;
  std::size_t pitch_bytes_;
  std::unique_ptr<void, cudaError_t (*)(void*)> memory_{nullptr, cudaFree};
};

/// Pitched; `x`, `y` and `z` count as red, green and blue, and `w` is alpha.
using PixelBuffer = DeviceBuffer<uchar4>;
/// Dense.
using ByteBuffer = DeviceBuffer<std::uint8_t>;
/// Pitched.
using FloatBuffer = DeviceBuffer<float>;

/// A plane of bytes that kernels read through a texture.
class DeviceArray {
 public:
  /// A copy of `bytes`.
  explicit DeviceArray(const ByteBuffer& bytes);

  cudaArray* get() const { return array_.get(); }
  void copy_from(const ByteBuffer& bytes);
  void release() { array_.reset(); }

 private:
  std::unique_ptr<cudaArray, cudaError_t (*)(cudaArray*)> array_{nullptr, cudaFreeArray};
};

/// Sets a `__constant__` variable.
template <class T>
void write_constant(T& symbol, T value) {
  check_cuda_status(cudaMemcpyToSymbol(static_cast<const void*>(&symbol), &value, sizeof value));
}

/// While it lives, kernels read `array` through the `__constant__` variable `symbol`: unfiltered, by column
/// and row, with the nearest edge element for any position outside.
class TextureBinding {
 public:
  TextureBinding(cudaTextureObject_t& symbol, const DeviceArray& array);
  TextureBinding(const TextureBinding&) = delete;
  TextureBinding& operator=(const TextureBinding&) = delete;
  ~TextureBinding();

 private:
  explicit TextureBinding(const DeviceArray& array);

  cudaTextureObject_t texture_ = 0;
};

}  // namespace velvane::gpu
