#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "nuvik/velvane.h"

namespace velvane::host {

/// An image as a host keeps it: one grey plane, or red, green and blue, of bytes or of floats from 0 to 1.
template <class T>
struct Picture {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::vector<T>> channels;

  /// A copy of the planes that a render handed over.
  template <class Result>
  static Picture copy_of(const Result& result) {
    Picture picture{result.width, result.height, {}};
    for (const void* plane : result.planes) {
      const auto* first = static_cast<const T*>(plane);
      if (first != nullptr) picture.channels.emplace_back(first, first + picture.pixel_count());
    }
    return picture;
  }

  std::size_t pixel_count() const { return static_cast<std::size_t>(width) * height; }

  /// The engine only reads a source's planes.
  EntrySource as_source() const {
    EntrySource source{nullptr, nullptr, {}, width, height, std::is_same_v<T, float>};
    const std::size_t first = channels.size() == 1 ? 3 : 0;
    for (std::size_t k = 0; k < channels.size(); ++k) {
      source.planes[first + k] = const_cast<T*>(channels[k].data());
    }
    return source;
  }

  friend bool operator==(const Picture&, const Picture&) = default;
};

using BytePicture = Picture<std::uint8_t>;
using FloatPicture = Picture<float>;

/// A grainy landscape with smooth areas, hard edges and fine detail; the same on every machine.
BytePicture draw_test_picture(std::int32_t width, std::int32_t height);

FloatPicture to_floats(const BytePicture& picture);

}  // namespace velvane::host
