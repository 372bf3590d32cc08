#pragma once

#include <span>
#include <string>

#include "nuvik/velvane.h"

namespace velvane::host {

extern const char* const kUsage;

struct Options {
  /// Throws `std::runtime_error` with one line for an argument that makes no sense.
  explicit Options(std::span<char*> arguments);

  bool help = false;
  std::string input;  ///< Empty for the test picture.
  std::string output = "blurred.png";
  BlurParams params{0.4F, 4, 5};
  int threads;
};

}  // namespace velvane::host
