// Every blur, style and effect through the 8-bit orchestrators.
#include "support/looks.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <span>

#include "bridge/errors.h"
#include "support/grid.h"
#include "support/test_host.h"

namespace velvane::test {
namespace {

struct Pinned {
  std::string_view name;
  std::int32_t margin;
  int extra_checkpoints;  ///< Of a colour render, beyond the twenty that every render has.
  std::uint32_t colour;   ///< Fingerprints of the analysis and the render together.
  std::uint32_t grey;
};

constexpr Pinned kPinned[] = {
    {"blur_detail", 7, 4, 0xE3F80D37, 0x4211327D},
    {"blur_anchored", 16, 4, 0xF310C2CB, 0xB40BF6A4},
    {"blur_anchored_separable", 28, 5, 0xE37316F7, 0x560AD569},
    {"blur_sigma", 12, 3, 0xF22A8F74, 0xEACB64B9},
    {"blur_sigma_separable", 14, 3, 0xC0DE7119, 0x4A68F0E9},
    {"tone_stretch", 0, 0, 0x18E90360, 0x1B1EF76E},
    {"tone_lift", 0, 0, 0x0B8A2ADC, 0x95ABF8CE},
    {"range_median", 24, 9, 0x8F41C7BD, 0xC08EC53B},
    {"range_median_separable", 24, 9, 0x95416182, 0xA4C6854C},
    {"octant", 16, 6, 0x5A454419, 0x3689B82A},
    {"octant_three_sets", 2, 6, 0x4263D3EA, 0x67FFBDDE},
    {"open_close", 10, 9, 0xB22474BC, 0x8827DA4F},
    {"sharpened_quadrant", 9, 3, 0xB28982B7, 0x56C7ACC2},
    {"sharpened_quadrant_super", 24, 3, 0xD3B5B647, 0x53AF965B},
    {"range_mode", 30, 6, 0xD4EAB0D8, 0x8DAAA742},
    {"mode_flatten", 12, 6, 0x0BC3D15F, 0x3A68D98F},
    {"quadrant", 15, 4, 0x5652A94F, 0x00457A03},
    {"quadrant_super", 12, 4, 0x877F7836, 0xD9B2AC14},
    {"posterize", 12, 4, 0xE7D64AB4, 0x40683463},
    {"posterize_toned", 28, 6, 0xC1F378CF, 0x7B037319},
    {"colour_fill", 0, 0, 0x70A3444A, 0x6DF61153},
    {"halftone", 0, 0, 0xB37904C7, 0x83C53519},
    {"halftone_super", 0, 0, 0x46E430B4, 0x9C86F64C},
    {"line_art", 8, 10, 0x63D6A8AD, 0x85073434},
    {"line_art_diagonal", 16, 14, 0xD34CEFDE, 0x86806BD3},
    {"tone_line", 8, 7, 0xE49DCBDD, 0x008D8D12},
    {"flat_mask", 49, 11, 0x8E6392A8, 0xE1F85799},
    {"threshold_mask", 2, 4, 0x39E0E5F0, 0x71E14358},
    {"tone_mask", 8, 14, 0xBA187A4C, 0xCAFB9D02},
    {"adaptive_mask", 14, 3, 0xCFFC3652, 0x48786C71},
    {"line_merge", 12, 16, 0xCD1F906C, 0x352C8E4B},
    {"outlined_areas", 54, 12, 0x84C5AA3B, 0xD18D035B},
    {"flat_colour_adaptive", 11, 4, 0x0A45C0D7, 0x1B21C3C2},
    {"dither", 0, 0, 0xDB1A712B, 0x2F40DFC0},
    {"dither_dots", 2, 4, 0x5F12BCE1, 0xE9BD21BB},
};

std::uint32_t fingerprint(const Pipeline& pipeline, const host::BytePicture& picture) {
  std::uint32_t hash = 2166136261;
  const auto add = [&hash](const auto& samples) {
    for (const std::byte byte : std::as_bytes(std::span(samples))) {
      hash = (hash ^ std::to_integer<Byte>(byte)) * 16777619;
    }
  };
  add(pipeline.values);
  for (const auto& channel : picture.channels) add(channel);
  return hash;
}

host::BytePicture run(const SettingsRecord& settings, const host::BytePicture& picture, int pieces = 1) {
  TestHost host(pieces, pieces > 1 ? 3 : 1);
  host::BytePicture result = Pipeline(settings, picture).run(host);
  EXPECT_EQ(host.live_handles(), 0U);
  return result;
}

TEST(Looks, ArePinned) {
  ASSERT_EQ(std::size(kPinned), all_looks().size());
  for (const Pinned& pinned : kPinned) {
    for (const bool colour : {true, false}) {
      SCOPED_TRACE(testing::Message() << pinned.name << (colour ? " in colour" : " in grey"));
      const host::BytePicture picture = small_picture(93, 61, colour);
      Pipeline pipeline(look(pinned.name), picture);
      TestHost host;
      pipeline.analyse(host);
      host.reset();
      const std::uint32_t actual = fingerprint(pipeline, pipeline.render(host));
      EXPECT_EQ(actual, colour ? pinned.colour : pinned.grey) << "0x" << std::hex << actual;
      EXPECT_EQ(required_border_u8(pipeline.settings), pinned.margin);
      EXPECT_TRUE(!colour || host.checkpoints == 20 + pinned.extra_checkpoints) << host.trace;
    }
  }
}

TEST(Looks, ThatDependOnThePieceCountArePinnedInSeveralToo) {
  const host::BytePicture picture = small_picture(93, 61, true);
  for (const auto& [name, expected] : {std::pair{"outlined_areas", 0x7ED5C74AU}, {"line_art", 0x2A2F91D0U}}) {
    Pipeline pipeline(look(name), picture);
    TestHost host(8);
    const host::BytePicture result = pipeline.run(host);
    EXPECT_EQ(fingerprint(pipeline, result), expected) << name;
    EXPECT_NE(result, run(look(name), picture)) << name;
  }
}

void expect_alike(const host::BytePicture& a, const host::BytePicture& b, int tolerance) {
  ASSERT_EQ(a.channels.size(), b.channels.size());
  for (std::size_t k = 0; k < a.channels.size(); ++k) {
    const auto row = [k](const host::BytePicture& picture) {
      return Bytes::of(1, picture.pixel_count(), [&](int /*y*/, int x) { return picture.channels[k][x]; });
    };
    EXPECT_TRUE(same(row(a), row(b), tolerance));
  }
}

TEST(Looks, WorkAtAnySizeInAnyNumberOfPieces) {
  for (const auto& [width, height] : {std::pair{1, 1}, {1, 7}, {7, 1}, {2, 2}, {5, 3}, {23, 67}}) {
    for (const bool colour : {true, false}) {
      const host::BytePicture picture = small_picture(width, height, colour);
      for (const auto& [name, settings] : all_looks()) {
        SCOPED_TRACE(testing::Message()
                     << name << ", " << width << " x " << height << (colour ? ", colour" : ", grey"));
        const host::BytePicture whole = run(settings, picture);
        EXPECT_EQ(whole.pixel_count(), picture.pixel_count());
        const bool darkens_colour = colour && name == "line_art";
        for (const int pieces : {3, 8}) {
          const host::BytePicture banded = run(settings, picture, pieces);
          if (settings.flat_mask == nullptr) expect_alike(banded, whole, darkens_colour ? 1 : 0);
        }
      }
    }
  }
}

SettingsRecord all_effects(Colour ink) {
  SettingsRecord settings = look("outlined_areas");
  settings.ink_colour = ink;
  settings.blur2 = look("line_art").blur2;
  settings.colour_fill = look("colour_fill").colour_fill;
  settings.halftone = look("halftone_super").halftone;
  settings.line_art = look("line_art_diagonal").line_art;
  settings.tone_line = look("tone_line").tone_line;
  settings.threshold_mask = look("threshold_mask").threshold_mask;
  settings.tone_mask = look("tone_mask").tone_mask;
  settings.adaptive_mask = look("adaptive_mask").adaptive_mask;
  settings.line_merge = look("line_merge").line_merge;
  settings.dither = look("dither_dots").dither;
  return settings;
}

TEST(Looks, CombineInAnyInkWithoutReadingFreshMemory) {
  for (const Colour ink : {Colour{0, 0, 0}, {0.3F, 0.3F, 0.3F}, {0.5F, 0, 0.1F}}) {
    for (const bool colour : {true, false}) {
      for (const int side : {1, 30}) {
        const host::BytePicture picture = small_picture(side, side, colour);
        Pipeline pipeline(all_effects(ink), picture);
        TestHost host(2);
        const host::BytePicture first = pipeline.run(host);
        EXPECT_EQ(first.channels.size(), colour || ink[0] != ink[1] ? 3 : 1);
        EXPECT_EQ(pipeline.run(host), first);
      }
    }
  }
}

TEST(Looks, BlackLinesMergeOnAGreyCanvasAsOnAColourOne) {
  const LineMergeSpec black_highlights{{0, 0, 0}, 0.2F, 1, 0.4F, 2, 0, 0};
  const host::BytePicture grey = small_picture(40, 30, false);
  const host::BytePicture tripled{40, 30, {grey.channels[0], grey.channels[0], grey.channels[0]}};
  const host::BytePicture result = run({.line_merge = &black_highlights}, grey);
  EXPECT_EQ(result,
            (host::BytePicture{40, 30, {run({.line_merge = &black_highlights}, tripled).channels[1]}}));
  EXPECT_NE(result, grey);
}

TEST(Looks, AFlatMaskWithNoStyleResultToUseReadsTheBlurredGuide) {
  SettingsRecord settings = look("flat_mask");
  const BlurSpec wide{kDetailBlur, 0, 0, 0, 1, 2, 90};
  settings.blur2 = &wide;
  const host::BytePicture picture = small_picture(40, 30, true);
  const host::BytePicture expected = run(settings, picture);
  FlatMaskSpec wants_style = *settings.flat_mask;
  wants_style.use_style_result = true;
  settings.flat_mask = &wants_style;
  EXPECT_EQ(run(settings, picture), expected);
  EXPECT_EQ(required_border_u8(settings), 90);
}

TEST(Looks, AWhitePageStaysWhiteUnderTheToneEffects) {
  const host::BytePicture page{12, 12, {std::vector<Byte>(144, 255)}};
  EXPECT_EQ(run(look("tone_line"), page), page);
  EXPECT_EQ(run(look("tone_mask"), page), page);
}

TEST(Looks, WhatIsNotSelectedDoesNothing) {
  const BlurSpec unknown_method{3, 3, 20, 1, 1, 3, 3};
  const BlurSpec no_strength{kDetailBlur, 3, 20, 1, NAN, 3, 3};
  const OctantStyleSpec no_amount{0, 0.5F, false};
  const LineArtSpec clear{0.4F, 2, 1, 0};
  const LineArtSpec undefined{0.4F, 2, NAN, 0};
  const host::BytePicture picture = small_picture(12, 9, true);
  for (const SettingsRecord& settings : {SettingsRecord{.blur = &unknown_method},
                                         {.blur = &no_strength},
                                         {.style = 9},
                                         {.style = kOctantStyle, .octant = &no_amount},
                                         {.line_art = &clear},
                                         {.line_art = &undefined}}) {
    EXPECT_EQ(run(settings, picture), picture);
  }
}

TEST(Looks, AStyleWithoutItsRecordsIsAnError) {
  const host::BytePicture picture = small_picture(4, 4, true);
  for (std::int32_t style = 0; style < kNoStyle; ++style) {
    EXPECT_THROW(run({.style = style}, picture), Nuvik::Exception);
    EXPECT_THROW(required_border_u8({.style = style}), Nuvik::Exception);
  }
  TestHost host;
  Plugin::HostGPGPU bridge(&host);
  for (const char* name : {"octant", "posterize"}) {
    const Pipeline pipeline(look(name), picture);
    EXPECT_THROW(analyse_u8(nullptr, nullptr, pipeline.settings, &bridge), Nuvik::Exception);
    EXPECT_THROW(render_u8(pipeline.values.data(), nullptr, nullptr, pipeline.settings, &bridge),
                 Nuvik::Exception);
  }
}

TEST(Margins, GrowWithThePassesAndSaturate) {
  const std::pair<RangeModeStyleSpec, std::int32_t> cases[] = {
      {{6, 0, 1, 1}, 6}, {{6, 0, 30, 1}, 217}, {{INT_MAX, 0, 2, 1}, INT_MAX}, {{1, 0, INT_MAX, 1}, INT_MAX}};
  for (const auto& [spec, margin] : cases) {
    EXPECT_EQ(required_border_u8({.style = kRangeModeStyle, .range_mode = &spec}), margin);
  }
  const BlurSpec widest{kAnchoredSigmaBlur, INT_MAX, 0, 1, 0, 0, 0};
  const BlurSpec negative{kAnchoredSigmaBlur, INT_MIN, 0, 1, 0, 0, 0};
  EXPECT_EQ(required_border_u8({.blur = &widest}), INT_MAX);
  EXPECT_EQ(required_border_u8({.blur = &negative}), 4);
  // A second blur counts only where it runs.
  EXPECT_EQ(required_border_u8({.blur2 = &widest}), 0);
  const SettingsRecord reused{
      .blur = &negative, .reuse_blur = true, .blur2 = &widest, .line_art = look("line_art").line_art};
  EXPECT_EQ(required_border_u8(reused), 8);
}

}  // namespace
}  // namespace velvane::test
