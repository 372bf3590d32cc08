// What the entries of both libraries have in common.
#pragma once

#include <cstdint>

#include "nuvik/velvane.h"

namespace velvane {

/// Stores the code and text of the exception being handled.
void report_current_exception(EntryStatus& status) noexcept;

/// Clears the error fields, runs `command` and turns whatever it throws into an error code.
template <class Command>
void run_guarded(EntryStatus& status, const Command& command) noexcept {
  status.set_error(nullptr, EntryError::None);
  try {
    command();
  } catch (...) {
    report_current_exception(status);
  }
}

/// Throws `Nuvik::Exception` for a negative size and for more pixels than 32 bits can count.
std::int32_t checked_pixel_count(std::int32_t width, std::int32_t height);

/// False for a `blurring` that is not a number.
inline bool is_blur_enabled(const BlurParams& params) {
  return params.blurring > 0 && params.radius > 0 && params.radius2 > 0;
}

}  // namespace velvane
