// The library that nvcc builds, as far as it can be tried on a machine without a card.
#include <gtest/gtest.h>

#include "gpu/twin.h"
#include "host/engine_library.h"
#include "support/test_host.h"

namespace velvane::test {
namespace {

TEST(CardLibrary, WithoutACardItSaysSoAndLeavesThePixelsAlone) {
  host::EngineLibrary library(VELVANE_CARD_LIBRARY);
  library.params = {1.5F, 5, 8};
  library.status.available = 7;
  EXPECT_EQ(library.call(EntryCommand::QueryDevice), EntryError::None);
  if (library.status.available == 1) GTEST_SKIP() << "This machine has a card.";
  EXPECT_EQ(library.status.available, 0);

  for (const auto& [info, text] : {std::pair{0, "No NVIDIA card available."},
                                   {1, "NVIDIA card is unsupported or driver is out of date."},
                                   {2, "Missing driver."},
                                   {3, "No supported card available."}}) {
    library.status.info = info;
    EXPECT_EQ(library.call(EntryCommand::DescribeDevice), EntryError::None);
    EXPECT_STREQ(library.status.status_text, text);
  }
  for (const auto command : {EntryCommand::WarmUp, EntryCommand::ResetDevice, EntryCommand::RequiredBorder}) {
    EXPECT_EQ(library.call(command), EntryError::None);
  }
  EXPECT_EQ(library.status.info, 8);

  TestHost host;
  twin::Picture picture = twin::sample_picture(20, 10);
  library.source = {picture.cells.data(), nullptr, {}, picture.width, picture.height, 0};
  EXPECT_EQ(library.call(EntryCommand::Render, &host), EntryError::EngineError);
  EXPECT_NE(library.status.error_text, nullptr);
  EXPECT_EQ(picture, twin::sample_picture(20, 10));
}

}  // namespace
}  // namespace velvane::test
