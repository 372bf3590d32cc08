#include "bridge/boundary.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "bridge/errors.h"

void EntryStatus::set_error(const char* text, EntryError code) noexcept {
  std::free(error_text);
  error_text = text != nullptr ? strdup(text) : nullptr;
  const bool copy_failed = text != nullptr && error_text == nullptr;
  error_code = copy_failed ? EntryError::OutOfMemory : code;
}

void EntryStatus::set_status_text(const char* text) noexcept {
  std::free(status_text);
  status_text = strdup(text);
}

namespace velvane {

void report_current_exception(EntryStatus& status) noexcept {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    status.set_error(nullptr, EntryError::OutOfMemory);
  } catch (const std::string& text) {
    status.set_error(text.c_str(), EntryError::StringThrown);
  } catch (const Nuvik::Exception& error) {
    status.set_error(error.what(), EntryError::EngineError);
  } catch (const std::exception& error) {
    status.set_error(error.what(), EntryError::StdException);
  } catch (const Nuvik::Interrupted&) {
    status.set_error(nullptr, EntryError::Interrupted);
  } catch (const Plugin::Interrupted&) {
    status.set_error(nullptr, EntryError::Interrupted);
  } catch (...) {
    status.set_error(nullptr, EntryError::Unknown);
  }
}

std::int32_t checked_pixel_count(std::int32_t width, std::int32_t height) {
  if (width < 0) throw Nuvik::Exception("The image width is negative.");
  if (height < 0) throw Nuvik::Exception("The image height is negative.");
  const std::int64_t count = std::int64_t{width} * height;
  if (count > std::numeric_limits<std::int32_t>::max()) {
    throw Nuvik::Exception("The image has too many pixels: the pixel count exceeds 2147483647.");
  }
  return static_cast<std::int32_t>(count);
}

}  // namespace velvane
