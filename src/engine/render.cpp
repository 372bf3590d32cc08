#include "engine/command.h"
#include "engine/orchestrators.h"
#include "engine/render_blocks.h"
#include "engine/selection.h"

namespace velvane {
namespace {

void run_blocks(Render& render) {
  host_checkpoint(1);
  apply_first_blur(render);
  host_checkpoint(2);
  apply_tone_step(render);
  host_checkpoint(3);
  apply_style(render);
  keep_style_luma(render);
  host_checkpoint(4);
  apply_flat_colour_base(render);
  apply_colour_fill(render);
  apply_halftone(render);
  host_checkpoint(5);
  blur_guide(render);
  host_checkpoint(6);
  draw_line_art(render);
  draw_tone_line(render);
  host_checkpoint(7);
  draw_flat_mask(render);
  draw_line_merge(render);
  host_checkpoint(8);
  draw_threshold_mask(render);
  draw_tone_mask(render);
  draw_adaptive_mask(render);
  draw_dither(render);
  host_checkpoint(9);
}

}  // namespace

RenderedPlanes render_u8(const float* values, const OctantLevels* octant_levels,
                         const PosterizeTables* posterize_tables, const SettingsRecord& settings,
                         Plugin::Host* host) {
  require_style_record(settings);
  if (!has_pixels(settings)) return {.height = settings.height, .width = settings.width};
  return run_until_stopped(host, [&] {
    host_checkpoint(0);
    Render render{settings, from_values<AnalysisBlock>(values), octant_levels, posterize_tables,
                  image_from_source(settings)};
    run_blocks(render);
    return hand_over(std::move(render.canvas));
  });
}

}  // namespace velvane
