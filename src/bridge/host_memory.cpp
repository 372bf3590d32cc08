#include "bridge/host_memory.h"

#include <sys/mman.h>

#include <span>

#include "bridge/bands.h"

namespace velvane {
namespace {

constexpr std::size_t kPage = std::size_t{4} << 10;
constexpr std::size_t kHugePage = std::size_t{2} << 20;

/// The whole huge pages inside a block.
std::span<std::byte> huge_part(std::span<std::byte> block) {
  void* first = block.data();
  std::size_t size = block.size();
  if (std::align(kHugePage, kHugePage, first, size) == nullptr) return {};
  return {static_cast<std::byte*>(first), size / kHugePage * kHugePage};
}

/// Left alone, the small pages at a block's ends would all fall to its first and last band, with the other
/// workers waiting.
void touch_in_bands(std::span<std::byte> head, std::span<std::byte> tail) {
  const auto pages = static_cast<std::int32_t>((head.size() + tail.size()) / kPage);
  Bands::with_margin(pages, 0).for_each(pages, [=](Range share) {
    for (std::size_t offset = share.begin * kPage; offset < share.end * kPage; offset += kPage) {
      (offset < head.size() ? head[offset] : tail[offset - head.size()]) = std::byte{};
    }
  });
}

}  // namespace

void prepare_for_writing([[maybe_unused]] std::span<std::byte> block) {
#ifdef MADV_HUGEPAGE
  const std::span<std::byte> huge = huge_part(block);
  if (huge.empty() || madvise(huge.data(), huge.size(), MADV_HUGEPAGE) != 0) return;
  touch_in_bands({block.data(), huge.data()}, {huge.data() + huge.size(), block.data() + block.size()});
#endif
}

}  // namespace velvane
