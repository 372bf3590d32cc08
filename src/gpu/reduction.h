#pragma once

#include "bridge/detail_range.h"
#include "gpu/device_memory.h"

namespace velvane::gpu {

/// The least and the greatest value, the latter raised to `kSmallestDetailRange`.
DetailRange measure_range(const FloatBuffer& deviation);

}  // namespace velvane::gpu
