// The three commands that need settings, for bytes and for floats.
//
// Analysis and render make `host` the current host while they run. A stop ends them quietly with an empty
// result; every other failure is an exception, thrown after all memory has gone back to the host.
#pragma once

#include <array>

#include "bridge/detail_range.h"
#include "bridge/host.h"
#include "engine/settings.h"
#include "lineart/levels.h"
#include "lineart/octants.h"
#include "styles/posterize.h"

namespace velvane {

/// One range for a luma or a grey plane, or one each for red, green and blue.
using DetailRanges = std::array<DetailRange, 3>;

/// What the 8-bit analysis measures and the render reads: the first 24 positions of the values array.
struct AnalysisBlock {
  LevelSpread brightness;  ///< For the threshold mask, the tone mask and the dither.
  LevelSpread luma;        ///< For the level gamma of the tone line and the tone mask.
  LevelSpread stretch;     ///< For the tone step and the octant style.
  float octant_level = 0;
  float guide_deviation = 0;  ///< For the adaptive mask.
  DetailRanges blur;
  DetailRanges blur2;
  DetailRange tone_line_blur;
  DetailRange tone_mask_blur;
};
static_assert(sizeof(AnalysisBlock) == 24 * sizeof(float));

/// The two table records may be null unless their style runs.
AnalysisBlock analyse_u8(OctantLevels* octant_levels, PosterizeTables* posterize_tables,
                         const SettingsRecord& settings, Plugin::Host* host);
RenderedPlanes render_u8(const float* values, const OctantLevels* octant_levels,
                         const PosterizeTables* posterize_tables, const SettingsRecord& settings,
                         Plugin::Host* host);
/// Saturates rather than overflows.
std::int32_t required_border_u8(const SettingsRecord& settings);

DetailRanges analyse_float(const FloatPathSettings& settings, Plugin::Host* host);
RenderedPlanes render_float(const float* values, const FloatPathSettings& settings, Plugin::Host* host);
std::int32_t required_border_float(const FloatPathSettings& settings);

}  // namespace velvane
