#pragma once

#include "image/plane.h"

namespace velvane {

/// A clustered-dot screen. It depends on global coordinates alone, so tiles and bands join without seams.
struct HalftoneScreen {
  float angle;        ///< In degrees, about the global origin.
  std::int32_t cell;  ///< Limited to 2..32 pixels.
  bool supersample;   ///< Takes the thresholds from a grid twice as fine.
  std::int32_t row0;  ///< Where the plane's first pixel lies.
  std::int32_t col0;
};

/// 255 where a pixel reaches the screen's threshold, else 0.
BytePlane halftone_screen_u8(ByteView source, const HalftoneScreen& screen, Bands bands = {});

}  // namespace velvane
