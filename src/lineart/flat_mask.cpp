// The mask is worked on in sweeps: each tests its black pixels against the state before the sweep and turns
// the matches white. White grows into the lines first, and after an inversion into the flat areas.
#include "lineart/flat_mask.h"

#include <bit>
#include <utility>
#include <vector>

#include "filters/box.h"
#include "image/plane_arithmetic.h"
#include "lineart/neighbours.h"

namespace velvane {
namespace {

using namespace neighbours;

constexpr int kDirections = 8;

/// Three white neighbours on the side that `direction` names, counted clockwise from the top, and three black
/// ones opposite: the pixel can go without cutting its shape.
bool is_on_flank(Byte white, int direction) {
  const Byte side = std::rotl<Byte>(kTopLeft | kTop | kTopRight, direction);
  return (white & (side | std::rotl(side, kDirections / 2))) == side;
}

bool is_loose_end(Byte white) { return std::popcount<Byte>(~white & (kTop | kRight | kBottom | kLeft)) <= 1; }

/// At most two black neighbours, and those side by side.
bool is_tip(Byte white) {
  bool tip = false;
  for (int turn = 0; turn < kDirections; ++turn) {
    tip |= (white | std::rotl<Byte>(kTopLeft | kTop, turn)) == kWhite;
  }
  return tip;
}

BytePlane find_flat_pixels(std::int32_t threshold, ByteView source) {
  const Bands bands = Bands::with_margin(source.height, 1);
  const auto is_flat = [threshold](Byte own, Byte lowest, Byte highest) -> Byte {
    return own - lowest < threshold && highest - own < threshold ? kWhite : 0;
  };
  return map_pixels(is_flat, source, min_filter_u8(1, source, bands), max_filter_u8(1, source, bands));
}

/// Repeats a cycle of sweeps until nothing changes. A pixel that has come through a whole cycle cannot match
/// before one of its neighbours has changed, so it is left alone until then.
class Thinning {
 public:
  Thinning(PlaneView<Byte> mask, int sweeps_in_cycle)
      : mask_(mask), cycle_(sweeps_in_cycle), tests_left_(mask.height, mask.width, 0) {
    make_pending({0, mask.height}, {0, mask.width});
  }

  /// `matches(white, k)` is the test of the cycle's sweep k.
  template <class Test>
  void run(Test matches) {
    std::vector<Pixel> matched;
    for (int k = 0; !pending_.empty(); k = (k + 1) % cycle_) {
      std::erase_if(pending_, [&](Pixel pixel) {
        if (!matches(white_around(mask_, pixel.y, pixel.x), k)) {
          return --tests_left_.view()(pixel.y, pixel.x) == 0;
        }
        matched.push_back(pixel);
        return true;
      });
      for (const auto [y, x] : matched) mask_(y, x) = kWhite;
      for (const auto [y, x] : matched) make_pending({y - 1, y + 2}, {x - 1, x + 2});
      matched.clear();
    }
  }

 private:
  struct Pixel {
    std::int32_t y;
    std::int32_t x;
  };

  /// The black pixels of a block, except those on the plane's border.
  void make_pending(Range rows, Range columns) {
    const PlaneView<Byte> tests_left = tests_left_.view();
    for (std::int32_t y = std::max<Index>(rows.begin, 1); y < std::min<Index>(rows.end, mask_.height - 1);
         ++y) {
      for (std::int32_t x = std::max<Index>(columns.begin, 1);
           x < std::min<Index>(columns.end, mask_.width - 1); ++x) {
        if (mask_(y, x) == 0 && std::exchange(tests_left(y, x), cycle_) == 0) pending_.push_back({y, x});
      }
    }
  }

  PlaneView<Byte> mask_;
  int cycle_;
  BytePlane tests_left_;
  std::vector<Pixel> pending_;
};

/// A black border pixel goes when nothing black lies inward of it and it does not link two along the border.
bool is_border_stub(ByteView mask, Index y, Index x) {
  const Range rows = around(y, 1, mask.height);
  const Range columns = around(x, 1, mask.width);
  int black = 0;
  for (Index i = rows.begin; i < rows.end; ++i) {
    for (Index j = columns.begin; j < columns.end; ++j) {
      if (mask(i, j) != 0 || (i == y && j == x)) continue;
      const bool along_border = (i == y && columns.size() == 3) || (j == x && rows.size() == 3);
      if (!along_border || ++black > 1) return false;
    }
  }
  return true;
}

/// Clears the border's stubs and inverts the mask.
BytePlane lines_as_white(ByteView mask) {
  const bool has_border_rules = mask.height >= 2 && mask.width >= 2;
  return generate_plane(mask.height, mask.width, [=](Index y, Index x) -> Byte {
    const bool on_border = y == 0 || x == 0 || y + 1 == mask.height || x + 1 == mask.width;
    return has_border_rules && on_border && is_border_stub(mask, y, x) ? 0 : invert_u8(mask(y, x));
  });
}

template <class Test>
void sweep_interior(ByteView before, PlaneView<Byte> after, Test matches) {
  for (Index y = 1; y + 1 < before.height; ++y) {
    for (Index x = 1; x + 1 < before.width; ++x) {
      after(y, x) = before(y, x) | (matches(white_around(before, y, x)) ? kWhite : 0);
    }
  }
}

struct FlatMaskBandJob {
  std::int32_t height;
  std::int32_t width;
  std::int32_t iterations;
  const Byte* src;
  Byte* dst;
  std::int32_t rows_per_band = 0;
};

void widen_rows(const FlatMaskBandJob& job, Range rows) {
  const Range copied = rows.grown(job.iterations, job.height);
  BytePlane mask = BytePlane::copy_of(band_of(job, job.src, copied));
  BytePlane next = BytePlane::copy_of(mask);
  const auto sweep = [&](auto matches) {
    sweep_interior(mask, next.view(), matches);
    std::swap(mask, next);
  };
  for (std::int32_t pass = 1; pass < job.iterations; ++pass) {
    for (int direction = 0; direction + 1 < kDirections; ++direction) {
      sweep([direction](Byte white) { return is_on_flank(white, direction); });
    }
    sweep([](Byte white) { return is_on_flank(white, kDirections - 1) || is_tip(white); });
  }
  map_into(band_of(job, job.dst, rows), invert_u8, mask.view().slice(rows.relative_to(copied)));
}

constexpr auto flat_mask_template_band_job = band_job<FlatMaskBandJob, widen_rows>;

}  // namespace

BytePlane compute_flat_area_mask(std::int32_t iterations, std::int32_t threshold, ByteView source) {
  BytePlane mask = find_flat_pixels(threshold, source);
  Thinning(mask.view(), kDirections).run(is_on_flank);
  Thinning(mask.view(), 1).run([](Byte white, int /*sweep*/) { return is_loose_end(white); });
  const BytePlane lines = lines_as_white(mask);
  host_check_abort();
  Bands::with_margin(source.height, iterations)
      .run(flat_mask_template_band_job,
           FlatMaskBandJob{source.height, source.width, non_negative(iterations), lines.data(), mask.data()});
  return mask;
}

}  // namespace velvane
