#include "support/test_host.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <numeric>
#include <random>

namespace velvane::test {
namespace {

struct ShuffledJob {
  HostCallbacks::Job job;
  void* context;
  std::vector<std::int32_t> order;
  std::atomic<int>& failed_pieces;

  static std::int32_t run(void* first, std::int32_t turn, std::int32_t count, void* fourth, void* self) {
    const auto& shuffled = *static_cast<ShuffledJob*>(self);
    try {
      return shuffled.job(first, shuffled.order[turn], count, fourth, shuffled.context);
    } catch (...) {
      ++shuffled.failed_pieces;
      throw;
    }
  }
};

}  // namespace

HostCallbacks::Handle TestHost::allocate_handle(std::size_t size) {
  const int number = allocations++;
  if (number == refuse_allocation) {
    report(refusal, refusal_text);
    return nullptr;
  }
  const Handle handle = SimpleHost::allocate_handle(size);
  // The junk differs from block to block, so that reading it cannot give the same picture twice.
  if (handle != nullptr) std::memset(lock_handle(handle), 0xA5 + 37 * (number % 256), size);
  return handle;
}

void TestHost::run_job(Job job, void* context, std::int32_t count) {
  jobs.push_back(count);
  if (!reports_piece_failures_as_codes) return run_shuffled(job, context, count);
  try {
    run_shuffled(job, context, count);
  } catch (const std::bad_alloc&) {
    report(EntryError::OutOfMemory);
  } catch (const Nuvik::Interrupted&) {
    report(EntryError::Interrupted);
  } catch (const std::exception& error) {
    report(EntryError::StdException, error.what());
  }
}

void TestHost::run_shuffled(Job job, void* context, std::int32_t count) {
  ShuffledJob shuffled{job, context, std::vector<std::int32_t>(count), failed_pieces};
  std::iota(shuffled.order.begin(), shuffled.order.end(), 0);
  std::shuffle(shuffled.order.begin(), shuffled.order.end(), std::minstd_rand(jobs.size()));
  SimpleHost::run_job(ShuffledJob::run, &shuffled, count);
}

void TestHost::check_abort(Handle /*handle*/) { pass_checkpoint('?'); }

void TestHost::progress(Handle /*handle*/, std::int32_t step, std::int32_t total) {
  progress_total = total;
  pass_checkpoint(static_cast<char>('0' + step));
}

void TestHost::pass_checkpoint(char mark) {
  trace += mark;
  report(checkpoints++ == stop_at_checkpoint ? EntryError::Interrupted : EntryError::None);
}

void TestHost::reset() {
  refuse_allocation = stop_at_checkpoint = kNever;
  allocations = failed_pieces = checkpoints = 0;
  trace.clear();
  jobs.clear();
}

}  // namespace velvane::test
