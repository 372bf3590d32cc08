#pragma once

namespace velvane {

/// The smallest and the largest detail measure of a plane. A pixel's weight divides by `hi`, not by the
/// difference. A range that a host passes back counts only when its `hi` is positive.
struct DetailRange {
  float lo = 0;
  float hi = 0;
};

/// The floor of a measured `hi`, so that a flat plane is not divided by zero.
inline constexpr float kSmallestDetailRange = 1e-6F;

}  // namespace velvane
