#pragma once

#include <exception>
#include <string>
#include <utility>

namespace Nuvik {

/// A failure of the engine's own, with a text for the host.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

}  // namespace Nuvik

namespace Plugin {

/// The host asked to stop. Not a `std::exception`, so that no handler of failures swallows it.
class Interrupted {};

}  // namespace Plugin
