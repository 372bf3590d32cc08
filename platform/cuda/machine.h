// The machine that the stand-in runtime pretends to be: tests set it up and read what was asked of it.
#pragma once

#include <cuda_runtime.h>

#include <cstddef>
#include <string_view>
#include <vector>

namespace velvane::emulator {

inline constexpr int kRuntimeVersion = 13000;

enum class Failing {
  Once,
  ForGood,  ///< Every later call fails too, as when a card is lost.
  Late,     ///< Once, but a copy within the device seems to succeed and leaves its error to the next wait.
};

struct Machine {
  static constexpr int kNever = -1;

  std::vector<cudaDeviceProp> devices{{2, 0}};
  int driver_version = kRuntimeVersion;
  /// In tenths. The library is taken to have no code for a device below it.
  int oldest_capability = 0;
  /// The runtime call with this number, counted from 0, fails with this code and has no effect. Only a call
  /// that frees still frees, as on a card, where its result may be about earlier work.
  int fail_call = kNever;
  cudaError_t failure = cudaErrorUnknown;
  Failing failing = Failing::Once;

  /// Negative until `cudaSetDevice` is called.
  int selected_device = -1;
  int calls = 0;
  std::string_view last_call;
  std::vector<std::string_view> failed_calls;
  /// What the next `cudaDeviceSynchronize` reports.
  cudaError_t pending_fault = cudaSuccess;
  int launches = 0;
  dim3 last_grid;
  dim3 last_block;
};

/// The only one. Assign to it to start afresh.
Machine& machine();

/// Buffers, arrays and texture objects together.
std::size_t live_allocations();

}  // namespace velvane::emulator
