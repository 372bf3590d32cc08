#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <span>

#include "host/worker_pool.h"
#include "nuvik/velvane.h"

namespace velvane::host {

/// The least that a host needs: numbered handles over `malloc` and a pool of workers. It never asks to stop;
/// derive from it for that and to show progress.
class SimpleHost : public HostCallbacks {
 public:
  explicit SimpleHost(int threads) : SimpleHost(threads, threads) {}
  SimpleHost(int threads, std::int32_t pieces) : workers_(threads), pieces_(pieces) {}
  virtual ~SimpleHost() = default;

  Handle allocate_handle(std::size_t size) override;
  void* lock_handle(Handle handle) override;
  /// Aborts the program for a handle that is not alive.
  void free_handle(Handle handle) override;
  void run_job(Job job, void* context, std::int32_t count) override;
  std::int32_t piece_count() override;
  void check_abort(Handle handle) override;
  void progress(Handle handle, std::int32_t step, std::int32_t total) override;

  /// Frees the planes that a render handed over, and sets them to null.
  void free_planes(std::span<void*, 4> planes);

  std::size_t live_handles() const;
  std::size_t peak_bytes() const;

 protected:
  /// Stores the outcome of an operation; safe on any thread.
  void report(EntryError code, const char* text = nullptr);

 private:
  struct Block {
    std::unique_ptr<void, void (*)(void*)> memory;
    std::size_t size;
  };

  WorkerPool workers_;
  std::int32_t pieces_;
  mutable std::mutex mutex_;
  std::map<Handle, Block> blocks_;
  std::uintptr_t handles_issued_ = 0;
  std::size_t live_bytes_ = 0;
  std::size_t peak_bytes_ = 0;
};

}  // namespace velvane::host
