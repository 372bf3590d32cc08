#pragma once

#include <cstddef>
#include <memory>

namespace velvane::emulator {

/// A function on a stack of its own that can be left and taken up again, all on the calling thread.
class Fiber {
 public:
  /// `entry` never returns or throws, and owns nothing while it is suspended: its stack is simply dropped.
  explicit Fiber(void (*entry)());
  Fiber(const Fiber&) = delete;
  Fiber& operator=(const Fiber&) = delete;

  /// From outside: runs the fiber until it suspends.
  void resume();
  /// From inside: returns from `resume`.
  void suspend();

 private:
  using JumpBuffer = void* [5];

  void start();

  void (*entry_)();
  std::unique_ptr<std::byte[]> stack_;
  bool started_ = false;
  JumpBuffer inside_{};
  JumpBuffer outside_{};
};

}  // namespace velvane::emulator
