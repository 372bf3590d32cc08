// The protocol, through the loaded library.
#include <dlfcn.h>
#include <malloc.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/loaded_engine.h"

namespace velvane::test {
namespace {

using Values = std::array<float, kEntryValueCount>;

TEST(Entry, KnowsNoDevice) {
  LoadedEngine engine;
  engine.status.available = 1;
  engine.call(EntryCommand::QueryDevice);
  EXPECT_EQ(engine.status.available, 0);
  engine.call(EntryCommand::DescribeDevice);
  engine.call(EntryCommand::DescribeDevice);
  EXPECT_STREQ(engine.status.status_text, "Unable to load CUDA.");
}

TEST(Entry, IdleCommandsOnlyClearTheError) {
  LoadedEngine engine;
  for (const int command : {2, 3, 7, -1}) {
    engine.status = {.info = 42, .error_text = strdup("old"), .error_code = EntryError::Unknown};
    engine.entry(static_cast<EntryCommand>(command), nullptr, nullptr, nullptr, nullptr, &engine.status,
                 nullptr);
    EXPECT_EQ(engine.status.error_code, EntryError::None);
    EXPECT_EQ(engine.status.error_text, nullptr);
    EXPECT_EQ(engine.status.info, 42);
  }
}

TEST(Entry, BorderIsTheLargerRadiusOfABlurThatRuns) {
  const std::pair<BlurParams, int> cases[] = {{{1, 3, 15}, 15}, {{1, 20, 7}, 20},  {{1, INT_MAX, 1}, INT_MAX},
                                              {{0, 3, 15}, 0},  {{NAN, 3, 15}, 0}, {{1, 0, 15}, 0},
                                              {{1, 3, -1}, 0}};
  LoadedEngine engine;
  engine.source.float_path = 1;
  for (const auto& [params, border] : cases) {
    for (EntrySource* source : {&engine.source, static_cast<EntrySource*>(nullptr)}) {
      engine.status.info = -1;
      engine.entry(EntryCommand::RequiredBorder, nullptr, source, nullptr, &params, &engine.status, nullptr);
      EXPECT_EQ(engine.status.info, border);
    }
  }
}

TEST(Entry, ReportsProgressAndAsksToStopInAFixedOrder) {
  const host::BytePicture bytes = small_picture(9, 8, true);
  const host::FloatPicture floats = host::to_floats(small_picture(9, 8, false));
  LoadedEngine engine;
  TestHost host;
  const auto trace = [&] { return std::exchange(host.trace, ""); };
  engine.analyse(bytes, host);
  EXPECT_EQ(trace(), std::string(7, '?'));
  engine.render(bytes, host);
  EXPECT_EQ(trace(), "0?1?????2?3?4?5?6?7?8?9?");
  engine.analyse(floats, host);
  EXPECT_EQ(trace(), std::string(6, '?'));
  engine.render(floats, host);
  EXPECT_EQ(trace(), "0?1?????2?");
  EXPECT_EQ(host.progress_total, 10);
  EXPECT_TRUE(host.jobs.empty());
}

TEST(Entry, WithoutABlurCopiesAndMeasuresNothing) {
  LoadedEngine engine({0, 3, 15});
  TestHost host(3);
  for (const bool colour : {false, true}) {
    const host::BytePicture picture = small_picture(9, 8, colour);
    engine.values.fill(1);
    engine.analyse(picture, host);
    EXPECT_EQ(engine.values, Values{});
    EXPECT_EQ(engine.render(picture, host), picture);
  }
}

TEST(Entry, MapsEveryFailureToItsCode) {
  struct FailingHost : TestHost {
    Handle allocate_handle(std::size_t /*size*/) override {
      fail(*this);
      return nullptr;
    }
    // Without an error, its null is a handle, and one that cannot be locked.
    void free_handle(Handle /*handle*/) override {}
    using TestHost::report;
    std::function<void(FailingHost&)> fail;
  };
  const struct {
    std::function<void(FailingHost&)> fail;
    EntryError code;
    const char* text;
  } cases[] = {
      {[](auto& host) { host.report(EntryError::OutOfMemory, "dropped"); }, EntryError::OutOfMemory, nullptr},
      {[](auto& host) { host.report(EntryError::None); }, EntryError::OutOfMemory, nullptr},
      {[](auto&) { throw Nuvik::Interrupted(); }, EntryError::Interrupted, nullptr},
      {[](auto& host) { host.report(EntryError::StringThrown); }, EntryError::StringThrown, ""},
      {[](auto& host) { host.report(EntryError::EngineError, "four"); }, EntryError::EngineError, "four"},
      {[](auto& host) { host.report(EntryError::Unknown, "six"); }, EntryError::StdException, "six"},
      {[](auto&) { throw std::logic_error("own"); }, EntryError::StdException, "own"},
      {[](auto&) { throw 6; }, EntryError::Unknown, nullptr}};
  const host::BytePicture picture = small_picture(4, 4, true);
  LoadedEngine engine;
  engine.source = picture.as_source();
  for (const auto& c : cases) {
    FailingHost host;
    host.fail = c.fail;
    EXPECT_EQ(engine.call(EntryCommand::Render, &host), c.code);
    EXPECT_STREQ(engine.status.error_text, c.text);
  }
}

TEST(Entry, RefusesAnImageThatMakesNoSenseBeforeReadingIt) {
  char no_pixels = 0;
  const struct {
    std::int32_t width, height;
    void* green;
    const char* word;
  } cases[] = {{-1, 5, &no_pixels, "width"},
               {0, INT_MIN, &no_pixels, "height"},
               {65536, 32768, &no_pixels, "pixel count"},
               {5, 5, nullptr, "green"}};
  LoadedEngine engine;
  TestHost host;
  for (const auto& c : cases) {
    for (const EntryCommand command : {EntryCommand::Analyse, EntryCommand::Render}) {
      for (const bool in_floats : {false, true}) {
        engine.source = {nullptr, nullptr, {&no_pixels, c.green, &no_pixels}, c.width, c.height, in_floats};
        ASSERT_EQ(engine.call(command, &host), EntryError::EngineError);
        EXPECT_NE(std::strstr(engine.status.error_text, c.word), nullptr) << engine.status.error_text;
      }
    }
  }
  EXPECT_EQ(host.allocations, 0);
}

TEST(Entry, AnImageWithoutPixelsIsNoWork) {
  LoadedEngine engine;
  TestHost host;
  engine.analyse(host::FloatPicture{0, 7, {}}, host);
  EXPECT_EQ(engine.render(host::BytePicture{7, 0, {}}, host), (host::BytePicture{7, 0, {}}));
  EXPECT_EQ(engine.render(host::FloatPicture{0, 7, {}}, host), (host::FloatPicture{0, 7, {}}));
  EXPECT_EQ(host.allocations + host.checkpoints, 0);
}

TEST(Entry, LoadingAndUnloadingLeaksNothing) {
  const host::BytePicture picture = small_picture(70, 40, true);
  const auto heap_after = [&](int cycles) {
    for (int i = 0; i < cycles; ++i) {
      TestHost host(3);
      LoadedEngine engine;
      engine.call(EntryCommand::DescribeDevice);
      engine.render(picture, host);
      host.refuse_allocation = host.allocations + 1;
      EXPECT_EQ(engine.call(EntryCommand::Analyse, &host), EntryError::OutOfMemory);
    }
    EXPECT_EQ(dlopen(VELVANE_LIBRARY, RTLD_NOW | RTLD_NOLOAD), nullptr);
    return static_cast<double>(mallinfo2().uordblks);
  };
  // The allocator's caches move the figure a little; the smallest block a cycle would move it more.
  const double settled = heap_after(50);
  EXPECT_LT(heap_after(200) - settled, 200 * 32);
}

}  // namespace
}  // namespace velvane::test
