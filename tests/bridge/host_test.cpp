#include "bridge/host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "bridge/bands.h"
#include "bridge/errors.h"
#include "bridge/host_memory.h"
#include "support/engine_scope.h"

namespace velvane::test {
namespace {

TEST(HostBridge, MemoryCostsItsSizePlusTheHeader) {
  EngineScope scope;
  const HostMemoryBlock<float> none(0);
  EXPECT_EQ(scope.host.allocations, 0);
  const HostMemoryBlock<float> ten(10);
  EXPECT_EQ(scope.host.peak_bytes(), 56U);
}

TEST(HostBridge, SizesThatOverflowNeverReachTheHost) {
  EngineScope scope;
  constexpr std::size_t kLargest = std::numeric_limits<std::size_t>::max();
  EXPECT_THROW(scope.bridge.allocate(kLargest - 15), std::bad_alloc);
  EXPECT_THROW(HostMemoryBlock<float>(kLargest / 4 + 1), std::bad_alloc);
  EXPECT_EQ(scope.host.allocations, 0);
}

TEST(HostBridge, AHandleThatCannotBeUsedIsGivenBack) {
  struct FaultyHost : host::SimpleHost {
    using SimpleHost::SimpleHost;
    Handle allocate_handle(std::size_t size) override {
      issued = SimpleHost::allocate_handle(size);
      return nullptr;  // As good a handle as any.
    }
    void* lock_handle(Handle /*handle*/) override {
      report(with_lock);
      return nullptr;
    }
    void free_handle(Handle /*handle*/) override { SimpleHost::free_handle(issued); }
    Handle issued = nullptr;
    EntryError with_lock = EntryError::None;
  } host(1);

  EXPECT_THROW(Plugin::HostGPGPU(&host).allocate(8), std::bad_alloc);
  host.with_lock = EntryError::EngineError;
  EXPECT_THROW(Plugin::HostGPGPU(&host).allocate(8), Nuvik::Exception);
  EXPECT_EQ(host.live_handles(), 0U);
}

TEST(HostBridge, AnUnlistedCodeIsNoErrorButItsTextIsTaken) {
  for (const int code : {0, 7, -1}) {
    TestHost host;
    host.error_code = static_cast<EntryError>(code);
    host.error_text = strdup("ignored");
    EXPECT_NO_THROW(host.rethrow_error());
    EXPECT_EQ(host.error_text, nullptr);
    EXPECT_EQ(host.error_code, static_cast<EntryError>(code));
  }
}

TEST(HostBridge, OnlyOneWorkerGetsTheErrorText) {
  EngineScope scope(8, 8);
  TestHost failing;
  failing.error_code = EntryError::StringThrown;
  for (int round = 0; round < 200; ++round) {
    failing.error_text = strdup("once");
    std::atomic<int> texts = 0;
    Bands::every_piece().for_each(8, [&](Range) {
      try {
        failing.rethrow_error();
      } catch (const std::string& text) {
        texts += text == "once" ? 1 : 0;
      }
    });
    ASSERT_EQ(texts, 1);
  }
}

TEST(HostBridge, AnyFailureAtACheckpointIsAStop) {
  struct GrumpyHost : host::SimpleHost {
    using SimpleHost::SimpleHost;
    void check_abort(Handle handle) override {
      seen = handle;
      report(EntryError::EngineError, "no");
    }
    void progress(Handle handle, std::int32_t /*step*/, std::int32_t /*total*/) override {
      seen = handle;
      throw std::logic_error("no");
    }
    void forward_value(void* value) override {
      seen = value;
      report(EntryError::EngineError, "no");
    }
    Handle seen = nullptr;
  } host(1);
  int markers[2];
  Plugin::HostGPGPU bridge(&host, &markers[0]);

  EXPECT_THROW(bridge.check_abort(nullptr), Plugin::Interrupted);
  EXPECT_EQ(host.seen, &markers[0]);
  HostCallbacks::Handle own = &markers[1];
  EXPECT_THROW(bridge.progress(&own, 0, 10), Plugin::Interrupted);
  EXPECT_EQ(host.seen, own);
  // Elsewhere a failure keeps its kind.
  EXPECT_THROW(bridge.forward_value(&markers[1]), Nuvik::Exception);
  EXPECT_EQ(host.seen, &markers[1]);
  EXPECT_FALSE(bridge.query_flag());
}

}  // namespace
}  // namespace velvane::test
