// The library that nvcc builds, as far as the machine allows. What needs a card also runs on the stand-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "gpu/twin.h"
#include "host/engine_library.h"
#include "support/test_host.h"

namespace velvane::test {
namespace {

class CardLibrary : public testing::Test {
 protected:
  static bool is_available(host::EngineLibrary& library) {
    library.status.available = 7;
    EXPECT_EQ(library.call(EntryCommand::QueryDevice), EntryError::None);
    EXPECT_LE(library.status.available, 1);
    return library.status.available == 1;
  }

  /// On a fresh copy of `original`, in `picture`.
  EntryError call(host::EngineLibrary& library, EntryCommand command) {
    picture = original;
    library.source = {picture.cells.data(), nullptr, {}, picture.width, picture.height, 0};
    return library.call(command, &host);
  }

  /// How many pixels of `picture` equal the twin's at none of these distances from its luma.
  int strays(const twin::Bytes& luma, std::initializer_list<int> distances) const {
    std::vector<bool> is_stray(luma.cells.size(), true);
    for (const int distance : distances) {
      twin::Bytes moved = luma;
      for (std::uint8_t& level : moved.cells) level = std::clamp(level + distance, 0, 255);
      const twin::Picture expected = twin::with_luma(original, moved);
      for (std::size_t i = 0; i < is_stray.size(); ++i) {
        if (picture.cells[i] == expected.cells[i]) is_stray[i] = false;
      }
    }
    return static_cast<int>(std::count(is_stray.begin(), is_stray.end(), true));
  }

  void expect_results_of_the_twin(host::EngineLibrary& library) {
    library.params = {1.5F, 3, 9};
    const DetailRange range = twin::analyse(original, library.params);
    ASSERT_EQ(call(library, EntryCommand::Analyse), EntryError::None) << library.status.error_text;
    EXPECT_EQ(library.values[0], range.lo);
    EXPECT_EQ(library.values[1], range.hi);

    // A card's power function is approximate, which now and then rounds a pixel's luma the other way.
    const twin::Bytes luma = twin::blur(twin::luma(original), library.params, range);
    ASSERT_EQ(call(library, EntryCommand::Render), EntryError::None) << library.status.error_text;
    EXPECT_EQ(strays(luma, {-1, 0, 1}), 0);
    EXPECT_LE(strays(luma, {0}), std::ssize(luma.cells) / 100);
  }

  /// Wider than a block of any kernel, and too large for a reduction in one step.
  const twin::Picture original = twin::sample_picture(330, 24);
  twin::Picture picture;
  TestHost host;
};

TEST_F(CardLibrary, EqualsTheTwinOnTheStandIn) {
  host::EngineLibrary library(VELVANE_EMULATED_LIBRARY);
  ASSERT_TRUE(is_available(library));
  expect_results_of_the_twin(library);
}

#ifdef VELVANE_CARD_LIBRARY
void expect_status_texts(host::EngineLibrary& library) {
  for (const auto& [info, without_a_card] : {std::pair{0, "No NVIDIA card available."},
                                             {1, "NVIDIA card is unsupported or driver is out of date."},
                                             {2, "Missing driver."},
                                             {3, "No supported card available."}}) {
    library.status.info = info;
    ASSERT_EQ(library.call(EntryCommand::DescribeDevice), EntryError::None);
    const std::string_view text = library.status.status_text;
    const bool has_a_card = text.starts_with("Enabled: ") || text == "Obsolete driver detected.";
    EXPECT_TRUE(has_a_card || text == without_a_card) << text;
  }
}

TEST_F(CardLibrary, EqualsTheTwinOnAUsableCardAndRefusesWithoutOne) {
  host::EngineLibrary library(VELVANE_CARD_LIBRARY);
  library.params = {1.5F, 5, 8};
  expect_status_texts(library);
  for (const auto command : {EntryCommand::WarmUp, EntryCommand::ResetDevice, EntryCommand::RequiredBorder}) {
    EXPECT_EQ(library.call(command), EntryError::None);
  }
  EXPECT_EQ(library.status.info, 8);

  if (is_available(library)) return expect_results_of_the_twin(library);
  EXPECT_EQ(call(library, EntryCommand::Render), EntryError::EngineError);
  EXPECT_NE(library.status.error_text, nullptr);
  EXPECT_EQ(picture, original);
}
#endif

}  // namespace
}  // namespace velvane::test
