// Each thread that does engine work knows its host, so that nothing below an orchestrator passes one around.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bridge/host.h"

namespace velvane {

/// Makes `host` the calling thread's current host and puts the previous one back on every exit.
class HostSlotScope {
 public:
  explicit HostSlotScope(Plugin::Host* host);
  HostSlotScope(const HostSlotScope&) = delete;
  HostSlotScope& operator=(const HostSlotScope&) = delete;
  ~HostSlotScope();

 private:
  Plugin::Host* saved_host_;
};

/// Null outside every `HostSlotScope`; the functions below need one.
Plugin::Host* current_host();

void* host_allocate(std::size_t size);
/// At least 1, whatever the host says.
std::int32_t host_piece_count();
void host_progress(std::int32_t step, std::int32_t total = 10);
void host_check_abort();
/// A progress report followed by an abort check.
void host_checkpoint(std::int32_t step, std::int32_t total = 10);

}  // namespace velvane
