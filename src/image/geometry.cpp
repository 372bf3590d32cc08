// `Image::resize` and `Image::rotate`: an affine map from each new pixel to a point of the source, sampled in
// one of three ways.
#include <cmath>
#include <numbers>

#include "image/image.h"

namespace velvane {
namespace {

struct AffineCoefficients {
  float x_offset = 0;
  float x_per_x = 0;
  float x_per_y = 0;
  float y_offset = 0;
  float y_per_x = 0;
  float y_per_y = 0;
};

struct Point {
  float x;
  float y;
};

Point map_point_affine(const AffineCoefficients& map, float x, float y) {
  return {(x * map.x_per_x + map.x_offset) + y * map.x_per_y,
          (x * map.y_per_x + map.y_offset) + y * map.y_per_y};
}

/// A coordinate of 0 or more, as the last pixel centre before it and the fraction beyond that centre.
struct Tap {
  explicit Tap(float coordinate) {
    const float centred = coordinate - 0.5F;
    pixel = centred < 0 ? -1 : static_cast<Index>(centred);
    fraction = centred - static_cast<float>(pixel);
  }
  Index pixel;
  float fraction;
};

float sample_bilinear(ByteView source, Tap x, Tap y) {
  const auto along_row = [&](Index row) {
    const float left = source.clamped(row, x.pixel);
    return (source.clamped(row, x.pixel + 1) - left) * x.fraction + left;
  };
  const float top = along_row(y.pixel);
  return top + (along_row(y.pixel + 1) - top) * y.fraction;
}

/// Cubic convolution (Keys, a = -1) between `b` and `c`.
float cubic(float a, float b, float c, float d, float t) {
  return (((((b - a) - c) + d) * t + (((a - b) * 2 + c) - d)) * t + (c - a)) * t + b;
}

float sample_bicubic(ByteView source, Tap x, Tap y) {
  const auto along_row = [&](Index dy) {
    const auto at = [&](Index dx) { return source.clamped(y.pixel + dy, x.pixel + dx); };
    return cubic(at(-1), at(0), at(1), at(2), x.fraction);
  };
  return cubic(along_row(-1), along_row(0), along_row(1), along_row(2), y.fraction);
}

bool lies_inside(float coordinate, std::int32_t extent) {
  return coordinate >= 0 && coordinate < static_cast<float>(extent);
}

void transform_affine_filtered(ByteView source, PlaneView<Byte> destination, Resampling filter,
                               const AffineCoefficients& map) {
  generate_into(destination, [=](Index row, Index column) -> Byte {
    const Point point = map_point_affine(map, static_cast<float>(column), static_cast<float>(row));
    if (!lies_inside(point.x, source.width) || !lies_inside(point.y, source.height)) return 0;
    const Tap x(point.x);
    const Tap y(point.y);
    const float value =
        filter == RESAMPLE_BICUBIC ? sample_bicubic(source, x, y) : sample_bilinear(source, x, y);
    return to_byte(limit(value, 0, Image::max_value));
  });
}

constexpr Index kOutside = -1;

/// The source index for each of `count` positions. The step is added up, not multiplied, and rounds that way.
HostMemoryBlock<Index> nearest_indices(std::int32_t count, float offset, float step, std::int32_t extent) {
  HostMemoryBlock<Index> indices(count);
  float coordinate = offset;
  for (Index i = 0; i < count; ++i, coordinate += step) {
    indices[i] = coordinate >= 0 && to_int64(coordinate) < extent ? to_int64(coordinate) : kOutside;
  }
  return indices;
}

void scale_nearest_affine(ByteView source, PlaneView<Byte> destination, const AffineCoefficients& map) {
  const auto columns = nearest_indices(destination.width, map.x_offset, map.x_per_x, source.width);
  const auto rows = nearest_indices(destination.height, map.y_offset, map.y_per_y, source.height);
  generate_into(destination, [&](Index y, Index x) -> Byte {
    return rows[y] == kOutside || columns[x] == kOutside ? 0 : source(rows[y], columns[x]);
  });
}

Image resample(const Image& source, std::int32_t width, std::int32_t height, Resampling filter,
               const AffineCoefficients& map) {
  Image result(source.mode(), width, height);
  for (int k = 0; k < result.bands(); ++k) {
    if (filter == RESAMPLE_NEAREST) {
      scale_nearest_affine(source.plane(k), result.plane(k).view(), map);
    } else {
      transform_affine_filtered(source.plane(k), result.plane(k).view(), filter, map);
    }
  }
  return result;
}

}  // namespace

template <>
Image Image::resize(std::int32_t width, std::int32_t height, Resampling filter) const {
  return resample(*this, width, height, filter,
                  {.x_per_x = static_cast<float>(width_) / static_cast<float>(width),
                   .y_per_y = static_cast<float>(height_) / static_cast<float>(height)});
}

template <>
Image Image::rotate(float degrees) const {
  const float radians = (degrees * -std::numbers::pi_v<float>) / 180;
  const float s = std::sin(radians);
  const float c = std::cos(radians);
  const auto w = static_cast<float>(width_);
  const auto h = static_cast<float>(height_);
  const Index centre_x = width_ / 2;
  const Index centre_y = height_ / 2;
  return resample(*this, width_, height_, RESAMPLE_BILINEAR,
                  {.x_offset = static_cast<float>(centre_x) - ((h * s) * 0.5F + (w * c) * 0.5F),
                   .x_per_x = c,
                   .x_per_y = s,
                   .y_offset = ((w * s) * 0.5F - (h * c) * 0.5F) + static_cast<float>(centre_y),
                   .y_per_x = -s,
                   .y_per_y = c});
}

}  // namespace velvane
