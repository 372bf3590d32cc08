#include "support/looks.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace velvane::test {
namespace {

constexpr BlurSpec kDetail{kDetailBlur, 3, 15, 1, 1.0F, 3, 7};
constexpr BlurSpec kLightDetail{kDetailBlur, 3, 15, 1, 0.5F, 2, 2};
constexpr BlurSpec kAnchored{kAnchoredSigmaBlur, 3, 20, 1, 0, 0, 0};
constexpr BlurSpec kAnchoredLines{kAnchoredSigmaBlur, 4, 20, 0, 0, 0, 0};
constexpr BlurSpec kSigma{kSigmaBlur, 3, 20, 1, 0, 0, 0};
constexpr BlurSpec kSigmaLines{kSigmaBlur, 4, 20, 0, 0, 0, 0};

constexpr RangeMedianStyleSpec kRangeMedian{2, 15, 1.0F, 1};
constexpr RangeMedianStyleSpec kRangeMedianLines{3, 20, 1.3F, 0};
constexpr OctantStyleSpec kOctant{1.0F, 0.5F, false};
constexpr OctantStyleSpec kOctantThreeSets{1.6F, 0.5F, true};
constexpr OpenCloseStyleSpec kOpenClose{2, 0.5F, -0.9F};
constexpr SharpenedQuadrantStyleSpec kSharpened{0.2F, 3, 0.3F, 0};
constexpr SharpenedQuadrantStyleSpec kSharpenedSuper{0.1F, 8, 0, 1};
constexpr RangeModeStyleSpec kRangeMode{2, 12, 5, 0.9F};
constexpr RangeModeStyleSpec kFullRangeMode{2, 15, 6, 1.0F};
constexpr ModeFlattenStyleSpec kModeFlatten{3, 1.0F};
constexpr QuadrantStyleSpec kQuadrant{1, 0.5F, 4, 0.3F, 0};
constexpr QuadrantStyleSpec kQuadrantSuper{1, 0, 3, 0, 1};
constexpr PosterizeStyleSpec kPosterize{5, 4, 0.5F, 0.5F, 2, 0.4F};
constexpr PosterizeStyleSpec kEvenPosterize{4, 6, 1.0F, 0.7F, 1, 0};

constexpr Colour kNavy{0.1F, 0.15F, 0.45F};
constexpr Colour kCharcoal{0.2F, 0.2F, 0.2F};
constexpr ColourFillSpec kFill{{1.0F, 0.95F, 0.7F}, kNavy};
constexpr HalftoneSpec kHalftone{4, 15, 75, 0, 45, 0, 0, 0, 0};
constexpr HalftoneSpec kHalftoneSuper{3, 15, 75, 0, 45, 1, 0.4F, -7, 11};
constexpr LineArtSpec kLineArt{0.4F, 2, 0, 0};
constexpr LineArtSpec kDiagonalLineArt{0.4F, 2, 0.1F, 1};
constexpr ToneLineSpec kToneLine{0.5F, 0.3F, 2, 0.5F, 0, 0};
constexpr FlatMaskSpec kFlatMask{false, 2, 15, 5, 2, 10, 0.3F, 0};
constexpr FlatMaskSpec kOutlines{true, 0, 0, 0, 3, 12, 0.5F, 0.2F};
constexpr ThresholdMaskSpec kThresholdMask{0.4F, 0.5F, false, 0};
constexpr ToneMaskSpec kToneMask{0.4F, 0.5F, 0.3F, 2, 0.5F, false, 0, 0};
constexpr AdaptiveMaskSpec kAdaptiveMask{0.3F, 0, 4, 6, 0.5F, false, 0};
constexpr AdaptiveMaskSpec kFlatColourMask{0.35F, 1, 4, 8, 0.5F, true, 0};
constexpr LineMergeSpec kLineMerge{{1, 1, 1}, 0.2F, 1, 0.4F, 2, 0, 0};
constexpr DitherSpec kDither{0.7F, 0.3F, 1, 0, 100, 0, 0, 10000};
constexpr DitherSpec kDitherDots{0.2F, 0.3F, 2, 0.1F, -5, 3, -4, 10000};

const std::vector<Look> kLooks{
    {"blur_detail", {.blur = &kDetail}},
    {"blur_anchored", {.blur = &kAnchored}},
    {"blur_anchored_separable", {.blur = &kAnchoredLines}},
    {"blur_sigma", {.blur = &kSigma}},
    {"blur_sigma_separable", {.blur = &kSigmaLines}},
    {"tone_stretch", {.tone_amount = 0.5F}},
    {"tone_lift", {.tone_mode = 1, .tone_amount = 0.7F}},
    {"range_median", {.style = kRangeMedianStyle, .range_median = &kRangeMedian}},
    {"range_median_separable", {.style = kRangeMedianStyle, .range_median = &kRangeMedianLines}},
    {"octant", {.blur = &kAnchored, .tone_amount = 0.3F, .style = kOctantStyle, .octant = &kOctant}},
    {"octant_three_sets",
     {.blur = &kLightDetail, .tone_amount = 0.8F, .style = kOctantStyle, .octant = &kOctantThreeSets}},
    {"open_close", {.style = kOpenCloseStyle, .open_close = &kOpenClose}},
    {"sharpened_quadrant", {.style = kSharpenedQuadrantStyle, .sharpened_quadrant = &kSharpened}},
    {"sharpened_quadrant_super", {.style = kSharpenedQuadrantStyle, .sharpened_quadrant = &kSharpenedSuper}},
    {"range_mode", {.style = kRangeModeStyle, .range_mode = &kRangeMode}},
    {"mode_flatten", {.style = kModeFlattenStyle, .mode_flatten = &kModeFlatten}},
    {"quadrant", {.style = kQuadrantStyle, .quadrant = &kQuadrant}},
    {"quadrant_super", {.style = kQuadrantStyle, .quadrant = &kQuadrantSuper}},
    {"posterize", {.blur = &kSigma, .style = kPosterizeStyle, .posterize = &kPosterize}},
    {"posterize_toned",
     {.blur = &kAnchoredLines, .tone_amount = 0.5F, .style = kPosterizeStyle, .posterize = &kEvenPosterize}},
    {"colour_fill", {.colour_fill = &kFill}},
    {"halftone", {.halftone = &kHalftone}},
    {"halftone_super", {.halftone = &kHalftoneSuper}},
    {"line_art", {.blur2 = &kLightDetail, .line_art = &kLineArt}},
    {"line_art_diagonal", {.ink_colour = kNavy, .blur2 = &kAnchored, .line_art = &kDiagonalLineArt}},
    {"tone_line", {.blur2 = &kLightDetail, .tone_line = &kToneLine}},
    {"flat_mask", {.ink_colour = kCharcoal, .blur2 = &kAnchored, .flat_mask = &kFlatMask}},
    {"threshold_mask", {.blur2 = &kLightDetail, .threshold_mask = &kThresholdMask}},
    {"tone_mask", {.blur2 = &kLightDetail, .tone_mask = &kToneMask}},
    {"adaptive_mask", {.blur2 = &kSigmaLines, .adaptive_mask = &kAdaptiveMask}},
    {"line_merge", {.blur2 = &kSigma, .line_merge = &kLineMerge}},
    {"outlined_areas",
     {.blur = &kLightDetail,
      .tone_amount = 0.8F,
      .style = kRangeModeStyle,
      .range_mode = &kFullRangeMode,
      .flat_mask = &kOutlines}},
    {"flat_colour_adaptive", {.blur = &kDetail, .reuse_blur = true, .adaptive_mask = &kFlatColourMask}},
    {"dither", {.dither = &kDither}},
    {"dither_dots", {.ink_colour = kNavy, .blur2 = &kLightDetail, .dither = &kDitherDots}},
};

}  // namespace

const std::vector<Look>& all_looks() { return kLooks; }

const SettingsRecord& look(std::string_view name) {
  const auto found =
      std::find_if(kLooks.begin(), kLooks.end(), [&](const Look& each) { return each.name == name; });
  if (found == kLooks.end()) throw std::out_of_range("no such look");
  return found->settings;
}

Pipeline::Pipeline(const SettingsRecord& record, const host::BytePicture& picture) : settings(record) {
  set_picture(picture);
}

void Pipeline::set_picture(const host::BytePicture& picture) {
  const EntrySource source = picture.as_source();
  for (int k = 0; k < 4; ++k) settings.planes[k] = static_cast<const Byte*>(source.planes[k]);
  settings.height = source.height;
  settings.width = source.width;
}

void Pipeline::analyse(HostCallbacks& host) {
  Plugin::HostGPGPU bridge(&host);
  values = {};
  const AnalysisBlock analysis = analyse_u8(&octant_levels_, &tables_, settings, &bridge);
  std::memcpy(values.data(), &analysis, sizeof analysis);
}

RenderedPlanes Pipeline::render_planes(HostCallbacks& host) const {
  Plugin::HostGPGPU bridge(&host);
  return render_u8(values.data(), &octant_levels_, &tables_, settings, &bridge);
}

host::BytePicture Pipeline::render(host::SimpleHost& host) const {
  RenderedPlanes result = render_planes(host);
  auto picture = host::BytePicture::copy_of(result);
  host.free_planes(result.planes);
  return picture;
}

host::BytePicture Pipeline::run(host::SimpleHost& host) {
  analyse(host);
  return render(host);
}

host::BytePicture small_picture(std::int32_t width, std::int32_t height, bool colour) {
  host::BytePicture picture = host::draw_test_picture(width, height);
  if (!colour) picture.channels = {picture.channels[1]};
  return picture;
}

}  // namespace velvane::test
