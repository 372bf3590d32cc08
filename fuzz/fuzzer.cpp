// Drives the entry and the 8-bit orchestrators with small images and arbitrary settings. Whatever comes in,
// the outcome is a result or a clean error, and the host gets all its memory back.
#include <cstdio>
#include <cstdlib>
#include <random>

#include "arbitrary_settings.h"
#include "bridge/errors.h"
#include "support/looks.h"
#include "support/test_host.h"

namespace velvane::fuzz {
namespace {

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "broken promise: %s\n", what);
  std::abort();
}

/// Sometimes wide enough for the vector kernels; from flat to pure noise.
host::BytePicture arbitrary_picture(Arbitrary& any) {
  const bool wide = any.rarely();
  const std::int32_t width = wide ? any.between(60, 85) : any.between(0, 14);
  const std::int32_t height = any.between(0, wide ? 9 : 20);
  host::BytePicture picture{width, height, std::vector<std::vector<Byte>>(any.flag() ? 3 : 1)};
  std::minstd_rand random(any.between(1, 200));
  const unsigned amplitude = 1U << any.between(0, 8);
  for (auto& channel : picture.channels) {
    const int base = any.between(0, 255);
    for (std::size_t i = 0; i < picture.pixel_count(); ++i) {
      channel.push_back(base + (random() >> 8) % amplitude);
    }
  }
  return picture;
}

void spoil(Arbitrary& any, std::span<float> numbers, float usual_most) {
  for (int n = numbers.empty() ? 0 : any.between(0, 12); n > 0; --n) {
    numbers[any.between(0, static_cast<std::int32_t>(numbers.size()) - 1)] = any.real(usual_most);
  }
}

void drive_entry(Arbitrary& any, const host::BytePicture& bytes, test::TestHost& host) {
  host::FloatPicture floats = host::to_floats(bytes);
  spoil(any, floats.channels[0], 2);
  EntrySource source = any.flag() ? floats.as_source() : bytes.as_source();
  if (any.rarely()) source.planes[any.between(0, 3)] = nullptr;
  if (any.rarely()) source.width = any.between(INT32_MIN, 0);
  const BlurParams params{any.real(4), any.integer(), any.integer()};
  std::array<float, kEntryValueCount> values{};
  EntryStatus status{};
  for (const int command : {any.between(-1, 7), 5, 6}) {
    EntryResult result{};
    Nuvik_Velvane_Entry(static_cast<EntryCommand>(command), values.data(), &source, &result, &params, &status,
                        &host);
    require(status.error_code == EntryError::None || status.error_code == EntryError::EngineError,
            "a clean error");
    require(status.info >= 0, "a margin that is not negative");
    host.free_planes(result.planes);
    spoil(any, values, 60);
  }
  std::free(status.status_text);
  std::free(status.error_text);
}

void drive_orchestrators(Arbitrary& any, const host::BytePicture& picture, test::TestHost& host) try {
  const ArbitrarySettings settings(any);
  test::Pipeline pipeline(settings.record, picture);
  require(required_border_u8(pipeline.settings) >= 0, "a margin that is not negative");
  if (!any.rarely()) pipeline.analyse(host);
  spoil(any, pipeline.values, 260);
  const host::BytePicture result = pipeline.render(host);
  require(result.width == picture.width && result.height == picture.height, "a result of the source's size");
} catch (const Nuvik::Exception&) {
  // A style without its records, or too few levels.
}

}  // namespace
}  // namespace velvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velvane;
  fuzz::Arbitrary any(data, size);
  const bool through_entry = any.between(0, 3) == 0;
  test::TestHost host(any.rarely() ? any.between(-100, 100) : any.between(1, 4));
  const host::BytePicture picture = fuzz::arbitrary_picture(any);
  (through_entry ? fuzz::drive_entry : fuzz::drive_orchestrators)(any, picture, host);
  fuzz::require(host.live_handles() == 0, "no handle left alive");
  return 0;
}
