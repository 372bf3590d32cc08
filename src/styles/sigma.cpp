#include "styles/sigma.h"

#include "filters/selective.h"
#include "styles/stage.h"

namespace velvane {
namespace {

std::int32_t pass_count(const SigmaBlur& blur) {
  if (!blur.anchored) return 2;
  return blur.separable ? 4 : 3;
}

Image blur_channels(const SigmaBlur& blur, std::int32_t radius, std::int32_t threshold, const Image& source) {
  const Bands bands = Bands::with_margin(source.height(), radius);
  const auto filter = [&](ByteView anchor, ByteView plane, bool horizontal) {
    if (blur.separable) {
      return blur.anchored ? joint_sigma_filter_1d_u8(radius, anchor, plane, threshold, horizontal, bands)
                           : sigma_filter_1d_u8(radius, plane, threshold, horizontal, bands);
    }
    return blur.anchored ? joint_sigma_filter_u8(radius, anchor, plane, threshold, bands)
                         : sigma_filter_u8(radius, plane, threshold, bands);
  };
  return run_passes(per_channel(source, BytePlane::borrow), pass_count(blur),
                    [&](std::int32_t pass, const Image& working) {
                      return Image::from_channels(source.is_colour(), [&](int k) {
                        return filter(source.plane(k), working.plane(k), is_horizontal_pass(pass));
                      });
                    });
}

}  // namespace

Image SigmaBlur::operator()(std::int32_t radius, std::int32_t threshold, const Image& source) const {
  host_check_abort();
  if (on_each_channel) return blur_channels(*this, radius, threshold, source);
  return on_luma(source, [&](ByteView luma) {
    return std::move(blur_channels(*this, radius, threshold, Image(BytePlane::borrow(luma))).plane(0));
  });
}

}  // namespace velvane
