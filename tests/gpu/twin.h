// The card's blur done the plain way, one pixel and one whole window at a time. It shares no code with it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "bridge/detail_range.h"
#include "nuvik/velvane.h"

namespace velvane::test::twin {

template <class T>
struct Grid {
  int width;
  int height;
  std::vector<T> cells;

  bool operator==(const Grid&) const = default;
};

using Pixel = std::array<std::uint8_t, 4>;
using Picture = Grid<Pixel>;
using Bytes = Grid<std::uint8_t>;
using Floats = Grid<float>;

/// Patches of colour, black and white among them: some flat, some grainy and some pure noise.
Picture sample_picture(int width, int height);

Bytes channel(const Picture& picture, int index);
Picture with_grey(const Picture& picture, const Bytes& grey);
Bytes luma(const Picture& picture);
Picture with_luma(const Picture& picture, const Bytes& new_luma);

Bytes median(const Bytes& plane, int n);
/// Each iteration selects around `reference`, or around its own input when that is null.
Bytes selective_mean(Bytes plane, const Bytes* reference, int n, int thresh, int iterations);
Floats deviation(const Bytes& plane, const Bytes& centres, int n);
DetailRange range_of(const Floats& map);
Bytes blur(const Bytes& plane, const BlurParams& params, DetailRange range = {});

DetailRange analyse(Picture picture, const BlurParams& params);
Picture render(const Picture& picture, const BlurParams& params, DetailRange range = {});

}  // namespace velvane::test::twin
