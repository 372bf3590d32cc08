#include "filters/three_tap.h"

#include <utility>

#include "image/plane_arithmetic.h"

namespace velvane {
namespace {

// A kernel's edge rule is skipped on an axis shorter than `kShortestAxis`.

struct Binomial {
  static constexpr Index kShortestAxis = 2;
  static float inner(float a, float b, float c) { return weighted_sum3_div_f32(a, b, c, 2.0F, 4.0F); }
  static float edge(float own, float inward) { return weighted_sum2_div_f32_1d(inward, own, 2.0F, 3.0F); }
};

struct Mean3 {
  static constexpr Index kShortestAxis = 2;
  static float inner(float a, float b, float c) { return sum3_div_f32(a, b, c, 3.0F); }
  static float edge(float own, float inward) { return sum2_div_f32_1d(own, inward, 2.0F); }
};

struct Neighbours {
  static constexpr Index kShortestAxis = 3;
  static float inner(float a, float /*b*/, float c) { return sum2_div_f32_1d(a, c, 2.0F); }
  static float edge(float /*own*/, float inward) { return inward; }
};

template <class Kernel>
class ThreeTapPass {
 public:
  explicit ThreeTapPass(Index width) : width_(width), vertical_(width), inward_(width) {}

  void run(FloatView src, PlaneView<float> dst) {
    for (Index y = 0; y < src.height; ++y) write_row(src, y, dst.row(y));
  }

 private:
  /// Row `y` after the vertical and the horizontal step, which leave the outermost pixels as they are.
  void smooth_row(FloatView src, Index y, float* out) {
    const float* row = src.row(y);
    if (y > 0 && y + 1 < src.height) {
      for (Index x = 0; x < width_; ++x) {
        vertical_[x] = Kernel::inner(row[x - width_], row[x], row[x + width_]);
      }
      row = vertical_.data();
    }
    out[0] = row[0];
    for (Index x = 1; x + 1 < width_; ++x) out[x] = Kernel::inner(row[x - 1], row[x], row[x + 1]);
    out[width_ - 1] = row[width_ - 1];
  }

  void write_row(FloatView src, Index y, float* out) {
    smooth_row(src, y, out);
    // Both edge rules read the same values, and in a corner that of the column wins.
    const bool has_edge_columns = width_ >= Kernel::kShortestAxis;
    const float left = has_edge_columns ? Kernel::edge(out[0], out[1]) : 0;
    const float right = has_edge_columns ? Kernel::edge(out[width_ - 1], out[width_ - 2]) : 0;
    if (src.height >= Kernel::kShortestAxis && (y == 0 || y + 1 == src.height)) {
      smooth_row(src, y == 0 ? 1 : y - 1, inward_.data());
      for (Index x = 0; x < width_; ++x) out[x] = Kernel::edge(out[x], inward_[x]);
    }
    if (has_edge_columns) {
      out[0] = left;
      out[width_ - 1] = right;
    }
  }

  Index width_;
  HostMemoryBlock<float> vertical_;
  HostMemoryBlock<float> inward_;
};

template <class Kernel>
void smooth_rows(const BandJob& job, Range rows) {
  const Range support = three_tap_support(rows, job.radius, job.height);
  FloatPlane current = convert_to_f32(band_of(job, job.src, support));
  FloatPlane next(current.height(), current.width());
  ThreeTapPass<Kernel> pass(job.width);
  for (std::int32_t i = 0; i < job.radius; ++i) {
    pass.run(current, next.view());
    std::swap(current, next);
  }
  map_into(band_of(job, job.dst, rows), round_to_u8, current.view().slice(rows.relative_to(support)));
}

}  // namespace

const Plugin::BandJobFn binomial_smooth_band_job = band_job<BandJob, smooth_rows<Binomial>>;
const Plugin::BandJobFn average_neighbours_iterated_band_job = band_job<BandJob, smooth_rows<Neighbours>>;

BytePlane binomial_smooth_u8(std::int32_t iterations, ByteView src, Bands bands) {
  return run_filter(binomial_smooth_band_job, iterations, src, bands);
}

BytePlane average_neighbours_iterated(std::int32_t iterations, ByteView src, Bands bands) {
  return run_filter(average_neighbours_iterated_band_job, iterations, src, bands);
}

BytePlane box_smooth3_u8(ByteView src, Bands bands) {
  return run_filter(band_job<BandJob, smooth_rows<Mean3>>, 1, src, bands);
}

FloatPlane box_smooth3_f32(FloatView src) {
  FloatPlane dst(src.height, src.width);
  if (src.size() > 0) ThreeTapPass<Mean3>(src.width).run(src, dst.view());
  return dst;
}

}  // namespace velvane
