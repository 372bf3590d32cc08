#include "host/example/options.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace velvane::host {

const char* const kUsage = R"(Usage: velvane_blur [OPTION]... [INPUT.png]
Smooths a picture and keeps its detail. Without INPUT.png it draws a picture of its own.
The result keeps the depth, the channels and the alpha of the input, but not its colour
profile, gamma or other metadata.

  -o, --output FILE   where the result goes (blurred.png)
      --blurring X    the larger, the less detail survives; 0 copies (0.4)
      --radius N      radius in which detail is measured (4)
      --radius2 N     radius of the smoothing (5)
      --threads N     worker threads, up to 1024 (one for each core)
  -h, --help          show this text
)";

namespace {

constexpr int kMostThreads = 1024;

template <class T>
T parse_number(const std::string& option, std::string_view text, T least,
               T most = std::numeric_limits<T>::max()) {
  T number{};
  const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
  if (error == std::errc() && end == text.end() && number >= least && number <= most) return number;
  throw std::runtime_error("bad number for " + option + ": '" + std::string(text) + "' (see --help)");
}

}  // namespace

Options::Options(std::span<char*> arguments)
    : threads(std::clamp<int>(std::thread::hardware_concurrency(), 1, kMostThreads)) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string argument = arguments[i];
    const auto value = [&]() -> std::string_view {
      if (++i == arguments.size()) throw std::runtime_error(argument + " needs a value (see --help)");
      return arguments[i];
    };
    if (argument == "-h" || argument == "--help") {
      help = true;
    } else if (argument == "-o" || argument == "--output") {
      output = value();
    } else if (argument == "--blurring") {
      params.blurring = parse_number(argument, value(), 0.0F);
    } else if (argument == "--radius") {
      params.radius = parse_number(argument, value(), 0);
    } else if (argument == "--radius2") {
      params.radius2 = parse_number(argument, value(), 0);
    } else if (argument == "--threads") {
      threads = parse_number(argument, value(), 1, kMostThreads);
    } else if (argument.starts_with('-') || !input.empty()) {
      throw std::runtime_error("unexpected argument '" + argument + "' (see --help)");
    } else {
      input = argument;
    }
  }
}

}  // namespace velvane::host
