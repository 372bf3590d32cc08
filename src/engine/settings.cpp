#include "engine/settings.h"

#include "bridge/boundary.h"

namespace velvane {

void build_settings_record(SettingsRecord& record, const BlurParams& params) {
  record = {};
  record.blur_spec = {.method = kDetailBlur,
                      .select_radius = 3,
                      .select_threshold = 15,
                      .two_d = 1,
                      .blurring = params.blurring,
                      .radius = params.radius,
                      .radius2 = params.radius2};
  if (is_blur_enabled(params)) record.blur = &record.blur_spec;
}

void build_settings_record(FloatPathSettings& record, const BlurParams& params) {
  record = {};
  record.blur_params = params;
  if (is_blur_enabled(params)) record.params = &record.blur_params;
}

}  // namespace velvane
