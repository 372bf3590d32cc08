#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "cuda/machine.h"
#include "cuda/runtime.h"

struct cudaArray {  // NOLINT(readability-identifier-naming)
  std::size_t width;
  std::size_t height;
  std::vector<std::byte> bytes;
};

namespace velvane::emulator {

// The linker marks both ends of the section that `__constant__` names.
[[gnu::weak]] extern std::byte constants_begin[] asm("__start_velvane_constant");
[[gnu::weak]] extern std::byte constants_end[] asm("__stop_velvane_constant");

namespace {

constexpr std::size_t kLargestAllocation = std::size_t{1} << 30;
constexpr std::size_t kPitchAlignment = 256;
constexpr std::size_t kWidestArray = 65536;
constexpr std::size_t kTallestArray = 32768;
constexpr cudaChannelFormatDesc kByteFormat{8, 0, 0, 0, cudaChannelFormatKindUnsigned};
constexpr cudaTextureDesc kPlainReading{
    {cudaAddressModeClamp, cudaAddressModeClamp}, cudaFilterModePoint, cudaReadModeElementType, 0};

std::map<const void*, std::vector<std::byte>> buffers;
std::map<const cudaArray*, std::unique_ptr<cudaArray>> arrays;
std::map<cudaTextureObject_t, const cudaArray*> textures;
cudaTextureObject_t textures_issued = 0;

std::vector<std::byte> fresh_memory(std::size_t row_bytes, std::size_t rows) {
  current_device();
  require(row_bytes > 0 && rows > 0);
  require(row_bytes <= kLargestAllocation / rows, cudaErrorMemoryAllocation);
  std::vector<std::byte> memory(row_bytes * rows);
  fill_with_junk(memory);
  return memory;
}

void* allocate_buffer(std::size_t row_bytes, std::size_t rows) {
  std::vector<std::byte> memory = fresh_memory(row_bytes, rows);
  void* address = memory.data();
  buffers.emplace(address, std::move(memory));
  return address;
}

/// How much of `region` lies at and after `address`; 0 for an address outside it.
std::size_t room_at(const void* address, std::span<const std::byte> region) {
  const auto offset =
      reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(region.data());
  return offset < region.size() ? region.size() - offset : 0;
}

std::size_t device_room_at(const void* address) {
  const auto after = buffers.upper_bound(address);
  return after != buffers.begin() ? room_at(address, std::prev(after)->second) : 0;
}

/// The rectangle that a copy moves.
struct Rows {
  std::size_t bytes;
  std::size_t count;

  void check_side(const void* memory, std::size_t pitch, bool on_device) const {
    require(memory != nullptr && count > 0 && pitch >= bytes);
    const std::size_t room = device_room_at(memory);
    require((room > 0) == on_device, cudaErrorInvalidMemcpyDirection);
    require(!on_device || std::uint64_t{pitch} * (count - 1) + bytes <= room);
  }

  void copy(void* to, std::size_t to_pitch, const void* from, std::size_t from_pitch) const {
    for (std::size_t y = 0; y < count; ++y) {
      std::memcpy(static_cast<std::byte*>(to) + y * to_pitch,
                  static_cast<const std::byte*>(from) + y * from_pitch, bytes);
    }
  }
};

std::size_t clamped_index(float coordinate, std::size_t extent) {
  return static_cast<std::size_t>(std::clamp(coordinate, 0.0F, static_cast<float>(extent - 1)));
}

}  // namespace

std::size_t live_allocations() { return buffers.size() + arrays.size() + textures.size(); }

void free_everything() {
  buffers.clear();
  arrays.clear();
  textures.clear();
}

bool is_on_device(const void* memory) { return device_room_at(memory) > 0; }

unsigned char read_texture(cudaTextureObject_t texture, float x, float y) {
  const auto found = textures.find(texture);
  if (found == textures.end() || !arrays.contains(found->second)) {
    report_kernel_fault(cudaErrorIllegalAddress);
    return 0;
  }
  const auto& [width, height, bytes] = *found->second;
  return static_cast<unsigned char>(bytes[clamped_index(y, height) * width + clamped_index(x, width)]);
}

}  // namespace velvane::emulator

using namespace velvane::emulator;

cudaError_t cudaMalloc(void** memory, std::size_t bytes) {
  return run_call([&] { *memory = allocate_buffer(bytes, 1); });
}

cudaError_t cudaMallocPitch(void** memory, std::size_t* pitch, std::size_t row_bytes, std::size_t rows) {
  return run_call([&] {
    require(row_bytes <= kLargestAllocation, cudaErrorMemoryAllocation);
    // Always wider than the row, so that mistaking one for the other shows at every size.
    *pitch = (row_bytes / kPitchAlignment + 1) * kPitchAlignment;
    *memory = allocate_buffer(*pitch, rows);
  });
}

cudaError_t cudaFree(void* memory) { return finish_freeing(memory == nullptr || buffers.erase(memory) > 0); }

cudaError_t cudaMemcpy(void* to, const void* from, std::size_t bytes, cudaMemcpyKind kind) {
  return cudaMemcpy2D(to, bytes, from, bytes, bytes, 1, kind);
}

cudaError_t cudaMemcpy2D(void* to, std::size_t to_pitch, const void* from, std::size_t from_pitch,
                         std::size_t row_bytes, std::size_t rows, cudaMemcpyKind kind) {
  return run_copy(kind, [&] {
    const Rows area{row_bytes, rows};
    area.check_side(to, to_pitch, kind != cudaMemcpyDeviceToHost);
    area.check_side(from, from_pitch, kind != cudaMemcpyHostToDevice);
    area.copy(to, to_pitch, from, from_pitch);
  });
}

cudaError_t cudaMemcpyToSymbol(const void* symbol, const void* from, std::size_t bytes) {
  return run_call([&] {
    require(bytes <= room_at(symbol, {+constants_begin, +constants_end}), cudaErrorInvalidSymbol);
    Rows{bytes, 1}.check_side(from, bytes, false);
    std::memcpy(const_cast<void*>(symbol), from, bytes);
  });
}

cudaError_t cudaMallocArray(cudaArray** array, const cudaChannelFormatDesc* format, std::size_t width,
                            std::size_t height) {
  return run_call([&] {
    require(*format == kByteFormat && width <= kWidestArray && height <= kTallestArray);
    auto fresh = std::make_unique<cudaArray>(cudaArray{width, height, fresh_memory(width, height)});
    *array = fresh.get();
    arrays.emplace(*array, std::move(fresh));
  });
}

cudaError_t cudaFreeArray(cudaArray* array) { return finish_freeing(arrays.erase(array) > 0); }

cudaError_t cudaMemcpy2DToArray(cudaArray* to, std::size_t x, std::size_t y, const void* from,
                                std::size_t from_pitch, std::size_t row_bytes, std::size_t rows,
                                cudaMemcpyKind kind) {
  return run_copy(kind, [&] {
    require(arrays.contains(to) && x + row_bytes <= to->width && y + rows <= to->height);
    require(kind != cudaMemcpyDeviceToHost, cudaErrorInvalidMemcpyDirection);
    const Rows area{row_bytes, rows};
    area.check_side(from, from_pitch, kind == cudaMemcpyDeviceToDevice);
    area.copy(&to->bytes[y * to->width + x], to->width, from, from_pitch);
  });
}

cudaError_t cudaCreateTextureObject(cudaTextureObject_t* texture, const cudaResourceDesc* resource,
                                    const cudaTextureDesc* reading, std::nullptr_t /*view*/) {
  return run_call([&] {
    require(arrays.contains(resource->res.array.array) && *reading == kPlainReading);
    *texture = ++textures_issued;
    textures.emplace(*texture, resource->res.array.array);
  });
}

cudaError_t cudaDestroyTextureObject(cudaTextureObject_t texture) {
  return finish_freeing(textures.erase(texture) > 0);
}
