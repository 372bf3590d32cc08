#include "bridge/bands.h"

#include <algorithm>

namespace velvane {
namespace {

struct FunctionJob {
  const std::function<void(Range)>& work;
  std::int32_t height;
  std::int32_t rows_per_band = 0;
};

void call_work(const FunctionJob& job, Range rows) { job.work(rows); }

}  // namespace

Bands Bands::with_margin(Index height, Index margin) {
  const Index fitting = height / (2 * std::max<Index>(margin, 0) + 1);
  return Bands(static_cast<std::int32_t>(std::clamp<Index>(fitting, 1, host_piece_count())));
}

void Bands::for_each(std::int32_t height, const std::function<void(Range)>& work) const {
  run(band_job<FunctionJob, call_work>, FunctionJob{work, height});
}

void Bands::dispatch(Plugin::BandJobFn fn, void* job) const {
  if (count_ == 1) {
    fn(current_host(), nullptr, 0, 1, job);
  } else {
    current_host()->run_parallel(fn, job, count_);
  }
}

Range band_rows(std::int32_t index, std::int32_t count, Index height, Index rows_per_band) {
  const Index first = index * rows_per_band;
  return {first, index == count - 1 ? height : first + rows_per_band};
}

}  // namespace velvane
