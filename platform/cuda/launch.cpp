// Blocks run one after another. The threads of a block take turns, each running on to its next barrier.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

#include "cuda/fiber.h"
#include "cuda/machine.h"
#include "cuda/runtime.h"

dim3 threadIdx;
dim3 blockIdx;
dim3 blockDim;

namespace velvane::emulator {

// The linker marks both ends of the section that `__shared__` names.
[[gnu::weak]] extern std::byte shared_begin[] asm("__start_velvane_shared");
[[gnu::weak]] extern std::byte shared_end[] asm("__stop_velvane_shared");

namespace {

constexpr unsigned kLongestGridSide = 65535;
constexpr unsigned kDeepestBlock = 64;
constexpr int kFinished = 0;

void serve();

/// Once it has finished, it can stand for another thread.
struct Thread {
  Fiber fiber{serve};
  const std::function<void()>* body = nullptr;
  dim3 index;
  /// The line of the barrier at which it waits.
  int barrier = kFinished;
};

Thread* running = nullptr;

void stop_at(int barrier) {
  running->barrier = barrier;
  running->fiber.suspend();
}

void serve() {
  for (;;) {
    (*running->body)();
    stop_at(kFinished);
  }
}

void take_turn(Thread& thread) {
  running = &thread;
  threadIdx = thread.index;
  thread.fiber.resume();
}

std::uint64_t volume(dim3 extent) { return std::uint64_t{extent.x} * extent.y * extent.z; }

template <class Visit>
void for_each_index(dim3 extent, const Visit& visit) {
  for (unsigned z = 0; z < extent.z; ++z) {
    for (unsigned y = 0; y < extent.y; ++y) {
      for (unsigned x = 0; x < extent.x; ++x) visit(dim3(x, y, z));
    }
  }
}

bool fits_device(dim3 grid, dim3 block) {
  const unsigned most_threads = current_device().major >= 2 ? 1024 : 512;
  return volume(block) > 0 && volume(block) <= most_threads && block.z <= kDeepestBlock && volume(grid) > 0 &&
         std::max({grid.x, grid.y, grid.z}) <= kLongestGridSide;
}

/// Runs every thread to its first barrier and returns those that met one.
std::vector<Thread*> start_block(std::deque<Thread>& pool, const std::function<void()>& body) {
  fill_with_junk({+shared_begin, +shared_end});
  std::vector<Thread*> waiting;
  for_each_index(blockDim, [&](dim3 index) {
    Thread& thread = waiting.size() < pool.size() ? pool[waiting.size()] : pool.emplace_back();
    thread.body = &body;
    thread.index = index;
    take_turn(thread);
    if (thread.barrier != kFinished) waiting.push_back(&thread);
  });
  return waiting;
}

void finish_block(std::vector<Thread*> waiting) {
  while (!waiting.empty()) {
    const auto with_the_first = [&](const Thread* thread) { return thread->barrier == waiting[0]->barrier; };
    if (waiting.size() != volume(blockDim) || !std::all_of(waiting.begin(), waiting.end(), with_the_first)) {
      report_kernel_fault(cudaErrorLaunchFailure);
    }
    // In a fixed order, a missing barrier would go unnoticed whenever the reader happens to come first.
    std::reverse(waiting.begin(), waiting.end());
    for (Thread* thread : waiting) take_turn(*thread);
    std::erase_if(waiting, [](const Thread* thread) { return thread->barrier == kFinished; });
  }
}

}  // namespace

cudaError_t launch_kernel(dim3 grid, dim3 block, const std::vector<const void*>& pointers,
                          const std::function<void()>& thread) {
  return run_call([&] {
    require(fits_device(grid, block), cudaErrorInvalidConfiguration);
    require(std::all_of(pointers.begin(), pointers.end(), is_on_device), cudaErrorIllegalAddress);
    ++machine().launches;
    machine().last_grid = grid;
    machine().last_block = blockDim = block;
    std::deque<Thread> pool;
    for_each_index(grid, [&](dim3 index) {
      blockIdx = index;
      finish_block(start_block(pool, thread));
    });
  });
}

}  // namespace velvane::emulator

void __syncthreads(int line) { velvane::emulator::stop_at(line); }  // NOLINT(bugprone-reserved-identifier)
