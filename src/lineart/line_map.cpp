#include "lineart/line_map.h"

#include <cmath>

#include "filters/box.h"
#include "filters/median.h"
#include "image/blend_operators.h"
#include "image/colour.h"

namespace velvane {
namespace {

// Against darker paper a ratio would turn noise into white, so such areas count as lines.
constexpr std::int32_t kDarkestPaper = 3;

BytePlane find_lines(std::int32_t radius, ByteView luma) {
  const Bands bands = Bands::with_margin(luma.height, radius);
  BytePlane paper = median_filter_u8(radius, luma, bands);
  host_check_abort();
  paper = max_filter_u8(radius, paper, bands);
  host_check_abort();
  const auto line = [](Byte own, Byte around) {
    const Byte ratio = select_below_threshold(around, kDarkestPaper, around, blend_divide(own, around));
    return blend_soft_light(ratio, ratio);
  };
  return map_pixels(line, luma, paper);
}

/// A black square of odd side in which an image can turn, and where the image lies in it.
struct TurningCanvas {
  explicit TurningCanvas(ByteView image) {
    const auto height = static_cast<float>(image.height);
    const auto width = static_cast<float>(image.width);
    side = saturate(to_int64(std::sqrt(height * height + width * width) + 0.5F) + 4) | 1;
    top = side / 2 + 1 - image.height / 2;
    left = side / 2 + 1 - image.width / 2;
  }

  /// A frame of repeated edge pixels keeps the black out of the image's own border.
  Image paste(ByteView image) const {
    return Image(generate_plane(side, side, [*this, image](Index y, Index x) -> Byte {
      const bool framed = Range{-1, Index{image.height} + 1}.contains(y - top) &&
                          Range{-1, Index{image.width} + 1}.contains(x - left);
      return framed ? image.clamped(y - top, x - left) : 0;
    }));
  }

  std::int32_t side;
  Index top;
  Index left;
};

void mix_in_diagonal_lines(std::int32_t radius, ByteView luma, PlaneView<Byte> lines) {
  // Turning there and back moves the picture down and to the right. The top rows keep their straight lines.
  constexpr Index kDriftDown = 2;
  constexpr Index kDriftRight = 1;
  const TurningCanvas canvas(luma);
  Image turned = canvas.paste(luma).rotate(45);
  turned = Image(find_lines(radius, turned.plane(0))).rotate(-45);
  generate_into(lines, [=, diagonal = ByteView(turned.plane(0))](Index y, Index x) {
    if (y < kDriftDown) return lines(y, x);
    const Byte found = diagonal.clamped(canvas.top + kDriftDown + y, canvas.left + kDriftRight + x);
    return sum_weighted_bias_u8_b(lines(y, x), found, 0.5F, 0.5F, 0.5F);
  });
}

}  // namespace

Image extract_line_map(std::int32_t radius, const Image& source, std::int32_t diagonal) {
  const BytePlane luma = compute_luma601_plane(source);
  host_check_abort();
  BytePlane lines = find_lines(radius, luma);
  if (diagonal == 1) mix_in_diagonal_lines(radius, luma, lines.view());
  return Image(std::move(lines));
}

}  // namespace velvane
