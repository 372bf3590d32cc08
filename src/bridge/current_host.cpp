#include "bridge/current_host.h"

#include <algorithm>

namespace velvane {
namespace {

// Constant-initialised and trivially destroyed: the loader sets it up with the library and drops it at
// unload, and no thread-exit handler keeps the library in memory.
constinit thread_local Plugin::Host* current_host_slot = nullptr;

}  // namespace

HostSlotScope::HostSlotScope(Plugin::Host* host) : saved_host_(current_host_slot) {
  current_host_slot = host;
}

HostSlotScope::~HostSlotScope() { current_host_slot = saved_host_; }

Plugin::Host* current_host() { return current_host_slot; }

void* host_allocate(std::size_t size) { return current_host()->allocate(size); }

std::int32_t host_piece_count() { return std::max(current_host()->piece_count(), 1); }

void host_progress(std::int32_t step, std::int32_t total) { current_host()->progress(nullptr, step, total); }

void host_check_abort() { current_host()->check_abort(nullptr); }

void host_checkpoint(std::int32_t step, std::int32_t total) {
  host_progress(step, total);
  host_check_abort();
}

}  // namespace velvane
