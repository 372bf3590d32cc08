// A worker's allocation is refused while another worker is in a call that succeeds. Both report through the
// host's one error code.
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <set>

#include "engine/loaded_engine.h"

namespace velvane::test {
namespace {

enum class Call { Allocate, Lock, Free };

struct Refusal {
  const char* name;
  EntryError code;
  const char* text;
  std::intptr_t failed_handle = 0;  ///< What a refused allocation returns. Good handles count from 0.
  Call refused = Call::Allocate;
  bool is_lax = false;        ///< Never stores `None`.
  bool blames_piece = false;  ///< Answers an exception from a piece with an error of its own.
};

/// Holds piece 0 in its first `rival` call until another piece has been refused, and holds that one until the
/// rival has stored its success. Where the engine keeps the two calls apart, those waits run out.
class RacingHost final : public HostCallbacks {
 public:
  RacingHost(const Refusal& refusal, Call rival) : refusal_(refusal), rival_(rival) {}

  Handle allocate_handle(std::size_t size) override {
    std::unique_lock lock(mutex_);
    if (!succeeds(Call::Allocate, lock)) return std::bit_cast<Handle>(refusal_.failed_handle);
    blocks_.emplace_back(size);
    const auto handle = std::bit_cast<Handle>(blocks_.size() - 1);
    alive.insert(handle);
    return handle;
  }
  void* lock_handle(Handle handle) override {
    std::unique_lock lock(mutex_);
    EXPECT_TRUE(alive.contains(handle) && locked_.insert(handle).second) << "locked " << handle;
    const bool is_locked = alive.contains(handle) && succeeds(Call::Lock, lock);
    return is_locked ? blocks_[std::bit_cast<std::size_t>(handle)].data() : nullptr;
  }
  void free_handle(Handle handle) override {
    std::unique_lock lock(mutex_);
    EXPECT_EQ(alive.erase(handle), 1U) << "freed " << handle;
    succeeds(Call::Free, lock);
  }
  void run_job(Job job, void* context, std::int32_t count) override {
    first_piece_ended_ = false;
    try {
      workers_.run(count, [&](std::int32_t piece) { run_piece(job, piece, count, context); });
      report(EntryError::None);
    } catch (...) {
      if (!refusal_.blames_piece) throw;
      report(EntryError::Unknown, "a piece failed");
    }
  }
  std::int32_t piece_count() override { return kPieces; }
  void check_abort(Handle /*handle*/) override {}
  void progress(Handle /*handle*/, std::int32_t /*step*/, std::int32_t /*total*/) override {}

  std::set<Handle> alive;

 private:
  enum class Stage { Calm, RivalWaits, Refused, Overwritten };
  static constexpr int kPieces = 8;
  static constexpr std::chrono::milliseconds kPatience{100};

  /// The other pieces start once piece 0 has become the rival, or has ended without making that call.
  void run_piece(Job job, std::int32_t piece, std::int32_t count, void* context) {
    std::unique_lock lock(mutex_);
    if (piece == 0) first_piece_ = std::this_thread::get_id();
    if (piece > 0) changed_.wait(lock, [&] { return stage_ != Stage::Calm || first_piece_ended_; });
    lock.unlock();
    job(nullptr, piece, count, nullptr, context);
    lock.lock();
    if (piece > 0) return;
    first_piece_ = {};
    first_piece_ended_ = true;
    changed_.notify_all();
  }

  bool succeeds(Call call, std::unique_lock<std::mutex>& lock) {
    const bool in_first_piece = std::this_thread::get_id() == first_piece_;
    if (stage_ == Stage::RivalWaits && call == refusal_.refused && !in_first_piece) {
      report(refusal_.code, refusal_.text);
      advance(Stage::Refused, lock);
      return false;
    }
    if (stage_ == Stage::Calm && call == rival_ && in_first_piece) advance(Stage::RivalWaits, lock);
    report(EntryError::None);
    if (stage_ == Stage::Refused) stage_ = Stage::Overwritten;
    changed_.notify_all();
    return true;
  }

  /// Enters `stage` and waits for another thread to leave it.
  void advance(Stage stage, std::unique_lock<std::mutex>& lock) {
    stage_ = stage;
    changed_.notify_all();
    changed_.wait_for(lock, kPatience, [&] { return stage_ != stage; });
  }

  void report(EntryError code, const char* text = nullptr) {
    if (text != nullptr) std::free(std::exchange(error_text, strdup(text)));
    if (code != EntryError::None || !refusal_.is_lax) error_code = code;
  }

  Refusal refusal_;
  Call rival_;
  std::mutex mutex_;
  std::condition_variable changed_;
  Stage stage_ = Stage::Calm;
  std::thread::id first_piece_;
  bool first_piece_ended_ = false;
  std::vector<std::vector<std::byte>> blocks_;
  std::set<Handle> locked_;
  host::WorkerPool workers_{kPieces};
};

constexpr Refusal kRefusals[] = {
    {"stop", EntryError::Interrupted, nullptr},
    {"text", EntryError::EngineError, "over quota"},
    {"no_memory", EntryError::OutOfMemory, nullptr},
    {"minus_one", EntryError::OutOfMemory, nullptr, -1},
    {.name = "lock", .code = EntryError::StringThrown, .text = "swapped out", .refused = Call::Lock},
    {.name = "lax", .code = EntryError::EngineError, .text = "over quota", .is_lax = true},
    {.name = "blame", .code = EntryError::EngineError, .text = "over quota", .blames_piece = true}};

class RefusedWorker : public testing::TestWithParam<Refusal> {};
INSTANTIATE_TEST_SUITE_P(With, RefusedWorker, testing::ValuesIn(kRefusals),
                         [](const auto& each) { return std::string(each.param.name); });

TEST_P(RefusedWorker, EndsTheRenderAsTheHostSaid) {
  const Refusal& refusal = GetParam();
  const bool is_stop = refusal.code == EntryError::Interrupted;
  const host::BytePicture picture = small_picture(20, 96, true);
  for (const Call rival : {Call::Allocate, Call::Free}) {
    RacingHost host(refusal, rival);
    LoadedEngine engine;
    engine.source = picture.as_source();
    EXPECT_EQ(engine.call(EntryCommand::Render, &host), is_stop ? EntryError::None : refusal.code);
    EXPECT_STREQ(engine.status.error_text, refusal.text);
    EXPECT_EQ(engine.result.planes[0], nullptr);
    EXPECT_TRUE(host.alive.empty());
    EXPECT_EQ(host.error_text, nullptr);
  }
}

}  // namespace
}  // namespace velvane::test
