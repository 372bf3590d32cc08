#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <type_traits>

#include "bridge/current_host.h"

namespace velvane {

/// Faulting a fresh plane in one small page at a time can take longer than filtering it, so the system is
/// advised to back a large block with huge pages. The block's contents are undefined afterwards.
void prepare_for_writing(std::span<std::byte> block);

/// Owns `length` uninitialised elements of the current host's memory; none are taken for length 0.
/// It must be destroyed on a thread that has that host.
template <class T>
class HostMemoryBlock {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  HostMemoryBlock() = default;
  explicit HostMemoryBlock(std::size_t length) {
    if (length > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_alloc();
    if (length == 0) return;
    data_.reset(static_cast<T*>(host_allocate(length * sizeof(T))));
    prepare_for_writing(std::as_writable_bytes(std::span(data(), length)));
  }
  HostMemoryBlock(std::size_t length, T fill) : HostMemoryBlock(length) { std::fill_n(data(), length, fill); }

  T* data() const { return data_.get(); }
  T& operator[](std::ptrdiff_t index) const { return data()[index]; }
  /// Leaves the storage to the host.
  [[nodiscard]] T* release() { return data_.release(); }

 private:
  struct GiveBack {
    void operator()(T* data) const { current_host()->release(data); }
  };
  std::unique_ptr<T, GiveBack> data_;
};

}  // namespace velvane
