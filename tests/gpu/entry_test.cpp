// The entry, linked together with the stand-in runtime so that a test can set up the machine.
#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "bridge/current_host.h"
#include "gpu/on_emulator.h"
#include "support/test_host.h"

namespace velvane::test {
namespace {

using enum EntryCommand;
using emulator::Failing;
using emulator::Machine;
using Devices = std::vector<cudaDeviceProp>;
using Values = std::array<float, kEntryValueCount>;

class Entry : public OnEmulator {
 protected:
  Entry() { load(twin::sample_picture(23, 5)); }
  ~Entry() override {
    std::free(status.status_text);
    std::free(status.error_text);
  }

  void load(const twin::Picture& fresh) {
    picture = original = fresh;
    source = {picture.cells.data(), nullptr, {}, picture.width, picture.height, 0};
  }

  EntryError call(EntryCommand command) {
    const std::size_t allocations = emulator::live_allocations();
    Nuvik_Velvane_Entry(command, values.data(), &source, nullptr, &params, &status, &host);
    EXPECT_EQ(emulator::live_allocations(), allocations);
    EXPECT_EQ(current_host(), nullptr);
    return status.error_code;
  }

  /// Whether the command left the result that it gives on a sound machine.
  bool has_result_of(EntryCommand command) const {
    if (command == Render) return picture == twin::render(original, params, {values[0], values[1]});
    const DetailRange range = twin::analyse(original, params);
    return values == Values{range.lo, range.hi} && picture == original;
  }

  bool has_no_result() const { return picture == original && values == Values{}; }

  void start_afresh() {
    machine() = {};
    host.reset();
    load(original);
    values = {};
  }

  void expect_refusal(const std::string& about) {
    for (const EntryCommand command : {Analyse, Render}) {
      ASSERT_EQ(call(command), EntryError::EngineError) << about;
      EXPECT_NE(std::string(status.error_text).find(about), std::string::npos) << status.error_text;
    }
    EXPECT_EQ(machine().launches, 0);
    EXPECT_TRUE(has_no_result());
  }

  /// Runs a command on a `faulty` machine and returns that as it was left. The pixels end up in `picture`.
  Machine call_on(const Machine& faulty, EntryCommand command, bool pixels_on_device) {
    start_afresh();
    gpu::PixelBuffer on_device({picture.height, picture.width}, gpu::Layout::Dense);
    on_device.copy_from(picture.cells.data(), cudaMemcpyHostToDevice);
    if (pixels_on_device) source.device_pixels = on_device.data();
    machine() = faulty;
    call(command);
    Machine after = std::exchange(machine(), {});
    if (pixels_on_device) picture = download(on_device);
    return after;
  }

  /// Of a command during which runtime calls failed. Those that only give something back do not count.
  void expect_outcome(EntryCommand command, const Machine& after) {
    const auto first = std::ranges::find_if_not(after.failed_calls, [](std::string_view name) {
      return name.starts_with("cudaFree") || name.starts_with("cudaDestroy");
    });
    if (first == after.failed_calls.end()) {
      EXPECT_EQ(status.error_code, EntryError::None);
      EXPECT_TRUE(has_result_of(command));
      return;
    }
    const std::string_view failed = *first;
    const cudaError_t failure = after.failure;
    SCOPED_TRACE(failed);
    // The wait for a download is the last call but for the release of the image.
    const bool after_download = source.device_pixels != nullptr && after.fail_call == after.calls - 2;
    EXPECT_TRUE(has_no_result() || (after_download && has_result_of(Render)));
    if (failed.starts_with("cudaGetDevice")) {
      EXPECT_EQ(status.error_code, EntryError::EngineError);
    } else if (failure == cudaErrorMemoryAllocation) {
      EXPECT_EQ(status.error_code, EntryError::OutOfMemory);
    } else {
      ASSERT_EQ(status.error_code, EntryError::StdException);
      EXPECT_EQ(status.error_text, std::string("CUDA error: ") + cudaGetErrorString(failure));
    }
  }

  twin::Picture original;
  twin::Picture picture;
  Values values{};
  EntrySource source{};
  BlurParams params{1.5F, 1, 2};
  EntryStatus status{};
  TestHost host;
};

TEST_F(Entry, AvailabilityAndStatusTextFollowTheDevices) {
  const struct {
    Devices devices;
    int driver_lead, info, available;
    const char* text;
  } cases[] = {
      {{{1, 2}}, 0, 0, 0, "Enabled: compute capability 1.2."},
      {{{1, 3}}, 0, 0, 1, "Enabled: compute capability 1.3."},
      {{{1, 3}, {2, 0}, {1, 1}}, 10, 2, 1, "Enabled: compute capability 2.0."},
      {{{9999, 9999}, {1, 12}}, 0, 0, 1, "Enabled: compute capability 1.9."},
      {{{12, 1}}, 0, 0, 1, "Enabled: compute capability 12.1."},
      {{{2, 0}}, -10, 2, 0, "Obsolete driver detected."},
      {{{9999, 9999}}, -10, 0, 0, "No NVIDIA card available."},
      {{}, 0, 1, 0, "NVIDIA card is unsupported or driver is out of date."},
      {{}, -10, 2, 0, "Missing driver."},
      {{}, 0, 7, 0, "No supported card available."},
  };
  for (const auto& [devices, driver_lead, info, available, text] : cases) {
    machine().devices = devices;
    machine().driver_version = emulator::kRuntimeVersion + driver_lead;
    status.info = info;
    Nuvik_Velvane_Entry(QueryDevice, nullptr, nullptr, nullptr, nullptr, &status, nullptr);
    EXPECT_EQ(call(DescribeDevice), EntryError::None);
    EXPECT_EQ(status.available, available) << text;
    EXPECT_STREQ(status.status_text, text);
  }
}

TEST_F(Entry, TheQueryDeclinesWhatACardCannotDo) {
  for (const auto& [radius, radius2, float_path, available] :
       {std::array{40, 40, 0, 1}, {41, 1, 0, 0}, {1, 41, 0, 0}, {1, 1, 1, 0}}) {
    start_afresh();
    params = {1, radius, radius2};
    source.float_path = float_path;
    call(QueryDevice);
    EXPECT_EQ(status.available, available);
    EXPECT_EQ(machine().calls > 0, available == 1);
  }
}

TEST_F(Entry, WarmUpAndResetNeverFailAndOtherNumbersOnlyClearTheError) {
  for (const auto& [command, reaches] :
       {std::pair{WarmUp, "cudaFree"}, {ResetDevice, "cudaDeviceReset"}, {EntryCommand{7}, ""}}) {
    start_afresh();
    machine().fail_call = 0;
    status.set_error("earlier", EntryError::Unknown);
    EXPECT_EQ(call(command), EntryError::None);
    EXPECT_EQ(status.error_text, nullptr);
    EXPECT_EQ(machine().last_call, reaches);
  }
}

TEST_F(Entry, TheFirstDeviceOfTheBestClassDoesTheWork) {
  const struct {
    Devices devices;
    int selected;
    unsigned cols;
  } cases[] = {{{{2, 0}, {7, 5}}, -1, 320},
               {{{1, 3}, {2, 0}, {3, 0}}, 1, 320},
               {{{1, 1}, {1, 2}, {1, 3}}, 1, 120},
               {{{1, 2}, {1, 0}}, -1, 120}};
  for (const auto& [devices, selected, cols] : cases) {
    start_afresh();
    machine().devices = devices;
    EXPECT_EQ(call(Analyse), EntryError::None);
    EXPECT_TRUE(has_result_of(Analyse));
    EXPECT_EQ(machine().selected_device, selected);
    EXPECT_EQ(machine().last_block.x, cols + 2 * params.radius);
  }
}

TEST_F(Entry, ADeviceThatTheBuildHasNoCodeForIsNeitherOfferedNorChosen) {
  machine() = {.devices = {{6, 1}, {7, 0}}, .oldest_capability = 75};
  call(QueryDevice);
  EXPECT_EQ(status.available, 0);
  expect_refusal("capability 7.5 or higher");

  machine().devices = {{7, 0}, {7, 5}, {8, 6}};
  call(QueryDevice);
  EXPECT_EQ(status.available, 1);
  EXPECT_EQ(call(Render), EntryError::None);
  EXPECT_EQ(machine().selected_device, 1);
}

TEST_F(Entry, AnalysisAndRenderEqualTheTwin) {
  load(twin::sample_picture(45, 19));
  for (const BlurParams& blur : {BlurParams{1.5F, 3, 16}, {0.4F, 8, 1}, {3, 4, 4}}) {
    params = blur;
    start_afresh();
    call(RequiredBorder);
    EXPECT_EQ(status.info, std::max(blur.radius, blur.radius2));
    values.fill(7);
    EXPECT_EQ(call(Analyse), EntryError::None);
    EXPECT_TRUE(has_result_of(Analyse));
    for (const Values& given : {values, Values{}, Values{5, 10}}) {
      start_afresh();
      values = given;
      EXPECT_EQ(call(Render), EntryError::None);
      EXPECT_TRUE(has_result_of(Render)) << blur.radius << ' ' << given[1];
      EXPECT_EQ(values, given);
    }
  }
}

TEST_F(Entry, PixelsOnTheDeviceArePreferredAndRenderedThere) {
  const twin::Picture other = twin::with_grey(original, twin::channel(original, 2));
  gpu::PixelBuffer on_device({other.height, other.width}, gpu::Layout::Dense);
  on_device.copy_from(other.cells.data(), cudaMemcpyHostToDevice);
  source.device_pixels = on_device.data();
  EXPECT_EQ(call(Analyse), EntryError::None);
  EXPECT_EQ(call(Render), EntryError::None);
  EXPECT_EQ(download(on_device), twin::render(other, params));
  EXPECT_EQ(picture, original);
}

TEST_F(Entry, AFlatColourSurvivesTheRangeOfItsOwnAnalysis) {
  // The luma is 102 in the render and 95 in the analysis, so the deviation, 0, is below the range, 1 to 1.
  load({2, 2, std::vector(4, twin::Pixel{121, 100, 70, 9})});
  call(Analyse);
  ASSERT_GT(values[0], 0);
  call(Render);
  EXPECT_EQ(picture.cells[0], (twin::Pixel{120, 99, 69, 9}));
}

TEST_F(Entry, WithoutABlurNothingChanges) {
  for (const BlurParams& none : {BlurParams{0, 41, 3}, {NAN, 3, 3}, {1, 0, 3}, {1, 3, -1}}) {
    params = none;
    values.fill(7);
    status.info = 7;
    for (const EntryCommand command : {RequiredBorder, Analyse, Render}) {
      EXPECT_EQ(call(command), EntryError::None);
    }
    EXPECT_EQ(status.info, 0);
    EXPECT_TRUE(has_no_result());
  }
}

TEST_F(Entry, WhatMakesNoSenseIsRefusedBeforeAnyLaunch) {
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"exceeds 40", [&] { params.radius = 41; }},
      {"exceeds 40", [&] { params.radius2 = 41; }},
      {"no CUDA device of compute capability 1.2 or higher",
       [&] {
         machine().devices = {{1, 1}};
       }},
      {"no CUDA device", [&] { machine().devices = {}; }},
      {"width is negative", [&] { source.width = -1; }},
      {"height is negative", [&] { source.height = -1; }},
      {"too many pixels", [&] { source.width = source.height = 46341; }},
      {"pixels are missing", [&] { source.host_pixels = nullptr; }},
  };
  for (const auto& [about, spoil] : cases) {
    start_afresh();
    params = {1, 1, 1};
    spoil();
    expect_refusal(about);
  }
}

TEST_F(Entry, AnImageWithoutPixelsIsDoneAtOnce) {
  for (const auto& [width, height] : {std::pair{0, 5}, {5, 0}}) {
    source = {nullptr, nullptr, {}, width, height, 0};
    EXPECT_EQ(call(Analyse), EntryError::None);
    EXPECT_EQ(call(Render), EntryError::None);
  }
  EXPECT_EQ(machine().calls, 0);
}

class EntryOnAFailingCard : public Entry,
                            public testing::WithParamInterface<std::pair<cudaError_t, Failing>> {};
INSTANTIATE_TEST_SUITE_P(Each, EntryOnAFailingCard,
                         testing::Values(std::pair{cudaErrorMemoryAllocation, Failing::Once},
                                         std::pair{cudaErrorLaunchFailure, Failing::Once},
                                         std::pair{cudaErrorUnknown, Failing::ForGood},
                                         std::pair{cudaErrorIllegalAddress, Failing::Late}));

TEST_P(EntryOnAFailingCard, EveryRuntimeCallMayFail) {
  // A second device makes the library select one.
  Machine faulty{.devices = {{1, 0}, {2, 0}}, .failure = GetParam().first, .failing = GetParam().second};
  std::set<std::string_view> failed_calls;
  for (const EntryCommand command : {Analyse, Render}) {
    for (const bool pixels_on_device : {false, true}) {
      for (faulty.fail_call = 0;; ++faulty.fail_call) {
        const Machine after = call_on(faulty, command, pixels_on_device);
        if (after.failed_calls.empty()) break;
        // Nobody misses the answer of the device that is too weak anyway.
        if (faulty.fail_call != 1 || faulty.failing == Failing::ForGood) expect_outcome(command, after);
        failed_calls.insert(after.failed_calls.front());
      }
    }
  }
  for (const char* name : {"cudaSetDevice", "launch_kernel", "cudaDeviceSynchronize", "cudaMemcpyToSymbol"}) {
    EXPECT_TRUE(failed_calls.contains(name)) << name;
  }
}

TEST_F(Entry, AStopAtAnyCheckpointIsQuiet) {
  const std::string trace = "0?1?";
  for (const EntryCommand command : {Analyse, Render}) {
    for (int stop = 0; stop <= 4; ++stop) {
      start_afresh();
      host.stop_at_checkpoint = stop;
      EXPECT_EQ(call(command), EntryError::None);
      EXPECT_EQ(host.trace, trace.substr(0, stop + 1));
      EXPECT_EQ(host.progress_total, 2);
      const bool finished = stop >= (command == Analyse ? 2 : 4);
      EXPECT_TRUE(finished ? has_result_of(command) : has_no_result()) << stop;
    }
  }
}

}  // namespace
}  // namespace velvane::test
