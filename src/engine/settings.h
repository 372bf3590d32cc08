// What the orchestrators are told to do. The entry asks for the detail-preserving blur alone; every other
// stage is selected by a field or by a sub-record, which belongs to whoever fills the record and is null when
// off. Colours and strengths run from 0 to 1 unless said otherwise.
#pragma once

#include <array>
#include <cstdint>

#include "nuvik/velvane.h"

namespace velvane {

using Colour = std::array<float, 3>;

/// Any other number is no blur.
enum BlurMethod : std::int32_t { kAnchoredSigmaBlur = 0, kSigmaBlur = 1, kDetailBlur = 2 };

struct BlurSpec {
  std::int32_t method;
  std::int32_t select_radius;  ///< These three are for the sigma blurs.
  std::int32_t select_threshold;
  std::int32_t two_d;  ///< 1: square windows; anything else: lines.
  float blurring;      ///< These three are the `BlurParams` of the detail-preserving blur.
  std::int32_t radius;
  std::int32_t radius2;
};

/// Any other number is no style.
enum Style : std::int32_t {
  kRangeMedianStyle = 0,
  kOctantStyle = 1,
  kOpenCloseStyle = 2,
  kSharpenedQuadrantStyle = 3,
  kRangeModeStyle = 4,
  kModeFlattenStyle = 5,
  kQuadrantStyle = 6,
  kPosterizeStyle = 7,
  kNoStyle = 8,
};

struct RangeMedianStyleSpec {
  std::int32_t radius;
  std::int32_t range;
  float strength;
  std::int32_t square;  ///< 1: square windows; anything else: lines.
};

struct OctantStyleSpec {
  float amount;  ///< The style runs only when this is positive.
  float level_bias;
  bool three_sets;
};

struct OpenCloseStyleSpec {
  std::int32_t radius;
  float balance;   ///< 0.4 closes first, 0.6 opens first.
  float strength;  ///< Full at -1.
};

struct SharpenedQuadrantStyleSpec {
  float sharpness;
  std::int32_t radius;
  float strength;
  std::int32_t supersample;  ///< On when 1.
};

struct RangeModeStyleSpec {
  std::int32_t radius;
  std::int32_t tolerance;
  std::int32_t passes;
  float strength;
};

struct ModeFlattenStyleSpec {
  std::int32_t radius;
  float strength;
};

struct QuadrantStyleSpec {
  std::int32_t median_radius;
  float median_mix;
  std::int32_t radius;
  float strength;
  std::int32_t supersample;  ///< On when 1.
};

struct PosterizeStyleSpec {
  std::int32_t levels_a;
  std::int32_t levels_b;
  float mix;
  float edge_shape;
  std::int32_t iterations;
  float contrast;
};

struct ColourFillSpec {
  Colour light_colour;
  Colour dark_colour;
};

// An effect runs while its `transparency` is below 1. A positive `softness` blurs its mask, `diagonal` 1 also
// looks for lines at 45°, and `flat_colour` draws a mask on a colour image's pure hues instead of its style.

struct HalftoneSpec {
  std::int32_t cell;  ///< Two less than the cell's side.
  float angle_red;
  float angle_green;
  float angle_blue;
  float angle_grey;
  std::int32_t supersample;  ///< On when not 0.
  float transparency;
  std::int32_t row0;  ///< Where this tile lies in the whole picture.
  std::int32_t col0;
};

struct LineArtSpec {
  float strength;
  std::int32_t radius;
  float transparency;
  std::int32_t diagonal;
};

struct ToneLineSpec {
  float level;
  float gain;
  std::int32_t radius;
  float softness;
  float transparency;
  std::int32_t diagonal;
};

struct FlatMaskSpec {
  bool use_style_result;  ///< With the range-mode style: outline its areas, and ignore the next three fields.
  std::int32_t radius;
  std::int32_t tolerance;
  std::int32_t passes;
  std::int32_t iterations;
  std::int32_t threshold;
  float softness;
  float transparency;
};

struct ThresholdMaskSpec {
  float level;
  float softness;
  bool flat_colour;
  float transparency;
};

struct ToneMaskSpec {
  float threshold;
  float level;
  float gain;
  std::int32_t radius;
  float softness;
  bool flat_colour;
  float transparency;
  std::int32_t diagonal;
};

struct AdaptiveMaskSpec {
  float level;
  std::int32_t use_binomial;
  float contrast;  ///< From 0 (most) to 5 (none).
  std::int32_t radius;
  float softness;
  bool flat_colour;
  float transparency;
};

struct LineMergeSpec {
  Colour highlight_colour;  ///< For the lines found in the negative.
  float highlight_strength;
  std::int32_t highlight_radius;
  float strength;
  std::int32_t radius;
  float transparency;
  std::int32_t diagonal;
};

struct DitherSpec {
  float gain;
  float level;
  std::int32_t dot_size;
  float transparency;
  std::int32_t seed;
  std::int32_t row0;  ///< Where this tile lies in the whole picture.
  std::int32_t col0;
  std::int32_t stride;  ///< At least twice the picture's width, or the noise repeats.
};

/// Planes in the host's memory: red, green and blue, or grey alone in the last place.
template <class T>
struct HostPlanes {
  std::array<T*, 4> planes{};
  std::int32_t height = 0;
  std::int32_t width = 0;

  bool is_colour() const { return planes[3] == nullptr; }
};

/// New buffers that belong to the host; none after a stop.
using RenderedPlanes = HostPlanes<void>;

struct SettingsRecord : HostPlanes<const std::uint8_t> {
  const BlurSpec* blur = nullptr;
  std::int32_t tone_mode = 0;  ///< 0 stretches the brightness to a measured level; anything else lifts it.
  float tone_amount = 0;

  std::int32_t style = kNoStyle;  ///< The selected style's sub-record must be present.
  const RangeMedianStyleSpec* range_median = nullptr;
  const OctantStyleSpec* octant = nullptr;
  const OpenCloseStyleSpec* open_close = nullptr;
  const SharpenedQuadrantStyleSpec* sharpened_quadrant = nullptr;
  const RangeModeStyleSpec* range_mode = nullptr;
  const ModeFlattenStyleSpec* mode_flatten = nullptr;
  const QuadrantStyleSpec* quadrant = nullptr;
  const PosterizeStyleSpec* posterize = nullptr;

  const ColourFillSpec* colour_fill = nullptr;
  const HalftoneSpec* halftone = nullptr;

  bool reuse_blur = false;  ///< The first blur stands in for the second.
  Colour ink_colour{};
  const BlurSpec* blur2 = nullptr;  ///< Makes the guide image in which lines and masks are found.
  const LineArtSpec* line_art = nullptr;
  const ToneLineSpec* tone_line = nullptr;
  const FlatMaskSpec* flat_mask = nullptr;
  const ThresholdMaskSpec* threshold_mask = nullptr;
  const ToneMaskSpec* tone_mask = nullptr;
  const AdaptiveMaskSpec* adaptive_mask = nullptr;
  const LineMergeSpec* line_merge = nullptr;
  const DitherSpec* dither = nullptr;

  BlurSpec blur_spec{};  ///< Room for `blur` to point to.
};

/// Samples run from 0 to 1.
struct FloatPathSettings : HostPlanes<const float> {
  const BlurParams* params = nullptr;  ///< Null when the blur is off.
  BlurParams blur_params{};            ///< Room for `params` to point to.
};

// Both leave the planes and the size to the caller.
void build_settings_record(SettingsRecord& record, const BlurParams& params);
void build_settings_record(FloatPathSettings& record, const BlurParams& params);

}  // namespace velvane
