// The processor library's one export: turns the host's records into settings and back.
#include <algorithm>
#include <cstring>

#include "bridge/boundary.h"
#include "engine/orchestrators.h"

namespace velvane {
namespace {

template <class T>
void take_planes(HostPlanes<const T>& settings, const EntrySource& source) {
  for (int k = 0; k < 4; ++k) settings.planes[k] = static_cast<const T*>(source.planes[k]);
  settings.height = source.height;
  settings.width = source.width;
}

/// `Settings` for the host's blur and image. The record points into itself, so it stays where it is made.
template <class Settings>
struct HostSettings : Settings {
  explicit HostSettings(const BlurParams& numbers) { build_settings_record(*this, numbers); }
  HostSettings(const BlurParams& numbers, const EntrySource& source) : HostSettings(numbers) {
    take_planes(*this, source);
  }
  HostSettings(const HostSettings&) = delete;
};

using ByteSettings = HostSettings<SettingsRecord>;
using FloatSettings = HostSettings<FloatPathSettings>;

void analyse(float* values, const EntrySource& source, const BlurParams& params, HostCallbacks* callbacks) {
  std::fill_n(values, kEntryValueCount, 0.0F);
  Plugin::HostGPGPU host(callbacks);
  const auto store = [values](const auto& analysis) { std::memcpy(values, &analysis, sizeof analysis); };
  if (source.float_path != 0) {
    store(analyse_float(FloatSettings(params, source), &host));
  } else {
    store(analyse_u8(nullptr, nullptr, ByteSettings(params, source), &host));
  }
}

std::int32_t required_border(const EntrySource* source, const BlurParams& params) {
  const bool in_floats = source != nullptr && source->float_path != 0;
  return in_floats ? required_border_float(FloatSettings(params)) : required_border_u8(ByteSettings(params));
}

void render(const float* values, const EntrySource& source, EntryResult& result, const BlurParams& params,
            HostCallbacks* callbacks) {
  Plugin::HostGPGPU host(callbacks);
  const RenderedPlanes rendered =
      source.float_path != 0 ? render_float(values, FloatSettings(params, source), &host)
                             : render_u8(values, nullptr, nullptr, ByteSettings(params, source), &host);
  std::copy(rendered.planes.begin(), rendered.planes.end(), result.planes);
  result.width = rendered.width;
  result.height = rendered.height;
}

}  // namespace
}  // namespace velvane

void Nuvik_Velvane_Entry(EntryCommand command, float* values, EntrySource* source, EntryResult* result,
                         const BlurParams* params, EntryStatus* status, HostCallbacks* host) {
  velvane::run_guarded(*status, [&] {
    switch (command) {
      case EntryCommand::QueryDevice:
        status->available = 0;
        break;
      case EntryCommand::DescribeDevice:
        status->set_status_text("Unable to load CUDA.");
        break;
      case EntryCommand::Analyse:
        velvane::analyse(values, *source, *params, host);
        break;
      case EntryCommand::RequiredBorder:
        status->info = velvane::required_border(source, *params);
        break;
      case EntryCommand::Render:
        velvane::render(values, *source, *result, *params, host);
        break;
      default:
        break;
    }
  });
}
