#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>

#include "nuvik/velvane.h"

namespace Plugin {

class Host;

/// One piece of a parallel job. Neither `host_value` nor the result carries a meaning.
using BandJobFn = std::int32_t (*)(Host* host, void* host_value, std::int32_t piece_index,
                                   std::int32_t piece_count, void* job);

/// Everything the engine asks of the outside world. Failures are exceptions.
class Host {
 public:
  using Handle = HostCallbacks::Handle;

  Host() = default;
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;
  virtual ~Host() = default;

  virtual bool query_flag() { return true; }
  /// Never returns null.
  virtual void* allocate(std::size_t size) = 0;
  virtual void release(void* memory) = 0;
  virtual Handle allocate_handle(std::size_t size) = 0;
  virtual void release_handle(Handle handle) = 0;
  virtual void* lock_handle(Handle handle) = 0;
  virtual std::int32_t piece_count() = 0;
  virtual void forward_value(void* value) = 0;
  /// Returns once every piece has run.
  virtual void run_parallel(BandJobFn fn, void* job, std::int32_t count) = 0;
  /// These two either return or throw `Plugin::Interrupted`.
  virtual void check_abort(Handle* /*handle*/) {}
  virtual void progress(Handle* /*handle*/, std::int32_t /*step*/, std::int32_t /*total*/) {}
};

/// The `Host` of one command: forwards to the callbacks and turns the errors they report into exceptions.
///
/// All workers share the host's one error code, so they take turns at its memory operations, each with its
/// error check. After a refusal the host is asked for no more memory: it may have left the code standing, and
/// a good handle would then look like another refusal.
class HostGPGPU final : public Host {
 public:
  explicit HostGPGPU(HostCallbacks* host, Handle default_handle = nullptr)
      : host_(host), default_handle_(default_handle) {}

  bool query_flag() override { return false; }
  void* allocate(std::size_t size) override;
  void release(void* memory) override;
  Handle allocate_handle(std::size_t size) override;
  void release_handle(Handle handle) override;
  void* lock_handle(Handle handle) override;
  std::int32_t piece_count() override;
  void forward_value(void* value) override;
  void run_parallel(BandJobFn fn, void* job, std::int32_t count) override;
  void check_abort(Handle* handle) override;
  void progress(Handle* handle, std::int32_t step, std::int32_t total) override;

 private:
  Handle or_default(const Handle* handle) const { return handle != nullptr ? *handle : default_handle_; }
  /// Runs `request` in the calling thread's turn and remembers its failure, unless there has been one.
  template <class Request>
  auto request_memory(Request request);
  /// Call it in a turn, or while no worker runs.
  void rethrow_refusal() const;

  HostCallbacks* host_;
  Handle default_handle_;
  std::mutex memory_mutex_;
  std::exception_ptr refusal_;
};

}  // namespace Plugin
