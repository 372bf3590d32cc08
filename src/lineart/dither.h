#pragma once

#include "image/image.h"
#include "lineart/levels.h"
#include "lineart/noise.h"

namespace velvane {

/// A mask of dots, the denser the darker. Each channel is lifted by `gain` spreads, stippled with noise of
/// its own and cut at `k` spreads above the level; a dot needs all three. A `dot_size` above 1 grows them
/// into discs.
Image dither_threshold_channels(LevelSpread measured, float gain, float k, std::int32_t dot_size,
                                const NoiseField& noise, ByteView red, ByteView green, ByteView blue);

}  // namespace velvane
