// Blur methods 0 and 1: a fixed number of sigma-filter passes. An anchored blur always measures the threshold
// from the source, so no pixel moves further than that; a plain one measures it from the pass before.
#pragma once

#include "image/image.h"

namespace velvane {

struct SigmaBlur {
  bool anchored;
  bool separable;
  bool on_each_channel;

  Image operator()(std::int32_t radius, std::int32_t threshold, const Image& source) const;
};

inline constexpr SigmaBlur smooth_sigma_anchored_luma{true, false, false};
inline constexpr SigmaBlur smooth_sigma_anchored_rgb{true, false, true};
inline constexpr SigmaBlur smooth_sigma_anchored_separable_luma{true, true, false};
inline constexpr SigmaBlur smooth_sigma_anchored_separable_rgb{true, true, true};
inline constexpr SigmaBlur smooth_sigma_luma{false, false, false};
inline constexpr SigmaBlur smooth_sigma_rgb{false, false, true};
inline constexpr SigmaBlur smooth_sigma_separable_luma{false, true, false};
inline constexpr SigmaBlur smooth_sigma_separable_rgb{false, true, true};

}  // namespace velvane
