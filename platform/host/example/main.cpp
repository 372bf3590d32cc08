// A host in miniature: loads the engine, blurs one PNG through the entry and writes another.
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "host/engine_library.h"
#include "host/example/options.h"
#include "host/example/png_file.h"
#include "host/simple_host.h"

namespace velvane::host {
namespace {

constexpr int kExitInterrupted = 128 + SIGINT;

std::atomic<bool> stop_requested = false;

/// Shows progress on a terminal, and answers the engine's abort checks with Ctrl-C.
class TerminalHost : public SimpleHost {
 public:
  using SimpleHost::SimpleHost;
  ~TerminalHost() override {
    if (shows_progress_) std::fputs("\r\033[K", stderr);
  }

  void check_abort(Handle /*handle*/) override {
    report(stop_requested ? EntryError::Interrupted : EntryError::None);
  }

  void progress(Handle handle, std::int32_t step, std::int32_t total) override {
    if (shows_progress_) std::fprintf(stderr, "\rBlurring: %3d%%", 100 * step / total);
    SimpleHost::progress(handle, step, total);
  }

 private:
  bool shows_progress_ = isatty(STDERR_FILENO) != 0;
};

void run_command(EngineLibrary& engine, EntryCommand command, HostCallbacks& host) {
  const EntryError error = engine.call(command, &host);
  if (error == EntryError::None) return;
  if (error == EntryError::OutOfMemory) throw std::bad_alloc();
  const char* text = engine.status.error_text;
  throw std::runtime_error(std::string("the engine failed: ") + (text != nullptr ? text : "no reason given"));
}

template <class T>
void blur(Picture<T>& picture, const Options& options) {
  EngineLibrary engine(
      std::filesystem::read_symlink("/proc/self/exe").replace_filename("libnuvik_velvane.so"));
  TerminalHost host(options.threads);
  engine.source = picture.as_source();
  engine.params = options.params;
  run_command(engine, EntryCommand::Analyse, host);
  run_command(engine, EntryCommand::Render, host);
  picture = Picture<T>::copy_of(engine.result);
  host.free_planes(engine.result.planes);
}

int run(const Options& options) {
  if (options.help) return std::fputs(kUsage, stdout) < 0 ? 1 : 0;
  PngFile file = options.input.empty() ? PngFile{draw_test_picture(600, 400), {}} : read_png(options.input);
  std::signal(SIGINT, [](int) { stop_requested = true; });
  std::visit([&](auto& picture) { blur(picture, options); }, file.picture);
  if (stop_requested) {
    std::fputs("velvane_blur: interrupted\n", stderr);
    return kExitInterrupted;
  }
  write_png(options.output, file);
  return 0;
}

}  // namespace
}  // namespace velvane::host

int main(int argc, char** argv) {
  try {
    return velvane::host::run(velvane::host::Options({argv + 1, argv + argc}));
  } catch (const std::bad_alloc&) {
    std::fputs("velvane_blur: out of memory\n", stderr);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "velvane_blur: %s\n", error.what());
  }
  return 1;
}
