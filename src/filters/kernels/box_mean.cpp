// The box mean: running sums down the columns, and differences of their prefix sums along each row.
#include <functional>
#include <limits>
#include <numeric>

#include "filters/column_sweep.h"
#include "filters/kernels/kernels.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "filters/kernels/box_mean.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace velvane::kernels::HWY_NAMESPACE {

/// `Sum` is unsigned: prefix sums may wrap, as long as the sum of one window fits.
template <class Sum>
class BoxMeanSweeper {
 public:
  static constexpr Index kStripWidth = 4096;

  BoxMeanSweeper(const BandJob& job, const Strip& strip)
      : job_(job),
        strip_(strip),
        columns_(strip.padded.size()),
        prefix_(strip.padded.size()),
        widths_(strip.outputs.size()) {
    const Square square(job);
    for (Index i = 0; i < strip.outputs.size(); ++i) widths_[i] = square.columns_at(strip.outputs.begin + i);
  }

  void add_row(Index y) { count_row(y, std::plus<Sum>()); }
  void remove_row(Index y) { count_row(y, std::minus<Sum>()); }

  void write_row(Index y) {
    std::partial_sum(columns_.data(), columns_.data() + strip_.padded.size(), prefix_.data());
    const Sum rows = Square(job_).rows_at(y);
    const Sum* before = prefix_.data();
    const Sum* through = before + 2 * strip_.reach + 1;
    const Sum* widths = widths_.data();
    Byte* out = &plane_of(job_, job_.dst)(y, strip_.outputs.begin);
    for (Index i = 0, n = strip_.outputs.size(); i < n; ++i) {
      out[i] = rounded_mean<Sum>(through[i] - before[i], rows * widths[i]);
    }
  }

 private:
  template <class Apply>
  void count_row(Index y, Apply apply) {
    const Byte* row = &plane_of(job_, job_.src)(y, strip_.columns.begin);
    Sum* sums = &columns_[strip_.columns.begin - strip_.padded.begin];
    for (Index i = 0, n = strip_.columns.size(); i < n; ++i) sums[i] = apply(sums[i], row[i]);
  }

  BandJob job_;
  Strip strip_;
  Scratch<Sum> columns_;
  Scratch<Sum> prefix_;
  Scratch<Sum> widths_;
};

HWY_FLATTEN void sweep_box_mean(const BandJob& job, Range rows) {
  if (Square(job).largest_count() <= std::numeric_limits<std::uint32_t>::max() / kWhite) {
    sweep_columns<BoxMeanSweeper<std::uint32_t>>(job, rows);
  } else {
    sweep_columns<BoxMeanSweeper<std::uint64_t>>(job, rows);
  }
}

}  // namespace velvane::kernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace velvane::kernels {

HWY_EXPORT(sweep_box_mean);
void box_mean_rows(const BandJob& job, Range rows) { HWY_DYNAMIC_DISPATCH(sweep_box_mean)(job, rows); }

}  // namespace velvane::kernels
#endif
