#include "engine/detail_blur.h"

#include <algorithm>

#include "engine/detail_weights.h"
#include "filters/keyed_median.h"
#include "filters/median.h"
#include "image/blend_operators.h"
#include "image/colour.h"

namespace velvane {
namespace {

/// The planes that a blur works on: a luma, or the image's own.
struct WorkingPlanes {
  WorkingPlanes(const Image& image, bool per_channel) {
    if (!per_channel && image.bands() > 1) {
      luma = compute_luma709_plane(image);
      views = {luma};
    } else {
      for (int k = 0; k < (image.is_colour() ? 3 : 1); ++k) views.push_back(image.plane(k));
    }
  }

  BytePlane luma;
  std::vector<ByteView> views;
};

/// The abort check that every form opens with; false when there is nothing to do.
bool begin_blur(const BlurParams& params) {
  host_check_abort();
  return params.blurring > 0;
}

BytePlane mix_with_median(const BlurParams& params, ByteView plane, PlaneDetail detail) {
  BytePlane smooth = std::move(detail.median);
  if (params.radius2 != params.radius) {
    smooth = median_filter_u8(params.radius2, plane, Bands::with_margin(plane.height, params.radius2));
  }
  blend_alpha_u8_mask_f32.into(smooth, plane, detail.deviation, smooth, 1.0F, 0.5F);
  return smooth;
}

/// Either set of ranges may be null.
template <bool kPerChannel>
Image blur(const DetailRange* given, DetailRange* measured, const BlurParams& params, const Image& image) {
  if (!begin_blur(params)) return image.is_colour() ? Image(image) : convert_to_luma601_image(image);
  constexpr int kRanges = kPerChannel ? 3 : 1;
  std::array<DetailRange, kRanges> ranges{};
  if (given != nullptr) std::copy_n(given, kRanges, ranges.begin());

  WorkingPlanes planes(image, kPerChannel);
  std::vector<PlaneDetail> details = measure_detail(params.radius, planes.views);
  for (std::size_t k = 0; k < details.size(); ++k) {
    turn_into_weights(details[k].deviation, ranges[k], params.blurring);
  }
  if (measured != nullptr) std::copy_n(ranges.begin(), kRanges, measured);
  host_check_abort();

  Image smooth = Image::from_channels(details.size() == 3, [&](int k) {
    return mix_with_median(params, planes.views[k], std::move(details[k]));
  });
  if (kPerChannel || !image.is_colour()) return smooth;
  return apply_luma_to_rgb(image, std::move(planes.luma), std::move(smooth.plane(0)));
}

/// The plane that the float blur works on, its byte key and the detail of that key.
struct FloatDetail {
  FloatDetail(std::int32_t radius, const FloatImage& image)
      : luma(image.is_colour() ? compute_luma709_plane_f32(image) : FloatPlane::borrow(image.plane(0))),
        key(map_pixels([](float sample) { return median_key(sample); }, luma)),
        deviation(std::move(measure_detail(radius, {key}).front().deviation)) {}

  FloatPlane luma;
  BytePlane key;
  FloatPlane deviation;
};

}  // namespace

Image smooth_median_detail_luma(const DetailRange* given, const BlurParams& params, const Image& image) {
  return blur<false>(given, nullptr, params, image);
}

Image smooth_median_detail_rgb(const DetailRange* given, const BlurParams& params, const Image& image) {
  return blur<true>(given, nullptr, params, image);
}

Image measure_detail_range_luma(DetailRange* range, const BlurParams& params, const Image& image) {
  return blur<false>(nullptr, range, params, image);
}

Image measure_detail_range_rgb(DetailRange* ranges, const BlurParams& params, const Image& image) {
  return blur<true>(nullptr, ranges, params, image);
}

void measure_detail_range_only(DetailRange* ranges, bool per_channel, const BlurParams& params,
                               const Image& image) {
  if (!begin_blur(params)) return;
  for (const PlaneDetail& detail : measure_detail(params.radius, WorkingPlanes(image, per_channel).views)) {
    *ranges++ = measure_range(detail.deviation);
  }
  host_check_abort();
}

FloatImage smooth_median_detail_float(DetailRange given, const BlurParams& params, const FloatImage& image) {
  if (!begin_blur(params)) return image.is_colour() ? FloatImage(image) : convert_to_luma601_image_f32(image);
  FloatDetail detail(params.radius, image);
  turn_into_weights(detail.deviation, given, params.blurring);
  host_check_abort();

  FloatPlane smooth = keyed_median_filter_f32(params.radius2, detail.luma, detail.key,
                                              Bands::with_margin(image.height(), params.radius2));
  lerp_f32.into(smooth, detail.luma, detail.deviation, smooth, 1.0F);
  if (!image.is_colour()) return FloatImage(std::move(smooth));
  return apply_luma_to_rgb_f32(image, std::move(detail.luma), std::move(smooth));
}

void measure_detail_range_float(DetailRange* range, const BlurParams& params, const FloatImage& image) {
  if (begin_blur(params)) *range = measure_range(FloatDetail(params.radius, image).deviation);
}

}  // namespace velvane
