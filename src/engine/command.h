// The frame around every analysis and render: the host's planes in, the host's buffers out.
#pragma once

#include <cstring>
#include <string>
#include <utility>

#include "bridge/boundary.h"
#include "bridge/errors.h"
#include "engine/settings.h"
#include "image/image.h"

namespace velvane {

/// Throws `Nuvik::Exception` for a size that makes no sense and for a missing plane.
template <class T>
bool has_pixels(const HostPlanes<T>& source) {
  if (checked_pixel_count(source.width, source.height) == 0) return false;
  constexpr std::array kChannelNames{"red", "green", "blue"};
  for (int k = 0; k < 3 && source.is_colour(); ++k) {
    if (source.planes[k] == nullptr) {
      throw Nuvik::Exception(std::string("The image has no grey plane and its ") + kChannelNames[k] +
                             " plane is missing.");
    }
  }
  return true;
}

/// Runs `work` with `host` installed. A stop gives an empty result.
template <class Work>
auto run_until_stopped(Plugin::Host* host, const Work& work) -> decltype(work()) {
  const HostSlotScope scope(host);
  try {
    return work();
  } catch (const Plugin::Interrupted&) {
    return {};
  }
}

/// An image over the host's own planes, for reading only.
template <class T>
BasicImage<T> image_from_source(const HostPlanes<const T>& source) {
  return BasicImage<T>::from_channels(source.is_colour(), [&](int k) {
    return Plane<T>::borrow({source.planes[source.is_colour() ? k : 3], source.height, source.width});
  });
}

/// The image's planes already are host buffers, so nothing is copied and nothing can fail half-way.
template <class T>
RenderedPlanes hand_over(BasicImage<T> image) {
  RenderedPlanes result{.height = image.height(), .width = image.width()};
  for (int k = 0; k < image.bands(); ++k) {
    result.planes[image.is_colour() ? k : 3] = std::move(image.plane(k)).release();
  }
  return result;
}

/// Reads an analysis back from the start of a values array.
template <class Analysis>
Analysis from_values(const float* values) {
  Analysis analysis;
  std::memcpy(static_cast<void*>(&analysis), values, sizeof analysis);
  return analysis;
}

}  // namespace velvane
