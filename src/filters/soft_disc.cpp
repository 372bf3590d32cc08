// A disc only gets lighter outward, so of all the zeros in a row the nearest one decides. That makes the work
// per pixel one look-up for each row in reach, rather than a whole disc for each zero.
#include "filters/soft_disc.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "image/pixel_map.h"

namespace velvane {
namespace {

/// The disc at an offset from its centre: the share of 3 × 3 sub-cells that lie outside it.
Byte disc_value(Index radius, Index dy, Index dx) {
  const auto rim = static_cast<float>(3 * radius + 1);
  int outside = 0;
  for (Index i = 3 * dy - 1; i <= 3 * dy + 1; ++i) {
    for (Index j = 3 * dx - 1; j <= 3 * dx + 1; ++j) {
      const auto squared = static_cast<float>(std::pow(i, 2) + std::pow(j, 2));
      outside += std::sqrt(squared) > rim ? 1 : 0;
    }
  }
  return rounded_mean(outside * kWhite, 9);
}

/// How far each pixel of a row is from the row's nearest zero, up to `beyond`.
void measure_distances(const Byte* row, Index width, std::int32_t beyond, std::int32_t* distances) {
  std::int32_t distance = beyond;
  const auto step = [&](Index x) { return distance = row[x] == 0 ? 0 : std::min(distance, beyond - 1) + 1; };
  for (Index x = 0; x < width; ++x) distances[x] = step(x);
  distance = beyond;
  for (Index x = width - 1; x >= 0; --x) distances[x] = std::min(distances[x], step(x));
}

void spread_rows(const BandJob& job, Range rows) {
  const ByteView src = plane_of(job, job.src);
  const PlaneView<Byte> dst = plane_of(job, job.dst);
  // A quarter of the disc, as far as the plane can use it, and a last column that changes nothing.
  const std::int32_t beyond = std::min(job.radius, job.width - 1) + 1;
  const BytePlane disc = generate_plane(
      std::min(job.radius, job.height - 1) + 1, saturating_add(beyond, 1),
      [&](Index dy, Index dx) { return dx < beyond ? disc_value(job.radius, dy, dx) : kWhite; });
  const HostMemoryBlock<std::int32_t> distances(job.width);

  std::copy(src.row(rows.begin), src.row(rows.end), dst.row(rows.begin));
  const Range in_reach = rows.grown(job.radius, job.height);
  for (Index source_y = in_reach.begin; source_y < in_reach.end; ++source_y) {
    // A row without a zero spreads nothing: all its distances are `beyond`, where the profile is white.
    if (std::memchr(src.row(source_y), 0, static_cast<std::size_t>(job.width)) == nullptr) continue;
    measure_distances(src.row(source_y), job.width, beyond, distances.data());
    const Range reached = around(source_y, job.radius, job.height).clipped_to(rows);
    for (Index y = reached.begin; y < reached.end; ++y) {
      const Byte* profile = disc.view().row(std::abs(y - source_y));
      for (Index x = 0; x < dst.width; ++x) dst(y, x) = std::min(dst(y, x), profile[distances[x]]);
    }
  }
}

}  // namespace

const Plugin::BandJobFn spread_zeros_soft_disc_band_job = band_job<BandJob, spread_rows>;

BytePlane spread_zeros_soft_disc(std::int32_t radius, ByteView src, Bands bands) {
  return run_filter(spread_zeros_soft_disc_band_job, radius, src, bands);
}

}  // namespace velvane
