#pragma once

#include <cstdint>

#include "nuvik/velvane.h"

namespace velvane::gpu {

/// A number that is not listed leaves the luma as it is.
enum class GpuBlurMethod : std::int32_t { SelectiveGaussian = 0, SelectiveBox = 1, DetailPreserving = 2 };

struct GpuBlurSpec {
  GpuBlurMethod method = GpuBlurMethod::SelectiveGaussian;
  // For the two selective methods:
  std::int32_t select_radius = 0;
  std::int32_t select_threshold = 0;
  // For the detail-preserving one, as in `BlurParams`:
  float blurring = 0;
  std::int32_t radius = 0;
  std::int32_t radius2 = 0;

  bool preserves_detail() const { return method == GpuBlurMethod::DetailPreserving && blurring > 0; }
};

/// One command's image and blur. `blur` points into the job itself, so it is filled where it stands.
struct GpuJob {
  /// Four bytes a pixel, in host or in device memory.
  void* pixels = nullptr;
  /// 1 smooths byte 0 in place of the luma and repeats it in bytes 1 and 2.
  std::int32_t grey = 0;
  std::int32_t height = 0;
  std::int32_t width = 0;
  /// Null without a blur.
  const GpuBlurSpec* blur = nullptr;
  GpuBlurSpec blur_spec;

  /// Clears every other field, so it comes first.
  void set_blur_params(const BlurParams& params);
  void set_source(const EntrySource& source);
};

/// How many pixels of context a tile needs on each side.
std::int32_t required_border_gpu(const GpuJob& job);

}  // namespace velvane::gpu
