#pragma once

#include <array>
#include <memory>
#include <string>

#include "nuvik/velvane.h"

namespace velvane::host {

/// An engine library loaded at run time, with the records that a host keeps between its commands.
class EngineLibrary {
 public:
  /// Throws `std::runtime_error` when the file or its entry is missing.
  explicit EngineLibrary(const std::string& path);
  EngineLibrary(const EngineLibrary&) = delete;
  EngineLibrary& operator=(const EngineLibrary&) = delete;
  ~EngineLibrary();

  /// Runs one command on the records below and returns its error code.
  EntryError call(EntryCommand command, HostCallbacks* host = nullptr);

  std::array<float, kEntryValueCount> values{};
  EntrySource source{};
  EntryResult result{};
  BlurParams params{};
  EntryStatus status{};

  decltype(&Nuvik_Velvane_Entry) entry = nullptr;

 private:
  std::unique_ptr<void, int (*)(void*)> library_;
};

}  // namespace velvane::host
