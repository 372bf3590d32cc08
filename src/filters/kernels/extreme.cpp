// The largest or smallest value of a square: down the columns row by row, then along the row over spans that
// double until two of them cover the window.
#include <utility>

#include "filters/kernels/kernels.h"
#include "filters/scratch.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "filters/kernels/extreme.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace velvane::kernels::HWY_NAMESPACE {

/// `out` may be `a` itself.
template <bool kLargest>
void pick(const Byte* a, const Byte* b, Index length, Byte* out) {
  for (Index i = 0; i < length; ++i) out[i] = kLargest ? std::max(a[i], b[i]) : std::min(a[i], b[i]);
}

template <bool kLargest>
HWY_FLATTEN void extreme_rows(const BandJob& job, Range rows) {
  const ByteView src = plane_of(job, job.src);
  const Index width = job.width;
  const Index reach = std::min<Index>(job.radius, width);
  const Index window = 2 * reach + 1;
  const Index padded = width + 2 * reach;
  const Scratch<Byte> first(padded);
  const Scratch<Byte> second(padded);

  for (Index y = rows.begin; y < rows.end; ++y) {
    Byte* spans = first.data();
    Byte* doubled = second.data();
    Byte* columns = spans + reach;
    const Range reached = around(y, job.radius, job.height);
    pick<kLargest>(src.row(reached.begin), src.row(reached.end - 1), width, columns);
    for (Index row = reached.begin + 1; row + 1 < reached.end; ++row) {
      pick<kLargest>(columns, src.row(row), width, columns);
    }
    // Repeating the outermost column changes no extreme, and so does the same as clipping.
    std::fill_n(spans, reach, columns[0]);
    std::fill_n(columns + width, reach, columns[width - 1]);

    Index span = 1;
    for (; 2 * span < window; span *= 2) {
      pick<kLargest>(spans, spans + span, padded - span, doubled);
      std::swap(spans, doubled);
    }
    pick<kLargest>(spans, spans + window - span, width, plane_of(job, job.dst).row(y));
  }
}

void largest_rows(const BandJob& job, Range rows) { extreme_rows<true>(job, rows); }
void smallest_rows(const BandJob& job, Range rows) { extreme_rows<false>(job, rows); }

}  // namespace velvane::kernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace velvane::kernels {

HWY_EXPORT(largest_rows);
void max_rows(const BandJob& job, Range rows) { HWY_DYNAMIC_DISPATCH(largest_rows)(job, rows); }

HWY_EXPORT(smallest_rows);
void min_rows(const BandJob& job, Range rows) { HWY_DYNAMIC_DISPATCH(smallest_rows)(job, rows); }

}  // namespace velvane::kernels
#endif
