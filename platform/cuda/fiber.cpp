// `swapcontext` makes a system call at every switch, and one picture takes millions of them. So a context
// only gets the fiber on to its stack, and every later switch is a plain jump.
#include "cuda/fiber.h"

#include <ucontext.h>

namespace velvane::emulator {
namespace {

constexpr std::size_t kStackBytes = std::size_t{64} * 1024;

// The jump may not share a function with its target. AddressSanitizer would take it for the end of every
// frame on the stack, so it is kept out of all the functions here that switch.
[[gnu::noinline, gnu::no_sanitize_address]] void jump_to(void** target) { __builtin_longjmp(target, 1); }

}  // namespace

Fiber::Fiber(void (*entry)())
    : entry_(entry), stack_(std::make_unique_for_overwrite<std::byte[]>(kStackBytes)) {}

[[gnu::no_sanitize_address]] void Fiber::resume() {
  if (__builtin_setjmp(outside_) != 0) return;
  if (!started_) start();
  jump_to(inside_);
}

[[gnu::no_sanitize_address]] void Fiber::suspend() {
  if (__builtin_setjmp(inside_) == 0) jump_to(outside_);
}

[[gnu::noinline, gnu::no_sanitize_address]] void Fiber::start() {
  started_ = true;
  ucontext_t context;
  getcontext(&context);
  context.uc_stack.ss_sp = stack_.get();
  context.uc_stack.ss_size = kStackBytes;
  context.uc_link = nullptr;
  makecontext(&context, entry_, 0);
  setcontext(&context);
}

}  // namespace velvane::emulator
