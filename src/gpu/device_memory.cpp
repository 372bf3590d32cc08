#include "gpu/device_memory.h"

namespace velvane::gpu {

DeviceArray::DeviceArray(const ByteBuffer& bytes) {
  const cudaChannelFormatDesc format = cudaCreateChannelDesc(8, 0, 0, 0, cudaChannelFormatKindUnsigned);
  cudaArray* array = nullptr;
  check_cuda_status(cudaMallocArray(&array, &format, bytes.size().w, bytes.size().h));
  array_.reset(array);
  copy_from(bytes);
}

void DeviceArray::copy_from(const ByteBuffer& bytes) {
  const auto [h, w] = bytes.size();
  check_cuda_status(
      cudaMemcpy2DToArray(get(), 0, 0, bytes.data(), bytes.pitch(), w, h, cudaMemcpyDeviceToDevice));
}

TextureBinding::TextureBinding(const DeviceArray& array) {
  cudaResourceDesc resource{};
  resource.resType = cudaResourceTypeArray;
  resource.res.array.array = array.get();
  cudaTextureDesc reading{};
  reading.addressMode[0] = reading.addressMode[1] = cudaAddressModeClamp;
  reading.filterMode = cudaFilterModePoint;
  reading.readMode = cudaReadModeElementType;
  reading.normalizedCoords = 0;
  check_cuda_status(cudaCreateTextureObject(&texture_, &resource, &reading, nullptr));
}

// Delegating makes the destructor run should the write fail.
TextureBinding::TextureBinding(cudaTextureObject_t& symbol, const DeviceArray& array)
    : TextureBinding(array) {
  write_constant(symbol, texture_);
}

TextureBinding::~TextureBinding() { cudaDestroyTextureObject(texture_); }

}  // namespace velvane::gpu
