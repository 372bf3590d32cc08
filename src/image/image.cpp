#include "image/image.h"

#include <algorithm>
#include <functional>

#include "image/plane_arithmetic.h"

namespace velvane {
namespace {

const Mode* find_mode(std::string_view name) {
  return std::find_if(mode_table.begin(), mode_table.end(), [&](Mode mode) { return mode.name == name; });
}

}  // namespace

bool is_known_mode(std::string_view mode) { return find_mode(mode) != mode_table.end(); }

template <class T>
void BasicImage<T>::init(std::string_view mode, std::int32_t width, std::int32_t height) {
  if (!is_known_mode(mode)) return;
  mode_ = *find_mode(mode);
  width_ = width;
  height_ = height;
}

template <class T>
BasicImage<T>::BasicImage(std::string_view mode, std::int32_t width, std::int32_t height) {
  init(mode, width, height);
  for (int k = 0; k < bands(); ++k) planes_[k] = Plane<T>(height, width);
}

template <class T>
BasicImage<T>::BasicImage(std::string_view mode, std::int32_t width, std::int32_t height,
                          std::span<const T> fill)
    : BasicImage(mode, width, height) {
  for (int k = 0; k < bands(); ++k) map_into(planes_[k].view(), std::identity(), fill[k]);
}

template <class T>
BasicImage<T>::BasicImage(std::string_view mode, Plane<T> p0, Plane<T> p1, Plane<T> p2) {
  init(mode, p0.width(), p0.height());
  if (bands() > 0) planes_ = {std::move(p0), std::move(p1), std::move(p2), Plane<T>()};
}

template <class T>
BasicImage<T>::BasicImage(const BasicImage& other) {
  init(other.mode(), other.width(), other.height());
  for (int k = 0; k < bands(); ++k) planes_[k] = Plane<T>::copy_of(other.plane(k));
}

template <class T>
BasicImage<T> BasicImage<T>::new_like(const BasicImage& model, std::int32_t height, std::int32_t width) {
  return model.is_colour() || model.is_grey() ? BasicImage(model.mode(), width, height) : BasicImage();
}

template <class T>
void BasicImage<T>::copy_to(BasicImage& destination) const {
  const bool fits =
      is_grey() ? destination.is_grey() || destination.is_colour() : is_colour() && destination.is_colour();
  if (!fits) return;
  for (int k = 0; k < destination.bands(); ++k) {
    map_into(destination.plane(k).view(), std::identity(), channel(k));
  }
}

template <class T>
std::vector<BasicImage<T>> BasicImage<T>::split() && {
  std::vector<BasicImage> parts;
  parts.reserve(bands());
  for (int k = 0; k < bands(); ++k) parts.emplace_back(mode() == "1" ? "1" : "L", std::move(planes_[k]));
  return parts;
}

template <>
void Image::blend(const Image& first, Image& second, float x) {
  if (first.mode() != second.mode() || !(first.is_colour() || first.is_grey())) return;
  for (int k = 0; k < first.bands(); ++k) mix_u8.into(second.plane(k), first.plane(k), second.plane(k), x);
}

template class BasicImage<Byte>;
template class BasicImage<float>;

}  // namespace velvane
