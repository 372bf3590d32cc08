#pragma once

#include "engine/settings.h"
#include "image/image.h"
#include "lineart/composites.h"

namespace velvane {

Triple<float> to_full_scale(const Colour& colour);

struct Ink {
  explicit Ink(const Colour& setting);

  Image draw(const Image& image, const Image& mask) const {
    return draw_mask_in_colour(image, mask, kind, colour);
  }

  Triple<float> colour;  ///< From 0 to 255.
  InkKind kind;
};

/// Makes the image that the blocks of a render work on. It is the image itself, except that a grey one
/// becomes "RGB" when something may be drawn on it in colour.
Image make_output_image(const SettingsRecord& settings, Image image);

}  // namespace velvane
