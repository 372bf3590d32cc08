// Every allocation is refused in turn, and every checkpoint asks to stop in turn.
#include <functional>

#include "bridge/boundary.h"
#include "bridge/current_host.h"
#include "engine/loaded_engine.h"

namespace velvane::test {
namespace {

/// What a command leaves behind, once the host has freed what it was given.
struct Outcome {
  EntryError error = EntryError::None;
  std::vector<float> samples;  ///< The analysis or the pixels; none when it is empty.
  bool wrote_result = false;

  bool is_empty() const {
    return std::all_of(samples.begin(), samples.end(), [](float sample) { return sample == 0; });
  }
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

using Command = std::function<Outcome(TestHost&)>;

template <class T, class Result>
std::vector<float> take_pixels(Result& result, TestHost& host) {
  std::vector<float> samples{static_cast<float>(result.width), static_cast<float>(result.height)};
  for (const auto& channel : host::Picture<T>::copy_of(result).channels) {
    samples.insert(samples.end(), channel.begin(), channel.end());
  }
  host.free_planes(result.planes);
  return samples;
}

class Sweep {
 public:
  Sweep(Command command, int pieces, bool as_codes) : command_(std::move(command)), host_(pieces, pieces) {
    host_.reports_piece_failures_as_codes = as_codes;
    expected_ = command_(host_);
    allocations_ = host_.allocations;
    checkpoints_ = host_.checkpoints;
    EXPECT_EQ(expected_.error, EntryError::None);
  }

  /// Returns how many of the refusals hit a worker.
  int refuse_each_allocation() {
    int failed_pieces = 0;
    for (int n = 0; n < allocations_; ++n) {
      host_.reset();
      host_.refuse_allocation = n;
      const Outcome outcome = command_(host_);
      failed_pieces += host_.failed_pieces;
      EXPECT_EQ(outcome.error, EntryError::OutOfMemory) << "allocation " << n;
      EXPECT_FALSE(outcome.wrote_result);
      expect_recovery(outcome);
    }
    return failed_pieces;
  }

  void stop_at_each_checkpoint() {
    for (int n = 0; n < checkpoints_; ++n) {
      host_.reset();
      host_.stop_at_checkpoint = n;
      const Outcome outcome = command_(host_);
      EXPECT_EQ(outcome.error, EntryError::None) << "checkpoint " << n;
      EXPECT_EQ(host_.checkpoints, n + 1);
      expect_recovery(outcome);
    }
  }

 private:
  void expect_recovery(const Outcome& outcome) {
    EXPECT_TRUE(outcome.is_empty());
    EXPECT_EQ(host_.live_handles(), 0U);
    host_.reset();
    EXPECT_EQ(command_(host_), expected_);
  }

  Command command_;
  TestHost host_;
  Outcome expected_;
  int allocations_;
  int checkpoints_;
};

/// Returns how often a worker failed.
int sweep(const Command& command) {
  int failed_pieces = 0;
  for (const auto& [pieces, as_codes] : {std::pair{1, false}, {2, false}, {2, true}}) {
    Sweep sweep(command, pieces, as_codes);
    failed_pieces += sweep.refuse_each_allocation();
    if (!as_codes) sweep.stop_at_each_checkpoint();
  }
  return failed_pieces;
}

template <class T>
void sweep_entry(const host::Picture<T>& picture) {
  LoadedEngine engine;
  engine.source = picture.as_source();
  const Command analyse = [&](TestHost& host) {
    engine.values.fill(1);
    const EntryError error = engine.call(EntryCommand::Analyse, &host);
    return Outcome{error, {engine.values.begin(), engine.values.end()}};
  };
  const Command render = [&](TestHost& host) {
    engine.result = {{.width = -1}};
    const EntryError error = engine.call(EntryCommand::Render, &host);
    if (engine.result.width == -1) return Outcome{error};
    return Outcome{error, take_pixels<T>(engine.result, host), true};
  };
  EXPECT_GT(sweep(analyse), 0);
  EXPECT_GT(sweep(render), 0);
}

TEST(Survival, OfTheEntry) {
  for (const bool colour : {true, false}) {
    sweep_entry(small_picture(20, 24, colour));
    sweep_entry(host::to_floats(small_picture(20, 24, colour)));
  }
}

TEST(Survival, OfAStopThatAWorkersAllocationReports) {
  const host::BytePicture picture = small_picture(20, 24, true);
  for (const bool as_code : {false, true}) {
    LoadedEngine engine;
    TestHost host(2);
    host.reports_piece_failures_as_codes = as_code;
    host.refusal = EntryError::Interrupted;
    host.refuse_allocation = 2;
    EXPECT_EQ(engine.render(picture, host), host::BytePicture{});
    EXPECT_GT(host.failed_pieces, 0);
  }
}

/// Runs an orchestrator as the entry would, on a thread that already has another host.
Outcome guarded(const std::function<std::vector<float>()>& orchestrator) {
  Plugin::HostGPGPU previous(nullptr);
  const HostSlotScope scope(&previous);
  EntryStatus status{};
  Outcome outcome;
  run_guarded(status, [&] { outcome.samples = orchestrator(); });
  outcome.error = status.error_code;
  status.set_error(nullptr, EntryError::None);
  EXPECT_EQ(current_host(), &previous);
  return outcome;
}

class SurvivalOf : public testing::TestWithParam<Look> {};
INSTANTIATE_TEST_SUITE_P(Each, SurvivalOf, testing::ValuesIn(all_looks()),
                         [](const auto& each) { return std::string(each.param.name); });

TEST_P(SurvivalOf, Look) {
  for (const bool colour : {true, false}) {
    const host::BytePicture picture = small_picture(6, 38, colour);
    Pipeline pipeline(GetParam().settings, picture);
    sweep([&](TestHost& host) {
      return guarded([&] {
        pipeline.analyse(host);
        return std::vector<float>(pipeline.values.begin(), pipeline.values.end());
      });
    });
    sweep([&](TestHost& host) {
      return guarded([&] {
        RenderedPlanes result = pipeline.render_planes(host);
        return take_pixels<Byte>(result, host);
      });
    });
  }
}

}  // namespace
}  // namespace velvane::test
