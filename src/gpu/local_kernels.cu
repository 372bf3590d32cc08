#include "gpu/local_kernels.h"

#include "gpu/kernel_support.cuh"

namespace velvane::gpu {
namespace {

constexpr int kBlockSide = 16;

__constant__ cudaTextureObject_t lumaintex;
__constant__ cudaTextureObject_t lumaouttex;
__constant__ cudaTextureObject_t greyintex;
__constant__ cudaTextureObject_t greyouttex;

__constant__ float rcoef_luma;
__constant__ float gcoef_luma;
__constant__ float bcoef_luma;
__constant__ float rcoef_grey;
__constant__ float gcoef_grey;
__constant__ float bcoef_grey;

/// Calls `work` with this thread's position, unless its block overhangs the image there.
template <class Work>
__device__ void at_own_pixel(int h, int w, Work work) {
  const Position at{static_cast<int>(blockIdx.x * kBlockSide + threadIdx.x),
                    static_cast<int>(blockIdx.y * kBlockSide + threadIdx.y)};
  if (at.x < w && at.y < h) work(at);
}

/// Channels that may lie outside 0 to 255.
struct Colour {
  int r;
  int g;
  int b;

  __device__ explicit Colour(uchar4 pixel, int shift = 0)
      : r(pixel.x + shift), g(pixel.y + shift), b(pixel.z + shift) {}

  __device__ float weighted(float cr, float cg, float cb) const { return fmaf(b, cb, fmaf(r, cr, g * cg)); }
  __device__ float luma() const { return weighted(rcoef_luma, gcoef_luma, bcoef_luma); }

  /// Scales the colour about its luma, so that the channel that was at `extreme` ends at `limit`.
  __device__ void pull_in(int extreme, int limit) {
    const float grey = luma();
    const auto pulled = [&](int channel) {
      const float moved = grey + (limit - grey) * (channel - grey) / (extreme - grey);
      return min(max(__float2int_rz(moved + 0.5F), 0), 255);
    };
    r = pulled(r);
    g = pulled(g);
    b = pulled(b);
  }

  /// The channels are at most 255 apart, so they cannot stick out at both ends.
  __device__ void clip() {
    const int least = min(r, min(g, b));
    const int greatest = max(r, max(g, b));
    if (least < 0) pull_in(least, 0);
    if (greatest > 255) pull_in(greatest, 255);
  }
};

/// Stores the low 8 bits of each channel and keeps alpha.
__device__ void set_colour(uchar4& pixel, int r, int g, int b) {
  pixel = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), pixel.w};
}

__device__ void set_grey(uchar4& pixel, int grey) { set_colour(pixel, grey, grey, grey); }

/// From 0 to 1, also for a deviation outside the range: that may have been measured on other pixels.
__device__ float detail_weight(float deviation, float blurring, float lo, float hi) {
  const float t = fminf(fmaxf((deviation - lo) / hi, 0.0F), 1.0F);
  // The fast power is 2^(blurring * log2 t), which is not a number for t = 1 and an infinite `blurring`.
  return fminf(__powf(t, blurring), 1.0F);
}

template <class... Arguments>
void launch_per_pixel(std::type_identity_t<void (*)(Arguments...)> kernel, Size size,
                      Arguments... arguments) {
  const dim3 grid(divide_rounding_up(size.w, kBlockSide), divide_rounding_up(size.h, kBlockSide));
  launch(kernel, grid, dim3(kBlockSide, kBlockSide), arguments...);
}

}  // namespace

__global__ void freeimage_byte_order_fix_kernel(uchar4* d_io, uchar4* d_tmp, int h, int w, int pitch_w) {
  at_own_pixel(h, w, [&](Position at) {
    const uchar4 pixel = Position{at.x, h - 1 - at.y}.in(d_io, pitch_w);
    at.in(d_tmp, pitch_w) = {pixel.z, pixel.y, pixel.x, 0};
  });
}

__global__ void convert_color_to_luma_kernel(uchar4* d_io, std::uint8_t* d_luma, int h, int w, int pitch_w) {
  at_own_pixel(h, w, [&](Position at) {
    const Colour colour(at.in(d_io, pitch_w));
    at.in(d_luma, w) = to_byte(colour.luma() + 0.5F);
  });
}

__global__ void extract_red_kernel(uchar4* d_io, std::uint8_t* d_outr, int h, int w, int pitch_w) {
  at_own_pixel(h, w, [&](Position at) { at.in(d_outr, w) = at.in(d_io, pitch_w).x; });
}

__global__ void compose_luma_to_color_kernel(uchar4* d_io, int h, int w, int pitch_w) {
  at_own_pixel(h, w, [&](Position at) {
    uchar4& pixel = at.in(d_io, pitch_w);
    Colour colour(pixel, at.in(lumaouttex)-at.in(lumaintex));
    colour.clip();
    set_colour(pixel, colour.r, colour.g, colour.b);
  });
}

__global__ void repeat_grey_to_color_kernel(uchar4* d_io, int h, int w, int pitch_w) {
  at_own_pixel(h, w, [&](Position at) { set_grey(at.in(d_io, pitch_w), at.in(greyouttex)); });
}

__global__ void local_alpha_channel_kernel(std::uint8_t* d_out, float* d_alpha, float blurring,
                                           float min_value, float max_value, int h, int w, int pitch_wf) {
  at_own_pixel(h, w, [&](Position at) {
    const float e = detail_weight(at.in(d_alpha, pitch_wf), blurring, min_value, max_value);
    at.in(d_out, w) = to_byte(fmaf(at.in(greyintex), e, at.in(greyouttex) * (1.0F - e)) + 0.5F);
  });
}

// The next seven kernels belong to the module, but no launcher starts them.

__global__ void convert_color_to_luma_kernel(uchar4* d_io, float* d_luma, int h, int w, int pitch_w,
                                             int pitch_wf) {
  at_own_pixel(h, w, [&](Position at) {
    const Colour colour(at.in(d_io, pitch_w));
    at.in(d_luma, pitch_wf) = rintf(colour.luma() + 0.5F);
  });
}

__global__ void convert_color_to_grey_kernel(uchar4* d_io, std::uint8_t* d_grey, int h, int w, int pitch_w) {
  at_own_pixel(h, w, [&](Position at) {
    const Colour colour(at.in(d_io, pitch_w));
    at.in(d_grey, w) = to_byte(colour.weighted(rcoef_grey, gcoef_grey, bcoef_grey) + 0.5F);
  });
}

__global__ void extract_rgb_char_kernel(uchar4* d_io, std::uint8_t* d_outr, std::uint8_t* d_outg,
                                        std::uint8_t* d_outb, int h, int w, int pitch_w) {
  at_own_pixel(h, w, [&](Position at) {
    const uchar4 pixel = at.in(d_io, pitch_w);
    at.in(d_outr, w) = pixel.x;
    at.in(d_outg, w) = pixel.y;
    at.in(d_outb, w) = pixel.z;
  });
}

__global__ void extract_red_kernel(uchar4* d_io, int* d_outr, int h, int w, int pitch_w, int pitch_wi) {
  at_own_pixel(h, w, [&](Position at) { at.in(d_outr, pitch_wi) = at.in(d_io, pitch_w).x; });
}

__global__ void recompose_rgb_kernel(uchar4* d_io, int h, int w, int pitch_w) {
  at_own_pixel(h, w, [&](Position at) {
    set_colour(at.in(d_io, pitch_w), at.in(lumaintex), at.in(lumaouttex), at.in(greyintex));
  });
}

__global__ void repeat_grey_to_color_kernel(uchar4* d_io, int* d_grey, int h, int w, int pitch_w,
                                            int pitch_wi) {
  at_own_pixel(h, w, [&](Position at) { set_grey(at.in(d_io, pitch_w), at.in(d_grey, pitch_wi)); });
}

__global__ void repeat_grey_to_color_kernel(uchar4* d_io, float* d_grey, int h, int w, int pitch_w,
                                            int pitch_wf) {
  at_own_pixel(h, w, [&](Position at) {
    const int grey = __float2int_rz(at.in(d_grey, pitch_wf));
    set_grey(at.in(d_io, pitch_w), grey);
  });
}

void launch_byte_order_fix(const PixelBuffer& image, PixelBuffer& fixed) {
  const auto [h, w] = image.size();
  launch_per_pixel(freeimage_byte_order_fix_kernel, {h, w}, image.data(), fixed.data(), h, w, image.pitch());
}

void launch_luma(const PixelBuffer& image, ByteBuffer& luma) {
  write_constant(rcoef_luma, 0.2126F);
  write_constant(gcoef_luma, 0.7152F);
  write_constant(bcoef_luma, 0.0722F);
  const auto [h, w] = image.size();
  launch_per_pixel(convert_color_to_luma_kernel, {h, w}, image.data(), luma.data(), h, w, image.pitch());
}

void launch_extract_red(const PixelBuffer& image, ByteBuffer& red) {
  const auto [h, w] = image.size();
  launch_per_pixel(extract_red_kernel, {h, w}, image.data(), red.data(), h, w, image.pitch());
}

void launch_compose_luma(PixelBuffer& image, const DeviceArray& luma_in, const DeviceArray& luma_out) {
  const TextureBinding in(lumaintex, luma_in);
  const TextureBinding out(lumaouttex, luma_out);
  const auto [h, w] = image.size();
  launch_per_pixel(compose_luma_to_color_kernel, {h, w}, image.data(), h, w, image.pitch());
}

void launch_repeat_grey(PixelBuffer& image, const DeviceArray& grey) {
  const TextureBinding out(greyouttex, grey);
  const auto [h, w] = image.size();
  launch_per_pixel(repeat_grey_to_color_kernel, {h, w}, image.data(), h, w, image.pitch());
}

void launch_local_alpha(const FloatBuffer& deviation, const DeviceArray& grey_in, DeviceArray& grey_out,
                        ByteBuffer& scratch, float blurring, DetailRange range) {
  const TextureBinding in(greyintex, grey_in);
  const TextureBinding out(greyouttex, grey_out);
  const auto [h, w] = deviation.size();
  launch_per_pixel(local_alpha_channel_kernel, {h, w}, scratch.data(), deviation.data(), blurring, range.lo,
                   range.hi, h, w, deviation.pitch());
  grey_out.copy_from(scratch);
}

}  // namespace velvane::gpu
