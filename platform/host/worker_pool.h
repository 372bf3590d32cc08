#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace velvane::host {

/// Threads that share out the pieces of one job at a time.
class WorkerPool {
 public:
  using Piece = std::function<void(std::int32_t index)>;

  /// The thread that calls `run` is one of the `threads`.
  explicit WorkerPool(int threads);

  /// Runs every piece, then rethrows the first exception that left one.
  void run(std::int32_t count, const Piece& piece);

 private:
  void serve(const std::stop_token& stop);
  void run_waiting_pieces(std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable_any work_arrived_;
  std::condition_variable work_finished_;
  const Piece* piece_ = nullptr;
  std::int32_t count_ = 0;
  std::int32_t started_ = 0;
  std::int32_t finished_ = 0;
  std::exception_ptr failure_;
  std::vector<std::jthread> threads_;  // Last, so that they are joined before the rest goes.
};

}  // namespace velvane::host
