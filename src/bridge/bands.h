// The band runner: how a plane is cut into bands of rows and handed to the host's workers.
#pragma once

#include <cstdint>
#include <functional>

#include "bridge/current_host.h"
#include "bridge/range.h"

namespace velvane {

/// Into how many bands work is cut. The default is one band, run on the calling thread; so is any choice
/// made inside a band, since a host need not be able to run a job from within a job.
class Bands {
 public:
  Bands() = default;
  /// One band for each of the host's pieces, even if some get no rows.
  static Bands every_piece();
  /// As many of the host's pieces as leave every band more than twice `margin` rows.
  static Bands with_margin(Index height, Index margin);

  std::int32_t count() const { return count_; }

  /// Runs `fn` for every band of `job`, a record with the fields `height` and `rows_per_band`.
  template <class Job>
  void run(Plugin::BandJobFn fn, Job job) const {
    job.rows_per_band = job.height / count_;
    dispatch(fn, &job);
  }

  /// Calls `work(rows)` for every band of a plane of `height` rows.
  void for_each(std::int32_t height, const std::function<void(Range rows)>& work) const;

 private:
  explicit Bands(std::int32_t count) : count_(count) {}
  void dispatch(Plugin::BandJobFn fn, void* job) const;

  std::int32_t count_ = 1;
};

/// One band while it runs: installs the host on its thread and knows its rows.
class Band {
 public:
  Band(Plugin::Host* host, std::int32_t index, std::int32_t count, Index height, Index rows_per_band);
  Band(const Band&) = delete;
  Band& operator=(const Band&) = delete;
  ~Band();

  /// The last band takes the remainder.
  Range rows() const { return rows_; }

 private:
  HostSlotScope scope_;
  Range rows_;
};

/// Makes a `BandJobFn` of a worker that fills the given rows of its job's destination.
template <class Job, void (*Worker)(const Job&, Range rows)>
std::int32_t band_job(Plugin::Host* host, void* /*host_value*/, std::int32_t index, std::int32_t count,
                      void* record) {
  const auto& job = *static_cast<const Job*>(record);
  const Band band(host, index, count, job.height, job.rows_per_band);
  if (!band.rows().empty()) Worker(job, band.rows());
  return 0;
}

}  // namespace velvane
