#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "image/pixel_map.h"

namespace velvane {

struct Mode {
  std::string_view name;
  std::int32_t bands = 0;
};

/// "HSV" only says that there are three float planes; they may just as well hold Y'CbCr or red, green, blue.
inline constexpr std::array<Mode, 6> mode_table{
    {{"1", 1}, {"L", 1}, {"RGB", 3}, {"RGBA", 4}, {"HSV", 3}, {"F", 1}}};

bool is_known_mode(std::string_view mode);

enum Resampling : std::int32_t { RESAMPLE_NEAREST = 0, RESAMPLE_BILINEAR = 100, RESAMPLE_BICUBIC = 101 };

/// A mode and one plane for each of its bands. An unknown mode gives an empty image.
template <class T>
class BasicImage {
  static constexpr bool kHoldsBytes = std::same_as<T, Byte>;

 public:
  static constexpr std::string_view kGreyMode = kHoldsBytes ? "L" : "F";
  static constexpr std::string_view kColourMode = kHoldsBytes ? "RGB" : "HSV";
  static constexpr std::int32_t depth = 8 * sizeof(T);
  static constexpr T min_value = std::numeric_limits<T>::min();
  static constexpr T max_value = std::numeric_limits<T>::max();
  static constexpr T mid_value = max_value / 2;

  BasicImage() = default;
  /// The pixels are not initialised.
  BasicImage(std::string_view mode, std::int32_t width, std::int32_t height);
  /// Plane k is filled with `fill[k]`.
  BasicImage(std::string_view mode, std::int32_t width, std::int32_t height, std::span<const T> fill);
  /// Takes the planes over; those not given stay empty.
  BasicImage(std::string_view mode, Plane<T> p0, Plane<T> p1 = {}, Plane<T> p2 = {});
  explicit BasicImage(Plane<T> grey) : BasicImage(kGreyMode, std::move(grey)) {}
  explicit BasicImage(Triple<Plane<T>> colour)
      : BasicImage(kColourMode, std::move(colour[0]), std::move(colour[1]), std::move(colour[2])) {}

  explicit BasicImage(const BasicImage& other);
  BasicImage(BasicImage&&) noexcept = default;
  BasicImage& operator=(BasicImage&&) noexcept = default;

  /// A blank image of a grey or colour model's mode; empty for any other mode.
  static BasicImage new_like(const BasicImage& model, std::int32_t height, std::int32_t width);

  /// A colour or a grey image whose plane k is `make_plane(k)`, called in order.
  template <class MakePlane>
  static BasicImage from_channels(bool colour, const MakePlane& make_plane) {
    if (!colour) return BasicImage(make_plane(0));
    return BasicImage(Triple<Plane<T>>{make_plane(0), make_plane(1), make_plane(2)});
  }

  std::string_view mode() const { return mode_.name; }
  bool is_colour() const { return mode() == kColourMode; }
  bool is_grey() const { return mode() == kGreyMode; }
  std::int32_t bands() const { return mode_.bands; }
  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }
  Index pixel_count() const { return Index{width_} * height_; }
  Plane<T>& plane(int k) { return planes_[k]; }
  const Plane<T>& plane(int k) const { return planes_[k]; }
  /// Plane k of an image of several bands; the only plane of any other.
  const Plane<T>& channel(int k) const { return planes_[bands() > 1 ? k : 0]; }
  /// The first pixels of a colour image's planes, for a job record.
  Triple<T*> pixels() { return {planes_[0].data(), planes_[1].data(), planes_[2].data()}; }
  Triple<const T*> pixels() const { return {planes_[0].data(), planes_[1].data(), planes_[2].data()}; }

  /// Colour to colour, grey to grey, or grey to all three channels; any other pair copies nothing.
  void copy_to(BasicImage& destination) const;
  /// One single-band image for each plane. Split a copy to keep the original.
  std::vector<BasicImage> split() &&;

  // Only `Image` has the rest.

  /// second = first × (1 − x) + second × x, for two colour or two grey images; any other pair is left alone.
  static void blend(const BasicImage& first, BasicImage& second, float x);
  /// The filtering modes sample half a pixel up and to the left, even at the same size.
  BasicImage resize(std::int32_t width, std::int32_t height, Resampling filter) const;
  /// About the centre, bilinear; what comes from outside is 0.
  BasicImage rotate(float degrees) const;
  /// Merges this and `other`, two edits of `reference`: the one that moved a pixel further weighs more.
  void merge_by_distance(const BasicImage& other, const BasicImage& reference);

 private:
  void init(std::string_view mode, std::int32_t width, std::int32_t height);

  std::array<Plane<T>, 4> planes_;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  Mode mode_;
};

using Image = BasicImage<Byte>;
using FloatImage = BasicImage<float>;

template <>
void Image::blend(const Image& first, Image& second, float x);
template <>
Image Image::resize(std::int32_t width, std::int32_t height, Resampling filter) const;
template <>
Image Image::rotate(float degrees) const;
template <>
void Image::merge_by_distance(const Image& other, const Image& reference);

}  // namespace velvane
