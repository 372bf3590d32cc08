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

/// Gives a handle back unless it is released first.
auto guard_handle(Host& host, Host::Handle handle) {
  const auto give_back = [&host](Host::Handle owned) { host.release_handle(owned); };
  return std::unique_ptr<void, decltype(give_back)>(handle, give_back);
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

void* HostGPGPU::allocate(std::size_t size) {
  if (size > std::numeric_limits<std::size_t>::max() - kHandleHeaderBytes) throw std::bad_alloc();
  auto guard = guard_handle(*this, allocate_handle(size + kHandleHeaderBytes));
  auto* block = static_cast<std::byte*>(lock_handle(guard.get()));
  host_->rethrow_error();
  if (block == nullptr) throw std::bad_alloc();
  const Handle handle = guard.release();
  std::memcpy(block, &handle, sizeof handle);
  return block + kHandleHeaderBytes;
}

void HostGPGPU::release(void* memory) {
  if (memory == nullptr) return;
  Handle handle = nullptr;
  std::memcpy(&handle, static_cast<std::byte*>(memory) - kHandleHeaderBytes, sizeof handle);
  release_handle(handle);
}

Host::Handle HostGPGPU::allocate_handle(std::size_t size) {
  // All workers share one error code, so a good handle can arrive together with another worker's failure.
  auto guard = guard_handle(*this, host_->allocate_handle(size));
  host_->rethrow_error();
  return guard.release();
}

void HostGPGPU::release_handle(Handle handle) { host_->free_handle(handle); }

void* HostGPGPU::lock_handle(Handle handle) { return host_->lock_handle(handle); }

std::int32_t HostGPGPU::piece_count() {
  const std::int32_t count = host_->piece_count();
  host_->rethrow_error();
  return count;
}

void HostGPGPU::forward_value(void* value) {
  host_->forward_value(value);
  host_->rethrow_error();
}

void HostGPGPU::run_parallel(BandJobFn fn, void* job, std::int32_t count) {
  RunContext context{this, fn, job};
  try {
    host_->run_job(host_job_trampoline, &context, count);
    host_->rethrow_error();
  } catch (const Nuvik::Interrupted&) {
    throw Interrupted();
  }
}

void HostGPGPU::check_abort(Handle* handle) {
  stop_on_failure(*host_, [&] { host_->check_abort(or_default(handle)); });
}

void HostGPGPU::progress(Handle* handle, std::int32_t step, std::int32_t total) {
  stop_on_failure(*host_, [&] { host_->progress(or_default(handle), step, total); });
}

}  // namespace Plugin
