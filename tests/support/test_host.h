#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "host/simple_host.h"

namespace velvane::test {

/// As awkward as a host may be: fresh memory holds junk and pieces run in a shuffled order. It keeps a
/// record of what it is asked, and fails on demand.
class TestHost : public host::SimpleHost {
 public:
  static constexpr int kNever = -1;

  explicit TestHost(std::int32_t pieces = 1, int threads = 1) : SimpleHost(threads, pieces) {}

  Handle allocate_handle(std::size_t size) override;
  void run_job(Job job, void* context, std::int32_t count) override;
  void check_abort(Handle handle) override;
  void progress(Handle handle, std::int32_t step, std::int32_t total) override;

  /// Forgets the record and every planned failure.
  void reset();

  /// The allocation with this number, counted from 0, is refused with this code and text.
  int refuse_allocation = kNever;
  EntryError refusal = EntryError::OutOfMemory;
  const char* refusal_text = nullptr;
  /// The abort check or progress report with this number, counted together from 0, asks to stop.
  int stop_at_checkpoint = kNever;
  /// Whether an exception that leaves a piece comes back as an error code rather than as itself.
  bool reports_piece_failures_as_codes = false;

  std::atomic<int> allocations = 0;
  std::atomic<int> failed_pieces = 0;
  int checkpoints = 0;
  /// The checkpoints in order: a digit for a progress step, '?' for an abort check.
  std::string trace;
  std::int32_t progress_total = 0;
  /// The piece count of every job.
  std::vector<std::int32_t> jobs;

 private:
  void pass_checkpoint(char mark);
  void run_shuffled(Job job, void* context, std::int32_t count);
};

}  // namespace velvane::test
