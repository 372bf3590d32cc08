#include "workloads.h"

#include <sstream>
#include <stdexcept>

namespace velvane::bench {
namespace {

Index mirrored(Index position, Index extent) {
  const Index phase = position % (2 * extent);
  return phase < extent ? phase : 2 * extent - 1 - phase;
}

template <class... Words>
std::string joined(const Words&... words) {
  std::ostringstream text;
  (text << ... << words);
  return text.str();
}

}  // namespace

host::BytePicture mirrored_to(const host::BytePicture& picture, std::int32_t width, std::int32_t height) {
  host::BytePicture result{width, height, {{}, {}, {}}};
  for (std::size_t k = 0; k < 3; ++k) {
    const ByteView source{picture.channels[k % picture.channels.size()].data(), picture.height,
                          picture.width};
    for (Index y = 0; y < height; ++y) {
      for (Index x = 0; x < width; ++x) {
        result.channels[k].push_back(source(mirrored(y, source.height), mirrored(x, source.width)));
      }
    }
  }
  return result;
}

Workloads::Workloads(Measurements& measurements, host::BytePicture picture)
    : measurements_(measurements), bytes_(std::move(picture)), floats_(host::to_floats(bytes_)) {}

std::string Workloads::filter(const std::string& name, Filter run, int radius) {
  return measurements_.add(joined(name, ", radius ", radius), [this, run, radius] {
    Plugin::HostGPGPU bridge(&one_piece_);
    const HostSlotScope scope(&bridge);
    run(radius, {bytes_.channels[1].data(), bytes_.height, bytes_.width}, {});
  });
}

std::string Workloads::yardstick(const std::string& name, Yardstick run, int radius) {
  return measurements_.add(joined(name, " ", radius), [this, run, radius] {
    cv::Mat result;
    run(cv::Mat(bytes_.height, bytes_.width, CV_8U, bytes_.channels[1].data()), result, 2 * radius + 1);
  });
}

std::string Workloads::render(const BlurParams& params, int pieces, bool in_floats) {
  const std::string name =
      joined(in_floats ? "float" : "8-bit", " render (", params.blurring, ", ", params.radius, ", ",
             params.radius2, "), ", size(), pieces == 1 ? "" : joined(", ", pieces, " pieces"));
  return measurements_.add(
      name, [this, params, pieces, in_floats] { render_once(params, host_with(pieces), in_floats); });
}

std::string Workloads::look(const test::Look& look, int pieces) {
  const auto pipeline = std::make_shared<test::Pipeline>(look.settings, bytes_);
  return measurements_.add(
      joined("look ", look.name, pieces == 1 ? "" : joined(", ", pieces, " pieces")),
      [pipeline, &host = host_with(pieces)] {
        RenderedPlanes result = pipeline->render_planes(host);
        host.free_planes(result.planes);
      },
      [this, pipeline] { pipeline->analyse(many_pieces_); });
}

double Workloads::peak_bytes_per_pixel(const BlurParams& params, bool in_floats) {
  host::SimpleHost host(kManyPieces);
  render_once(params, host, in_floats);
  return static_cast<double>(host.peak_bytes()) / static_cast<double>(bytes_.pixel_count());
}

std::string Workloads::size() const { return joined(bytes_.width, " × ", bytes_.height); }

void Workloads::render_once(const BlurParams& params, host::SimpleHost& host, bool in_floats) {
  engine_.source = in_floats ? floats_.as_source() : bytes_.as_source();
  engine_.params = params;
  if (engine_.call(EntryCommand::Render, &host) != EntryError::None) {
    throw std::runtime_error("the render failed");
  }
  host.free_planes(engine_.result.planes);
}

}  // namespace velvane::bench
