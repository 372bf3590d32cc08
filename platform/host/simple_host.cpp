#include "host/simple_host.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdio>
#include <cstring>
#include <utility>

namespace velvane::host {

HostCallbacks::Handle SimpleHost::allocate_handle(std::size_t size) {
  Block block{{std::malloc(size), std::free}, size};
  report(block.memory ? EntryError::None : EntryError::OutOfMemory);
  if (!block.memory) return nullptr;

  const std::scoped_lock lock(mutex_);
  const auto handle = std::bit_cast<Handle>(++handles_issued_);
  blocks_.emplace(handle, std::move(block));
  live_bytes_ += size;
  peak_bytes_ = std::max(peak_bytes_, live_bytes_);
  return handle;
}

void* SimpleHost::lock_handle(Handle handle) {
  const std::scoped_lock lock(mutex_);
  const auto found = blocks_.find(handle);
  return found != blocks_.end() ? found->second.memory.get() : nullptr;
}

void SimpleHost::free_handle(Handle handle) {
  const std::scoped_lock lock(mutex_);
  const auto entry = blocks_.extract(handle);
  if (entry.empty()) {
    std::fputs("free_handle: the handle is not alive\n", stderr);
    std::abort();
  }
  live_bytes_ -= entry.mapped().size;
}

void SimpleHost::run_job(Job job, void* context, std::int32_t count) {
  workers_.run(count, [&](std::int32_t piece) { job(nullptr, piece, count, nullptr, context); });
  report(EntryError::None);
}

std::int32_t SimpleHost::piece_count() {
  report(EntryError::None);
  return pieces_;
}

void SimpleHost::check_abort(Handle /*handle*/) { report(EntryError::None); }

void SimpleHost::progress(Handle /*handle*/, std::int32_t /*step*/, std::int32_t /*total*/) {
  report(EntryError::None);
}

void SimpleHost::free_planes(std::span<void*, 4> planes) {
  for (void*& plane : planes) {
    if (plane == nullptr) continue;
    Handle handle = nullptr;
    std::memcpy(&handle, static_cast<std::byte*>(plane) - kHandleHeaderBytes, sizeof handle);
    free_handle(handle);
    plane = nullptr;
  }
}

std::size_t SimpleHost::live_handles() const {
  const std::scoped_lock lock(mutex_);
  return blocks_.size();
}

std::size_t SimpleHost::peak_bytes() const {
  const std::scoped_lock lock(mutex_);
  return peak_bytes_;
}

void SimpleHost::report(EntryError code, const char* text) {
  if (text != nullptr) std::free(std::atomic_ref(error_text).exchange(strdup(text)));
  std::atomic_ref(error_code).store(code);
}

}  // namespace velvane::host
