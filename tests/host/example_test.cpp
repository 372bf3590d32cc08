// The example program, run as a user would run it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "host/example/png_file.h"

namespace velvane::test {
namespace {

namespace fs = std::filesystem;

class Example : public testing::Test {
 protected:
  void SetUp() override { fs::create_directory(folder_); }
  void TearDown() override { fs::remove_all(folder_); }

  /// Runs it in an empty folder, with `errors` as its standard error.
  int run(const std::string& arguments) const {
    const std::string command =
        "cd '" + folder_.string() + "' && '" VELVANE_EXAMPLE "' " + arguments + " 2>errors";
    return WEXITSTATUS(std::system(command.c_str()));
  }

  const fs::path folder_ = fs::temp_directory_path() / ("velvane_example_" + std::to_string(getpid()));
};

TEST_F(Example, KeepsDepthChannelsAndAlpha) {
  const host::BytePicture colour = host::draw_test_picture(30, 20);
  const host::BytePicture grey{30, 20, {colour.channels[0]}};
  const host::FloatPicture deep{2, 1, {{1000.0F / 65535, 65534.0F / 65535}}};
  const host::PngFile files[] = {
      {colour, std::vector<std::uint16_t>(600, 77)}, {grey, {}}, {deep, {0, 40000}}};
  for (const host::PngFile& file : files) {
    host::write_png(folder_ / "in.png", file);
    ASSERT_EQ(run("--blurring 0 in.png -o copy.png"), 0);
    EXPECT_EQ(host::read_png(folder_ / "copy.png").picture, file.picture);

    ASSERT_EQ(run("in.png --threads 2"), 0);
    const host::PngFile blurred = host::read_png(folder_ / "blurred.png");
    EXPECT_NE(blurred.picture, file.picture);
    EXPECT_EQ(blurred.picture.index(), file.picture.index());
    EXPECT_EQ(blurred.alpha, file.alpha);
  }
}

TEST_F(Example, FailsWithOneLineAndNoOutput) {
  host::write_png(folder_ / "cut.png", {host::draw_test_picture(30, 20), {}});
  fs::resize_file(folder_ / "cut.png", 200);
  for (const char* arguments : {"missing.png", "cut.png", "--radius 3x", "--blurring nan", "--threads 0",
                                "--radius2", "--sharpen", "-o no/such/folder.png", "-o ."}) {
    EXPECT_EQ(run(arguments), 1) << arguments;
    std::ifstream errors(folder_ / "errors");
    EXPECT_EQ(std::count(std::istreambuf_iterator<char>(errors), {}, '\n'), 1) << arguments;
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), {}), 2) << arguments;
  }
}

}  // namespace
}  // namespace velvane::test
