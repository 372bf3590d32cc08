#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>

#include "bridge/host_memory.h"
#include "bridge/range.h"

namespace velvane {

/// Zeroed working memory from the host that starts on a cache line, however the host aligns its own.
template <class T>
class Scratch {
 public:
  explicit Scratch(Index length) : block_(length * sizeof(T) + kAlignment) {
    void* start = block_.data();
    std::size_t space = kAlignment;
    data_ = static_cast<T*>(std::align(kAlignment, 0, start, space));
    std::uninitialized_value_construct_n(data_, length);
  }

  T* data() const { return data_; }
  T& operator[](Index index) const { return data_[index]; }

 private:
  static constexpr std::size_t kAlignment = std::max<std::size_t>(64, alignof(T));

  HostMemoryBlock<std::byte> block_;
  T* data_;
};

}  // namespace velvane
