#pragma once

#include <memory>
#include <opencv2/core.hpp>
#include <string>

#include "filters/jobs.h"
#include "host/engine_library.h"
#include "measurements.h"
#include "support/looks.h"

namespace velvane::bench {

inline constexpr int kManyPieces = 8;

/// `picture` in colour, mirrored outward or cut to the given size.
host::BytePicture mirrored_to(const host::BytePicture& picture, std::int32_t width, std::int32_t height);

/// The work that can be timed on one picture. Each function registers it and returns its name. Ours and
/// OpenCV's both make a new result every time, as a caller's would.
class Workloads {
 public:
  using Filter = BytePlane (*)(std::int32_t radius, ByteView src, Bands bands);
  using Yardstick = void (*)(const cv::Mat& src, cv::Mat& dst, int side);

  Workloads(Measurements& measurements, host::BytePicture picture);

  // On the green plane, on one thread.
  std::string filter(const std::string& name, Filter run, int radius);
  std::string yardstick(const std::string& name, Yardstick run, int radius);
  /// Through the loaded library's entry, measuring its own range.
  std::string render(const BlurParams& params, int pieces, bool in_floats = false);
  /// The render alone; the analysis runs beforehand.
  std::string look(const test::Look& look, int pieces);

  double peak_bytes_per_pixel(const BlurParams& params, bool in_floats);
  std::string size() const;

 private:
  host::SimpleHost& host_with(int pieces) { return pieces == 1 ? one_piece_ : many_pieces_; }
  void render_once(const BlurParams& params, host::SimpleHost& host, bool in_floats);

  Measurements& measurements_;
  host::BytePicture bytes_;
  host::FloatPicture floats_;
  host::EngineLibrary engine_{VELVANE_LIBRARY};
  host::SimpleHost one_piece_{1};
  host::SimpleHost many_pieces_{kManyPieces};
};

}  // namespace velvane::bench
