#include "bridge/bands.h"

#include <algorithm>

namespace velvane {
namespace {

constinit thread_local int bands_running_on_this_thread = 0;

struct FunctionJob {
  const std::function<void(Range)>& work;
  std::int32_t height;
  std::int32_t rows_per_band = 0;
};

void call_work(const FunctionJob& job, Range rows) { job.work(rows); }

}  // namespace

Bands Bands::every_piece() { return Bands(bands_running_on_this_thread > 0 ? 1 : host_piece_count()); }

Bands Bands::with_margin(Index height, Index margin) {
  const Index fitting = height / (2 * std::max<Index>(margin, 0) + 1);
  return Bands(static_cast<std::int32_t>(std::clamp<Index>(fitting, 1, every_piece().count())));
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

Band::Band(Plugin::Host* host, std::int32_t index, std::int32_t count, Index height, Index rows_per_band)
    : scope_(host), rows_{index * rows_per_band, index == count - 1 ? height : (index + 1) * rows_per_band} {
  ++bands_running_on_this_thread;
}

Band::~Band() { --bands_running_on_this_thread; }

}  // namespace velvane
