// The boundary between a host and the Velvane libraries.
//
// `nuvik_velvane` (processor) and `nuvik_velvane_cuda` (graphics card) each export one function,
// `Nuvik_Velvane_Entry`. A host loads a library, looks that name up and calls it once per command:
//
//   RequiredBorder   how many pixels of context a tile needs on each side
//   Analyse          once per image: measures its detail range into `values`
//   Render           once per image or tile, with those `values`
//
// Calls into one library must not overlap. No exception leaves the entry: a failure becomes
// `EntryStatus::error_code`. A stop that the host asked for is not a failure: the code stays 0 and the
// command has no result. The boundary is binary, so a host need not be written in C++; every offset is
// asserted at the end of this file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

/// A number that is not listed clears the error fields and does nothing else.
enum class EntryCommand : std::int32_t {
  QueryDevice = 0,     ///< Sets `available`. `source` and `params` may be null.
  DescribeDevice = 1,  ///< Sets `status_text`.
  WarmUp = 2,          ///< Lets the card set up its context ahead of the first render.
  ResetDevice = 3,     ///< Drops that context.
  Analyse = 4,         ///< Fills `values` from `source` and `params`.
  RequiredBorder = 5,  ///< Sets `info` from `params`. `source` may be null.
  Render = 6,          ///< Blurs `source`: into `result` on the processor, in place on the card.
};

/// Used in both directions: by the engine in `EntryStatus` and by the host in `HostCallbacks`.
enum class EntryError : std::int32_t {
  None = 0,
  OutOfMemory = 1,
  Interrupted = 2,
  StringThrown = 3,  ///< With a text.
  EngineError = 4,   ///< With a text; among others, an image that makes no sense.
  StdException = 5,  ///< With a text.
  Unknown = 6,
};

/// Length of the `values` array. The host carries it unchanged from Analyse to Render; all zeros make
/// Render measure the range of the pixels it is given.
inline constexpr std::size_t kEntryValueCount = 32;

/// Every buffer that the engine hands over starts this far into a block from
/// `HostCallbacks::allocate_handle`, and the block's first word holds its handle.
inline constexpr std::size_t kHandleHeaderBytes = 16;

/// An image. Rows follow each other without padding. On the card, a stop or a failure leaves the pixels as
/// they were, with one exception: a card that fails while the result is copied back can leave them partly
/// written, with `EntryError::StdException`.
struct EntrySource {
  void* host_pixels;    ///< Card only: four bytes a pixel, alpha last.
  void* device_pixels;  ///< Card only: the same in device memory; preferred when set.
  void* planes[4];      ///< Processor only: red, green, blue; or grey alone in `planes[3]`.
  std::int32_t width;
  std::int32_t height;
  std::uint8_t float_path;  ///< Nonzero: the planes hold floats from 0 to 1 rather than bytes.
};

/// Render on the processor writes `planes`, `width` and `height`. The planes are new and the host frees them
/// (see `kHandleHeaderBytes`). A stop leaves null planes and size 0; a failure leaves the record untouched.
struct EntryResult : EntrySource {};

/// The blur runs only when all three are positive; otherwise Render copies.
struct BlurParams {
  float blurring;        ///< Exponent of the detail weight: the larger, the less detail survives.
  std::int32_t radius;   ///< Radius of the window in which detail is measured.
  std::int32_t radius2;  ///< Radius of the median that smooths.
};

/// Zero it before the first call and pass the same record from then on. Both texts are `malloc` copies that
/// the library frees when it replaces them, so the last ones stay valid after it is unloaded.
struct EntryStatus {
  char* status_text;       ///< Replaced by the next DescribeDevice.
  std::int32_t info;       ///< Out: the margin. In, for DescribeDevice: what the host knows of the driver.
  std::uint8_t available;  ///< Whether a usable card exists.
  char* error_text;        ///< Freed at the start of the next call.
  EntryError error_code;

  // The engine's side of the record; a host does not call these.
  void set_error(const char* text, EntryError code) noexcept;
  void set_status_text(const char* text) noexcept;
};

namespace Nuvik {

/// May leave a `HostCallbacks::Job`; the host lets it leave `run_job` or reports `EntryError::Interrupted`.
struct Interrupted {};

}  // namespace Nuvik

/// The host's services, a table of exactly twelve slots. An operation reports its outcome in `error_code`
/// (which the engine never resets, so a success stores `None`) and may add a `malloc`ed `error_text`, which
/// the engine frees. The three memory operations are called from any of the host's threads. The first of them
/// to refuse memory ends the command with that error.
class HostCallbacks {
 public:
  using Handle = void*;
  using Job = std::int32_t (*)(void* first, std::int32_t piece, std::int32_t pieces, void* fourth,
                               void* context);

  virtual void reserved_slot_0() {}
  /// A handle is opaque, and what comes back beside an error is ignored. The memory need not be cleared. The
  /// engine advises the system to back blocks of several megabytes with huge pages, and that advice outlasts
  /// the handle.
  virtual Handle allocate_handle(std::size_t size) = 0;
  /// The address must hold until the handle is freed.
  virtual void* lock_handle(Handle handle) = 0;
  virtual void reserved_slot_3() {}
  virtual void reserved_slot_4() {}
  virtual void free_handle(Handle handle) = 0;
  /// Calls `job` once per piece, in any order and on any threads, and returns after the last. An exception
  /// that leaves a piece is either rethrown from here or reported in `error_code`.
  virtual void run_job(Job job, void* context, std::int32_t count) = 0;
  /// Into how many pieces work should be cut.
  virtual std::int32_t piece_count() = 0;
  virtual void forward_value(void* /*value*/) {}
  virtual void reserved_slot_9() {}
  /// Any failure reported by these two stops the command.
  virtual void check_abort(Handle handle) = 0;
  virtual void progress(Handle handle, std::int32_t step, std::int32_t total) = 0;

  /// The engine's side: takes over `error_text` and throws what `error_code` stands for.
  void rethrow_error();

  char* error_text = nullptr;
  EntryError error_code = EntryError::None;

 protected:
  // Not virtual: a virtual destructor would take two slots of the table.
  ~HostCallbacks() = default;
};

extern "C" [[gnu::visibility("default")]] void Nuvik_Velvane_Entry(EntryCommand command, float* values,
                                                                   EntrySource* source, EntryResult* result,
                                                                   const BlurParams* params,
                                                                   EntryStatus* status, HostCallbacks* host);

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#define NUVIK_ASSERT_OFFSET(Record, field, in_64_bits, in_32_bits) \
  static_assert(offsetof(Record, field) == std::array{in_32_bits, in_64_bits}[sizeof(void*) / 8])

NUVIK_ASSERT_OFFSET(EntrySource, host_pixels, 0, 0);
NUVIK_ASSERT_OFFSET(EntrySource, device_pixels, 8, 4);
NUVIK_ASSERT_OFFSET(EntrySource, planes, 16, 8);
NUVIK_ASSERT_OFFSET(EntrySource, width, 48, 24);
NUVIK_ASSERT_OFFSET(EntrySource, height, 52, 28);
NUVIK_ASSERT_OFFSET(EntrySource, float_path, 56, 32);
static_assert(sizeof(EntryResult) == sizeof(EntrySource));
NUVIK_ASSERT_OFFSET(BlurParams, blurring, 0, 0);
NUVIK_ASSERT_OFFSET(BlurParams, radius, 4, 4);
NUVIK_ASSERT_OFFSET(BlurParams, radius2, 8, 8);
NUVIK_ASSERT_OFFSET(EntryStatus, status_text, 0, 0);
NUVIK_ASSERT_OFFSET(EntryStatus, info, 8, 4);
NUVIK_ASSERT_OFFSET(EntryStatus, available, 12, 8);
NUVIK_ASSERT_OFFSET(EntryStatus, error_text, 16, 12);
NUVIK_ASSERT_OFFSET(EntryStatus, error_code, 24, 16);
NUVIK_ASSERT_OFFSET(HostCallbacks, error_text, 8, 4);
NUVIK_ASSERT_OFFSET(HostCallbacks, error_code, 16, 8);

#undef NUVIK_ASSERT_OFFSET
#pragma GCC diagnostic pop
