#include "lineart/noise.h"

#include <algorithm>
#include <array>
#include <bit>

#include "image/plane_arithmetic.h"

namespace velvane {
namespace {

/// One-to-one, so different numbers give different words.
constexpr std::uint32_t scramble(std::uint32_t word) {
  word = (word ^ (word >> 16)) * 0x7FEB352DU;
  word = (word ^ (word >> 15)) * 0x846CA68BU;
  return word ^ (word >> 16);
}

/// Evenly spread words between four fixed ones at the start and one at the end.
template <std::size_t kSize>
constexpr auto make_table(std::array<std::uint32_t, 4> first, std::uint32_t last) {
  std::array<std::uint32_t, kSize> table{};
  for (std::size_t i = 0; i < kSize; ++i) table[i] = i < first.size() ? first[i] : scramble(last + i);
  table.back() = last;
  return table;
}

constexpr bool all_differ(auto table) {
  std::sort(table.begin(), table.end());
  return std::adjacent_find(table.begin(), table.end()) == table.end();
}

constexpr auto noise_byte_table =
    make_table<256>({0xF6FD8F0E, 0xA747FA37, 0xFB141A40, 0x177970A7}, 0x462D3079);
constexpr auto noise_mix_table =
    make_table<128>({0x3143C17F, 0x157DD898, 0xB2E0569D, 0x5A1E4D17}, 0xC9BB44E2);
static_assert(all_differ(noise_byte_table) && all_differ(noise_mix_table));

constexpr std::uint32_t kMixingConstant = 0x6A54B7C4;

std::uint32_t mix(std::uint32_t state) {
  state ^= std::rotl(state, 3);
  state += noise_mix_table[state >> 25];
  return (state ^ std::rotl(state, 14)) + kMixingConstant;
}

}  // namespace

std::uint32_t noise_hash(std::uint32_t index) {
  std::uint32_t state = 0;
  for (int shift = 24; shift >= 0; shift -= 8) state = mix(state + noise_byte_table[(index >> shift) & 0xFF]);
  return state & 0xFFFFFF;
}

BytePlane make_stipple_plane(ByteView source, const NoiseField& noise) {
  return generate_plane(source.height, source.width, [=](Index y, Index x) {
    const auto wrapped = [](Index value) { return static_cast<std::uint32_t>(value); };
    const std::uint32_t index = wrapped(noise.seed) + wrapped(noise.stride) * wrapped(2 * (noise.row0 + y)) +
                                wrapped(2 * (noise.col0 + x));
    return replace_where_below_u8(static_cast<Byte>(noise_hash(index)), source(y, x), 0, source(y, x));
  });
}

}  // namespace velvane
