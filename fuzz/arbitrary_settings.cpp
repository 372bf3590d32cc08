#include "arbitrary_settings.h"

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>

#include "support/looks.h"

namespace velvane::fuzz {

std::int32_t Arbitrary::integer() {
  if (!rarely()) return between(-1, 14);
  return flag() ? ConsumeIntegral<std::int32_t>()
                : PickValueInArray({INT_MIN, INT_MAX, INT_MAX - 1, 127, 128, 255, 256});
}

std::int32_t Arbitrary::count() { return rarely() ? between(INT_MIN, 0) : between(0, 4); }

float Arbitrary::real(float usual_most) {
  if (!rarely()) return usual_most * static_cast<float>(between(0, 20)) / 20;
  if (flag()) return std::bit_cast<float>(ConsumeIntegral<std::uint32_t>());
  return PickValueInArray(
      {NAN, INFINITY, -INFINITY, FLT_MAX, -FLT_MAX, FLT_MIN, -1.0F, 2.0F, 1.95F, 255.0F, 1e30F});
}

template <class Spec>
const Spec* ArbitrarySettings::keep(const Spec& spec) {
  const auto kept = std::make_shared<const Spec>(spec);
  sub_records_.push_back(kept);
  return kept.get();
}

ArbitrarySettings::ArbitrarySettings(Arbitrary& any) : any_(any) {
  record.blur = blur();
  record.blur2 = blur();
  record.reuse_blur = any.flag();
  record.tone_mode = any.between(0, 1);
  record.tone_amount = any.real();
  record.ink_colour = colour();
  record.style = any.between(-1, kNoStyle + 1);
  if (!any.rarely()) choose_style();
  choose_effects();
}

const BlurSpec* ArbitrarySettings::blur() {
  Arbitrary& a = any_;
  if (!a.flag()) return nullptr;
  return keep(BlurSpec{a.between(-1, 3), a.integer(), a.integer(), a.between(0, 1), a.real(), a.integer(),
                       a.integer()});
}

Colour ArbitrarySettings::colour() {
  const float first = any_.real();
  return any_.flag() ? Colour{first, any_.real(), any_.real()} : Colour{first, first, first};
}

void ArbitrarySettings::choose_style() {
  Arbitrary& a = any_;
  SettingsRecord& s = record;
  // The tables are the caller's, so a level count cannot exceed them.
  const auto levels = [&] { return std::min(a.integer(), test::Pipeline::kMostLevels); };
  switch (s.style) {
    case kRangeMedianStyle:
      s.range_median = keep<RangeMedianStyleSpec>({a.integer(), a.integer(), a.real(2), a.between(0, 1)});
      break;
    case kOctantStyle:
      s.octant = keep<OctantStyleSpec>({a.real(2), a.real(), a.flag()});
      break;
    case kOpenCloseStyle:
      s.open_close = keep<OpenCloseStyleSpec>({a.integer(), a.real(), a.real(-1)});
      break;
    case kSharpenedQuadrantStyle:
      s.sharpened_quadrant =
          keep<SharpenedQuadrantStyleSpec>({a.real(), a.integer(), a.real(), a.between(0, 1)});
      break;
    case kRangeModeStyle:
      s.range_mode = keep<RangeModeStyleSpec>({a.integer(), a.integer(), a.count(), a.real(2)});
      break;
    case kModeFlattenStyle:
      s.mode_flatten = keep<ModeFlattenStyleSpec>({a.integer(), a.real(2)});
      break;
    case kQuadrantStyle:
      s.quadrant = keep<QuadrantStyleSpec>({a.integer(), a.real(), a.integer(), a.real(), a.between(0, 1)});
      break;
    default:
      s.posterize = keep<PosterizeStyleSpec>({levels(), levels(), a.real(), a.real(), a.count(), a.real()});
  }
}

void ArbitrarySettings::choose_effects() {
  Arbitrary& a = any_;
  SettingsRecord& s = record;
  const auto on = [&] { return a.between(0, 3) == 3; };
  const auto option = [&] { return a.between(0, 2); };
  if (on()) s.colour_fill = keep<ColourFillSpec>({colour(), colour()});
  if (on()) {
    s.halftone = keep<HalftoneSpec>({a.integer(), a.real(90), a.real(90), a.real(90), a.real(90), option(),
                                     a.real(), a.integer(), a.integer()});
  }
  if (on()) s.line_art = keep<LineArtSpec>({a.real(), a.integer(), a.real(), option()});
  if (on()) s.tone_line = keep<ToneLineSpec>({a.real(), a.real(), a.integer(), a.real(), a.real(), option()});
  if (on()) {
    s.flat_mask = keep<FlatMaskSpec>(
        {a.flag(), a.integer(), a.integer(), a.count(), a.count(), a.integer(), a.real(), a.real()});
  }
  if (on()) s.threshold_mask = keep<ThresholdMaskSpec>({a.real(), a.real(), a.flag(), a.real()});
  if (on()) {
    s.tone_mask = keep<ToneMaskSpec>(
        {a.real(), a.real(), a.real(), a.integer(), a.real(), a.flag(), a.real(), option()});
  }
  if (on()) {
    const std::int32_t binomial = option();
    s.adaptive_mask =
        keep<AdaptiveMaskSpec>({a.real(), binomial, a.real(5), binomial != 0 ? a.count() : a.integer(),
                                a.real(), a.flag(), a.real()});
  }
  if (on()) {
    s.line_merge =
        keep<LineMergeSpec>({colour(), a.real(), a.integer(), a.real(), a.integer(), a.real(), option()});
  }
  if (on()) {
    s.dither = keep<DitherSpec>(
        {a.real(), a.real(), a.integer(), a.real(), a.integer(), a.integer(), a.integer(), a.integer()});
  }
}

}  // namespace velvane::fuzz
