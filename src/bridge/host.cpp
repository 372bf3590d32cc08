#include "bridge/host.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "bridge/errors.h"

void HostCallbacks::rethrow_error() {
  // Several workers may get here at once, and exactly one of them must end up owning the text.
  char* const taken = std::atomic_ref<char*>(error_text).exchange(nullptr);
  const std::unique_ptr<char, void (*)(void*)> text(taken, std::free);
  const char* message = text ? text.get() : "";
  switch (std::atomic_ref(error_code).load()) {
    case EntryError::OutOfMemory:
      throw std::bad_alloc();
    case EntryError::Interrupted:
      throw Plugin::Interrupted();
    case EntryError::StringThrown:
      throw std::string(message);
    case EntryError::EngineError:
      throw Nuvik::Exception(message);
    case EntryError::StdException:
    case EntryError::Unknown:
      throw std::runtime_error(message);
    default:
      return;
  }
}

namespace Plugin {
namespace {

/// Only the error code tells a handle from what a refusal returns.
Host::Handle checked_handle(HostCallbacks& host, std::size_t size) {
  const Host::Handle handle = host.allocate_handle(size);
  host.rethrow_error();
  return handle;
}

std::byte* lock_or_free(HostCallbacks& host, Host::Handle handle) try {
  void* block = host.lock_handle(handle);
  host.rethrow_error();
  if (block == nullptr) throw std::bad_alloc();
  return static_cast<std::byte*>(block);
} catch (...) {
  host.free_handle(handle);
  throw;
}

struct RunContext {
  Host* host;
  BandJobFn fn;
  void* job;
};

std::int32_t host_job_trampoline(void* /*first*/, std::int32_t piece, std::int32_t pieces, void* fourth,
                                 void* context) {
  const auto& run = *static_cast<const RunContext*>(context);
  try {
    return run.fn(run.host, &fourth, piece, pieces, run.job);
  } catch (const Interrupted&) {
    throw Nuvik::Interrupted();
  }
}

/// Whatever goes wrong in an abort check or a progress report counts as a request to stop.
template <class Call>
void stop_on_failure(HostCallbacks& host, Call call) {
  try {
    call();
    host.rethrow_error();
  } catch (...) {
    throw Interrupted();
  }
}

}  // namespace

template <class Request>
auto HostGPGPU::request_memory(Request request) {
  const std::scoped_lock lock(memory_mutex_);
  rethrow_refusal();
  try {
    return request();
  } catch (...) {
    refusal_ = std::current_exception();
    throw;
  }
}

void HostGPGPU::rethrow_refusal() const {
  if (refusal_) std::rethrow_exception(refusal_);
}

void* HostGPGPU::allocate(std::size_t size) {
  if (size > std::numeric_limits<std::size_t>::max() - kHandleHeaderBytes) throw std::bad_alloc();
  return request_memory([&] {
    const Handle handle = checked_handle(*host_, size + kHandleHeaderBytes);
    std::byte* block = lock_or_free(*host_, handle);
    std::memcpy(block, &handle, sizeof handle);
    return block + kHandleHeaderBytes;
  });
}

void HostGPGPU::release(void* memory) {
  if (memory == nullptr) return;
  Handle handle = nullptr;
  std::memcpy(&handle, static_cast<std::byte*>(memory) - kHandleHeaderBytes, sizeof handle);
  release_handle(handle);
}

Host::Handle HostGPGPU::allocate_handle(std::size_t size) {
  return request_memory([&] { return checked_handle(*host_, size); });
}

void HostGPGPU::release_handle(Handle handle) {
  const std::scoped_lock lock(memory_mutex_);
  host_->free_handle(handle);
}

void* HostGPGPU::lock_handle(Handle handle) {
  const std::scoped_lock lock(memory_mutex_);
  return host_->lock_handle(handle);
}

std::int32_t HostGPGPU::piece_count() {
  const std::int32_t count = host_->piece_count();
  host_->rethrow_error();
  return count;
}

void HostGPGPU::forward_value(void* value) {
  host_->forward_value(value);
  host_->rethrow_error();
}

void HostGPGPU::run_parallel(BandJobFn fn, void* job, std::int32_t count) try {
  RunContext context{this, fn, job};
  try {
    host_->run_job(host_job_trampoline, &context, count);
    host_->rethrow_error();
  } catch (...) {
    // A refusal counts as the host gave it, whatever the host has made of the piece that it ended.
    rethrow_refusal();
    throw;
  }
  rethrow_refusal();
} catch (const Nuvik::Interrupted&) {
  throw Interrupted();
}

void HostGPGPU::check_abort(Handle* handle) {
  stop_on_failure(*host_, [&] { host_->check_abort(or_default(handle)); });
}

void HostGPGPU::progress(Handle* handle, std::int32_t step, std::int32_t total) {
  stop_on_failure(*host_, [&] { host_->progress(or_default(handle), step, total); });
}

}  // namespace Plugin
