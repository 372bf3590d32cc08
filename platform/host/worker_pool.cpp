#include "host/worker_pool.h"

#include <utility>

namespace velvane::host {

WorkerPool::WorkerPool(int threads) {
  for (int i = 1; i < threads; ++i) {
    threads_.emplace_back([this](const std::stop_token& stop) { serve(stop); });
  }
}

void WorkerPool::run(std::int32_t count, const Piece& piece) {
  std::unique_lock lock(mutex_);
  piece_ = &piece;
  count_ = count;
  started_ = finished_ = 0;
  work_arrived_.notify_all();
  run_waiting_pieces(lock);
  work_finished_.wait(lock, [this] { return finished_ >= count_; });
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void WorkerPool::serve(const std::stop_token& stop) {
  std::unique_lock lock(mutex_);
  while (work_arrived_.wait(lock, stop, [this] { return started_ < count_; })) run_waiting_pieces(lock);
}

void WorkerPool::run_waiting_pieces(std::unique_lock<std::mutex>& lock) {
  while (started_ < count_) {
    const std::int32_t index = started_++;
    std::exception_ptr failure;
    lock.unlock();
    try {
      (*piece_)(index);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    if (!failure_) failure_ = std::move(failure);
    if (++finished_ == count_) work_finished_.notify_one();
  }
}

}  // namespace velvane::host
