#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "host/picture.h"

namespace velvane::host {

struct PngFile {
  std::variant<BytePicture, FloatPicture> picture;  ///< Floats stand for 16 bits a sample.
  std::vector<std::uint16_t> alpha;                 ///< At the file's own depth; empty when it is opaque.
};

// Both throw `std::runtime_error` with one line that names the file.

PngFile read_png(const std::string& path);
/// The file appears whole or not at all.
void write_png(const std::string& path, const PngFile& file);

}  // namespace velvane::host
