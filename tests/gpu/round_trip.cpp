// A host that knows only the entry: it loads an emulated library, analyses and renders a picture, and unloads
// it, several times over. It does without GoogleTest so that it can be built for 32 bits too.
#include <dlfcn.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "gpu/twin.h"
#include "host/engine_library.h"
#include "host/simple_host.h"

namespace velvane::test {
namespace {

void expect(bool condition, const char* otherwise) {
  if (!condition) throw std::runtime_error(otherwise);
}

void use_library(const char* path, const BlurParams& params) {
  host::EngineLibrary library(path);
  host::SimpleHost host(1);
  const twin::Picture original = twin::sample_picture(35, 18);
  twin::Picture picture = original;
  library.source = {picture.cells.data(), nullptr, {}, picture.width, picture.height, 0};
  library.params = params;
  for (const auto command : {EntryCommand::QueryDevice, EntryCommand::DescribeDevice, EntryCommand::WarmUp,
                             EntryCommand::Analyse, EntryCommand::Render, EntryCommand::ResetDevice}) {
    expect(library.call(command, &host) == EntryError::None, "A command failed.");
  }
  expect(library.status.available == 1, "No device is available.");
  expect(library.status.status_text == std::string("Enabled: compute capability 2.0."), "The text is wrong.");
  const DetailRange range = twin::analyse(original, params);
  expect(library.values[0] == range.lo && library.values[1] == range.hi, "The range is wrong.");
  expect(picture == twin::render(original, params, range), "The picture is wrong.");

  library.source.width = -1;
  expect(library.call(EntryCommand::Render, &host) == EntryError::EngineError, "A failure got lost.");
}

}  // namespace
}  // namespace velvane::test

int main(int argc, char** argv) try {
  using namespace velvane::test;
  expect(argc == 3, "Usage: round_trip LIBRARY BITS");
  expect(std::to_string(8 * sizeof(void*)) == argv[2], "The host was built for another word size.");
  for (const int radius : {1, 3, 9}) {
    use_library(argv[1], {1.5F, radius, 4});
    expect(dlopen(argv[1], RTLD_NOW | RTLD_NOLOAD) == nullptr, "The library stayed in memory.");
  }
} catch (const std::exception& error) {
  std::fprintf(stderr, "%s\n", error.what());
  return 1;
}
