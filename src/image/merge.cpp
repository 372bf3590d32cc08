// `Image::merge_by_distance`. One brightness per image decides for all channels of a pixel.
#include <cstdlib>

#include "image/colour.h"
#include "image/plane_arithmetic.h"

namespace velvane {
namespace {

struct MergePlaneBandJob {
  std::int32_t height;
  std::int32_t width;
  Byte* a;
  const Byte* b;
  const Byte* ref;
  std::int32_t rows_per_band = 0;
};

struct MergeBandJob {
  std::int32_t height;
  std::int32_t width;
  const Byte* luma_a;
  const Byte* luma_b;
  const Byte* luma_ref;
  Triple<Byte*> a;
  Triple<const Byte*> b;
  std::int32_t rows_per_band = 0;
};

constexpr auto kMergeChannel = [](Byte a, Byte b, Byte luma_a, Byte luma_b, Byte luma_ref) {
  const int moved_a = std::abs(luma_a - luma_ref);
  const int moved_b = std::abs(luma_b - luma_ref);
  return moved_b == 0 ? a : mix_u8(b, a, static_cast<float>(moved_a) / static_cast<float>(moved_a + moved_b));
};

void merge_toward_reference(const MergePlaneBandJob& job, Range rows) {
  const auto a = band_of(job, job.a, rows);
  const auto b = band_of(job, job.b, rows);
  map_into(a, kMergeChannel, a, b, a, b, band_of(job, job.ref, rows));
}

void merge_toward_reference_rgb(const MergeBandJob& job, Range rows) {
  for (int k = 0; k < 3; ++k) {
    const auto a = band_of(job, job.a[k], rows);
    map_into(a, kMergeChannel, a, band_of(job, job.b[k], rows), band_of(job, job.luma_a, rows),
             band_of(job, job.luma_b, rows), band_of(job, job.luma_ref, rows));
  }
}

constexpr auto merge_toward_reference_band_job = band_job<MergePlaneBandJob, merge_toward_reference>;
constexpr auto merge_toward_reference_rgb_band_job = band_job<MergeBandJob, merge_toward_reference_rgb>;

}  // namespace

template <>
void Image::merge_by_distance(const Image& other, const Image& reference) {
  host_check_abort();
  const Bands bands = Bands::every_piece();
  if (!reference.is_colour()) {
    bands.run(merge_toward_reference_band_job,
              MergePlaneBandJob{height_, width_, plane(0).data(), other.plane(0).data(),
                                reference.plane(0).data()});
    return;
  }
  const BytePlane luma_a = compute_luma601_plane(*this);
  const BytePlane luma_b = compute_luma601_plane(other);
  const BytePlane luma_ref = compute_luma601_plane(reference);
  bands.run(merge_toward_reference_rgb_band_job, MergeBandJob{height_, width_, luma_a.data(), luma_b.data(),
                                                              luma_ref.data(), pixels(), other.pixels()});
}

}  // namespace velvane
