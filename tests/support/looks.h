// Named settings that between them reach every blur, style and effect, and a way to run them.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/orchestrators.h"
#include "host/picture.h"
#include "host/simple_host.h"

namespace velvane::test {

struct Look {
  std::string_view name;
  SettingsRecord settings;
};

const std::vector<Look>& all_looks();
const SettingsRecord& look(std::string_view name);

/// The 8-bit orchestrators on one picture, which must outlive it, with all that goes from analysis to render.
class Pipeline {
 public:
  static constexpr int kMostLevels = 300;

  Pipeline(const SettingsRecord& record, const host::BytePicture& picture);
  Pipeline(const Pipeline&) = delete;

  void set_picture(const host::BytePicture& picture);
  void analyse(HostCallbacks& host);
  RenderedPlanes render_planes(HostCallbacks& host) const;
  host::BytePicture render(host::SimpleHost& host) const;
  /// Analysis, then render.
  host::BytePicture run(host::SimpleHost& host);

  SettingsRecord settings;
  std::array<float, kEntryValueCount> values{};

 private:
  OctantLevels octant_levels_;
  std::array<std::array<std::int32_t, kMostLevels>, 4> arrays_{};
  PosterizeTables tables_{arrays_[0].data(), arrays_[1].data(), arrays_[2].data(), arrays_[3].data()};
};

/// The test picture, or its green channel alone.
host::BytePicture small_picture(std::int32_t width, std::int32_t height, bool colour);

}  // namespace velvane::test
