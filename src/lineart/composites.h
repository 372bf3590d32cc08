// Putting a mask into an image. Where the mask is 0 the effect is full; where it is 255 the image stays.
#pragma once

#include "image/image.h"

namespace velvane {

enum class InkKind { Coloured = 0, Grey = 1, Black = 2 };

/// Darkens each channel to the mask, by `amount`. A colour mask works channel by channel.
Image blend_mask_into_image(const Image& image, const Image& mask, float amount);

/// From `previous` (`amount` 0) to the image multiplied by the mask (1).
Image blend_soft_mask_into_image(const Image& image, ByteView soft_mask, const Image& previous, float amount);

/// Mixes toward `dark` (0 to 255, the first channel alone for a grey image) where the mask is dark.
Image fill_colour_through_mask(const Image& colour, const Image& mask, Triple<float> dark);

/// The same toward an ink. A grey image becomes "RGB" when the ink is a colour.
Image draw_mask_in_colour(const Image& image, const Image& mask, InkKind kind, Triple<float> ink);

}  // namespace velvane
