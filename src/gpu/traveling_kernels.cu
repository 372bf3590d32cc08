#include "gpu/traveling_kernels.h"

#include <algorithm>
#include <cmath>

#include "gpu/reduction.h"
#include "gpu/traveling_histogram.cuh"

namespace velvane::gpu {
namespace {

/// Small windows can count in bytes, which leaves room for twice the columns.
using CharMemory = BlockMemory<std::uint8_t, 320, 7>;
using ShortMemory = BlockMemory<std::uint16_t, 160, kLargestRadius>;

/// In both forms: such a device has 16 KB of shared memory.
constexpr int kColsBelowCapability20 = 120;
constexpr double kBlocksWanted = 120.0;

__constant__ cudaTextureObject_t blurtex;
__constant__ cudaTextureObject_t newtex;

__shared__ CharMemory char_memory;
__shared__ ShortMemory short_memory;

struct SelectiveMean {
  int thresh;

  __device__ void note(int /*bin*/, int /*change*/) {}

  template <class Counter>
  __device__ std::uint8_t operator()(Histogram<Counter> histogram, int v) const {
    int sum = 0;
    float count = 0;
    for (int bin = max(bin_of(v - thresh), 0); bin <= min(bin_of(v + thresh), kBins - 1); ++bin) {
      sum += bin * histogram[bin];
      count += histogram[bin];
    }
    return to_byte(fmaf(v & 3, 0.5F, static_cast<float>(4 * sum) / count + 0.5F));
  }
};

/// The median seldom moves far from one row to the next, so the search starts where the last one ended.
class Median {
 public:
  __device__ explicit Median(int n) : half_((2 * n + 1) * (2 * n + 1) / 2) {}

  __device__ void note(int bin, int change) {
    if (bin < bin_) below_ += change;
  }

  template <class Counter>
  __device__ std::uint8_t operator()(Histogram<Counter> histogram, int v) {
    while (below_ > half_) below_ -= histogram[--bin_];
    while (below_ + histogram[bin_] <= half_) below_ += histogram[bin_++];
    return to_byte(fmaf(4 * bin_ + (v & 3), 0.75F, v * 0.25F) + 0.5F);
  }

 private:
  int half_;
  int bin_ = 0;
  /// How many values lie in the bins before `bin_`.
  int below_ = 0;
};

struct Deviation {
  __device__ void note(int /*bin*/, int /*change*/) {}

  template <class Counter>
  __device__ float operator()(Histogram<Counter> histogram, int v) const {
    float sum = 0;
    float count = 0;
    for (int bin = 0; bin < kBins; ++bin) {
      sum += static_cast<float>(histogram[bin] * abs(4 * bin + 2 - v));
      count += histogram[bin];
    }
    return sum / count;
  }
};

/// The form and the grid for one radius on one plane.
struct Geometry {
  Geometry(Size size, int n, DeviceClass device_class) : is_short(n > CharMemory::kRadius) {
    const int most_cols = is_short ? ShortMemory::kCols : CharMemory::kCols;
    const int cols = device_class == DeviceClass::Capability12 ? kColsBelowCapability20 : most_cols;
    const int strips = divide_rounding_up(size.w, cols);
    const int runs = std::max(static_cast<int>(std::lround(kBlocksWanted / strips)), 1);
    rows = divide_rounding_up(size.h, runs);
    // Rounding `rows` up may have left the last runs with nothing to do.
    grid = dim3(strips, divide_rounding_up(size.h, rows));
    block = dim3(cols + 2 * n);
  }

  template <class Kernel, class... Arguments>
  void launch(Kernel char_kernel, Kernel short_kernel, Arguments... arguments) const {
    gpu::launch(is_short ? short_kernel : char_kernel, grid, block, arguments...);
  }

  bool is_short;
  int rows;
  dim3 grid;
  dim3 block;
};

/// Each iteration reads the result of the one before, through the texture that `plane` is bound to.
template <class Kernel>
void iterate_selection(Kernel char_kernel, Kernel short_kernel, DeviceArray& plane, ByteBuffer& scratch,
                       int n, int thresh, int iterations, DeviceClass device_class) {
  const auto [h, w] = scratch.size();
  const Geometry geometry({h, w}, n, device_class);
  for (int i = 0; i < iterations; ++i) {
    geometry.launch(char_kernel, short_kernel, scratch.data(), n, thresh, h, w, geometry.rows);
    plane.copy_from(scratch);
  }
}

}  // namespace

__global__ void boxselect_channel_64_char_kernel(std::uint8_t* d_out, int n, int thresh, int h, int w,
                                                 int rows) {
  travel(char_memory, {n, h, w, rows}, blurtex, blurtex, SelectiveMean{thresh}, d_out, w);
}

__global__ void boxselect_channel_64_short_kernel(std::uint8_t* d_out, int n, int thresh, int h, int w,
                                                  int rows) {
  travel(short_memory, {n, h, w, rows}, blurtex, blurtex, SelectiveMean{thresh}, d_out, w);
}

__global__ void gaussselect_channel_64_char_kernel(std::uint8_t* d_out, int n, int thresh, int h, int w,
                                                   int rows) {
  travel(char_memory, {n, h, w, rows}, newtex, blurtex, SelectiveMean{thresh}, d_out, w);
}

__global__ void gaussselect_channel_64_short_kernel(std::uint8_t* d_out, int n, int thresh, int h, int w,
                                                    int rows) {
  travel(short_memory, {n, h, w, rows}, newtex, blurtex, SelectiveMean{thresh}, d_out, w);
}

__global__ void median_channel_64_char_kernel(std::uint8_t* d_out, int n, int h, int w, int rows) {
  travel(char_memory, {n, h, w, rows}, blurtex, blurtex, Median(n), d_out, w);
}

__global__ void median_channel_64_short_kernel(std::uint8_t* d_out, int n, int h, int w, int rows) {
  travel(short_memory, {n, h, w, rows}, blurtex, blurtex, Median(n), d_out, w);
}

__global__ void adevimage_channel_64_char_kernel(float* d_alpha, int n, int h, int w, int rows, int pitch_w) {
  travel(char_memory, {n, h, w, rows}, blurtex, newtex, Deviation{}, d_alpha, pitch_w);
}

__global__ void adevimage_channel_64_short_kernel(float* d_alpha, int n, int h, int w, int rows,
                                                  int pitch_w) {
  travel(short_memory, {n, h, w, rows}, blurtex, newtex, Deviation{}, d_alpha, pitch_w);
}

void launch_median(const DeviceArray& in, DeviceArray& out, ByteBuffer& scratch, int n,
                   DeviceClass device_class) {
  const TextureBinding window(blurtex, in);
  const auto [h, w] = scratch.size();
  const Geometry geometry({h, w}, n, device_class);
  geometry.launch(median_channel_64_char_kernel, median_channel_64_short_kernel, scratch.data(), n, h, w,
                  geometry.rows);
  out.copy_from(scratch);
}

void launch_boxselect(DeviceArray& plane, ByteBuffer& scratch, int n, int thresh, int iterations,
                      DeviceClass device_class) {
  const TextureBinding window(blurtex, plane);
  iterate_selection(boxselect_channel_64_char_kernel, boxselect_channel_64_short_kernel, plane, scratch, n,
                    thresh, iterations, device_class);
}

void launch_gaussselect(const DeviceArray& reference, DeviceArray& current, ByteBuffer& scratch, int n,
                        int thresh, int iterations, DeviceClass device_class) {
  const TextureBinding centre(blurtex, reference);
  const TextureBinding window(newtex, current);
  iterate_selection(gaussselect_channel_64_char_kernel, gaussselect_channel_64_short_kernel, current, scratch,
                    n, thresh, iterations, device_class);
}

void launch_adevimage(FloatBuffer& deviation, const DeviceArray& luma, const DeviceArray& median, int n,
                      DeviceClass device_class) {
  const TextureBinding window(blurtex, luma);
  const TextureBinding centre(newtex, median);
  const auto [h, w] = deviation.size();
  const Geometry geometry({h, w}, n, device_class);
  geometry.launch(adevimage_channel_64_char_kernel, adevimage_channel_64_short_kernel, deviation.data(), n, h,
                  w, geometry.rows, deviation.pitch());
}

DetailRange launch_adevimage_with_range(FloatBuffer& deviation, const DeviceArray& luma,
                                        const DeviceArray& median, int n, DeviceClass device_class) {
  launch_adevimage(deviation, luma, median, n, device_class);
  return measure_range(deviation);
}

}  // namespace velvane::gpu
