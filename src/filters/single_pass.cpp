#include "filters/single_pass.h"

#include <array>

#include "image/plane_arithmetic.h"

namespace velvane {
namespace {

float sharpen_pixel(float amount, FloatView src, Index y, Index x) {
  const Range rows = around(y, 1, src.height);
  const Range columns = around(x, 1, src.width);
  const auto neighbours = static_cast<float>(rows.size() * columns.size() - 1);
  if (neighbours == 0) return src(y, x);
  float sum = 0;
  for (Index i = rows.begin; i < rows.end; ++i) {
    for (Index j = columns.begin; j < columns.end; ++j) {
      sum += i == y && j == x ? (src(i, j) * neighbours) * amount : 0 - (amount - 1) * src(i, j);
    }
  }
  return sum / neighbours;
}

struct Offset {
  Index dy;
  Index dx;
};

FloatPlane blend_taps(const std::array<Offset, 4>& taps, float power, ByteView values, FloatView weights) {
  const FloatPlane powered = apply_power_f32(weights, power);
  return generate_plane(values.height, values.width,
                        [taps, values, powers = powered.view()](Index y, Index x) {
                          float sum = 0;
                          float total_weight = 0;
                          for (const auto [dy, dx] : taps) {
                            const float tap_power = powers.clamped(y + dy, x + dx);
                            sum += values.clamped(y + dy, x + dx) / tap_power;
                            total_weight += 1 / tap_power;
                          }
                          return sum / total_weight;
                        });
}

}  // namespace

BytePlane add_offset_clamped_u8(ByteView src, float offset) {
  return map_pixels([offset](Byte value) { return round_to_byte(limit_to_full_scale(value + offset)); }, src);
}

FloatPlane sharpen_plane_3x3(float amount, FloatView src) {
  return generate_plane(src.height, src.width,
                        [=](Index y, Index x) { return sharpen_pixel(amount, src, y, x); });
}

FloatPlane quadrant_blend_diagonal(std::int32_t radius, float power, ByteView values, FloatView weights) {
  const Index r = non_negative(radius);
  return blend_taps({{{-r, -r}, {-r, r}, {r, -r}, {r, r}}}, power, values, weights);
}

FloatPlane quadrant_blend_cross(std::int32_t radius, float power, ByteView values, FloatView weights) {
  const Index r = non_negative(radius);
  return blend_taps({{{0, -r}, {0, r}, {-r, 0}, {r, 0}}}, power, values, weights);
}

}  // namespace velvane
