#include "host/example/png_file.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace velvane::host {
namespace {

constexpr float kDeepWhite = 65535;

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File open_file(const std::string& path, const char* mode) {
  File file(std::fopen(path.c_str(), mode), std::fclose);
  if (!file) throw std::runtime_error(std::strerror(errno));
  return file;
}

/// libpng's state, with its errors turned into exceptions.
class Codec {
 public:
  explicit Codec(bool writes)
      : png((writes ? png_create_write_struct : png_create_read_struct)(PNG_LIBPNG_VER_STRING, this, fail,
                                                                        ignore)),
        info(png_create_info_struct(png)),
        writes_(writes) {}
  Codec(const Codec&) = delete;
  ~Codec() {
    writes_ ? png_destroy_write_struct(&png, &info) : png_destroy_read_struct(&png, &info, nullptr);
  }

  /// An error jumps out of `calls`, so they must own nothing.
  template <class Calls>
  void run(Calls calls) {
    if (info == nullptr) throw std::bad_alloc();
    if (setjmp(png_jmpbuf(png)) != 0) throw std::runtime_error(error_);
    calls();
  }

  png_structp png;
  png_infop info;

 private:
  static void fail(png_structp failed, png_const_charp text) {
    static_cast<Codec*>(png_get_error_ptr(failed))->error_ = text;
    png_longjmp(failed, 1);
  }
  static void ignore(png_structp /*png*/, png_const_charp /*warning*/) {}

  bool writes_;
  std::string error_;
};

// A sample in a file's row: one byte, or two with the high one first.

template <class T>
std::uint16_t take_sample(const png_byte*& cursor) {
  std::uint16_t sample = *cursor++;
  if constexpr (std::is_same_v<T, float>) sample = sample << 8 | *cursor++;
  return sample;
}

template <class T>
void put_sample(std::vector<png_byte>& row, std::uint16_t sample) {
  if constexpr (std::is_same_v<T, float>) row.push_back(sample >> 8);
  row.push_back(sample & 0xFF);
}

std::uint16_t to_sample(std::uint8_t value) { return value; }
std::uint16_t to_sample(float value) { return std::lround(std::clamp(value, 0.0F, 1.0F) * kDeepWhite); }

template <class T>
PngFile unpack(const Codec& codec) {
  const int samples_per_pixel = png_get_channels(codec.png, codec.info);
  Picture<T> picture{static_cast<std::int32_t>(png_get_image_width(codec.png, codec.info)),
                     static_cast<std::int32_t>(png_get_image_height(codec.png, codec.info)),
                     std::vector<std::vector<T>>(samples_per_pixel < 3 ? 1 : 3)};
  const T divisor = std::is_same_v<T, float> ? static_cast<T>(std::lround(kDeepWhite)) : 1;
  std::vector<std::uint16_t> alpha;
  for (std::int32_t y = 0; y < picture.height; ++y) {
    const png_byte* cursor = png_get_rows(codec.png, codec.info)[y];
    for (std::int32_t x = 0; x < picture.width; ++x) {
      for (auto& channel : picture.channels) channel.push_back(take_sample<T>(cursor) / divisor);
      if (samples_per_pixel % 2 == 0) alpha.push_back(take_sample<T>(cursor));
    }
  }
  return {std::move(picture), std::move(alpha)};
}

template <class T>
void encode(File file, const Picture<T>& picture, const std::vector<std::uint16_t>& alpha) {
  const int type =
      (picture.channels.size() == 3 ? PNG_COLOR_MASK_COLOR : 0) | (alpha.empty() ? 0 : PNG_COLOR_MASK_ALPHA);
  Codec codec(true);
  codec.run([&] {
    png_init_io(codec.png, file.get());
    png_set_IHDR(codec.png, codec.info, picture.width, picture.height, std::is_same_v<T, float> ? 16 : 8,
                 type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(codec.png, codec.info);
  });
  std::vector<png_byte> row;
  for (std::size_t i = 0; i < picture.pixel_count(); row.clear()) {
    for (const std::size_t end = i + picture.width; i < end; ++i) {
      for (const auto& channel : picture.channels) put_sample<T>(row, to_sample(channel[i]));
      if (!alpha.empty()) put_sample<T>(row, alpha[i]);
    }
    codec.run([&] { png_write_row(codec.png, row.data()); });
  }
  codec.run([&] { png_write_end(codec.png, nullptr); });
  if (std::fclose(file.release()) != 0) throw std::runtime_error(std::strerror(errno));
}

}  // namespace

PngFile read_png(const std::string& path) try {
  const File file = open_file(path, "rb");
  Codec codec(false);
  codec.run([&] {
    png_init_io(codec.png, file.get());
    png_read_png(codec.png, codec.info, PNG_TRANSFORM_EXPAND, nullptr);
  });
  return png_get_bit_depth(codec.png, codec.info) == 16 ? unpack<float>(codec) : unpack<std::uint8_t>(codec);
} catch (const std::runtime_error& error) {
  throw std::runtime_error("cannot read " + path + ": " + error.what());
}

void write_png(const std::string& path, const PngFile& file) {
  namespace fs = std::filesystem;
  // A device or a pipe must be written to, not replaced.
  std::error_code ignored;
  const bool in_place = fs::is_other(path, ignored);
  const std::string draft = in_place ? path : path + "." + std::to_string(getpid()) + ".tmp";
  try {
    std::visit([&](const auto& picture) { encode(open_file(draft, "wb"), picture, file.alpha); },
               file.picture);
    if (!in_place && std::rename(draft.c_str(), path.c_str()) != 0) {
      throw std::runtime_error(std::strerror(errno));
    }
  } catch (const std::exception& error) {
    if (!in_place) fs::remove(draft, ignored);
    throw std::runtime_error("cannot write " + path + ": " + error.what());
  }
}

}  // namespace velvane::host
