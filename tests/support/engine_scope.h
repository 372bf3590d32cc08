#pragma once

#include <gtest/gtest.h>

#include "bridge/current_host.h"
#include "support/test_host.h"

namespace velvane::test {

/// Installs a test host for code below the orchestrators, and fails the test if that code leaks a handle.
struct EngineScope {
  explicit EngineScope(std::int32_t pieces = 1, int threads = 1) : host(pieces, threads) {}
  ~EngineScope() { EXPECT_EQ(host.live_handles(), 0U); }

  TestHost host;
  Plugin::HostGPGPU bridge{&host};
  HostSlotScope slot{&bridge};
};

}  // namespace velvane::test
