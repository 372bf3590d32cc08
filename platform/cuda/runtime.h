// What the files of the stand-in runtime have in common.
#pragma once

#include <cuda_runtime.h>

#include <cstddef>
#include <functional>
#include <span>

namespace velvane::emulator {

/// Every runtime call goes through here, to be counted and to fail on demand. `body` refuses by `require`.
cudaError_t run_call(const std::function<void()>& body, const char* name = __builtin_FUNCTION());

/// The same for a copy, whose failure may come late.
cudaError_t run_copy(cudaMemcpyKind kind, const std::function<void()>& body,
                     const char* name = __builtin_FUNCTION());

/// The same for a call that frees: `freed` tells whether there was something to free.
cudaError_t finish_freeing(bool freed, const char* name = __builtin_FUNCTION());

/// Ends the call in progress with `otherwise` unless `condition` holds.
void require(bool condition, cudaError_t otherwise = cudaErrorInvalidValue);

/// Ends the call in progress when the machine has no device.
const cudaDeviceProp& current_device();

/// Kept for the next `cudaDeviceSynchronize`; the kernel runs on.
void report_kernel_fault(cudaError_t code);

/// Different from one call to the next, so that reading it cannot give the same picture twice.
void fill_with_junk(std::span<std::byte> memory);

bool is_on_device(const void* memory);
void free_everything();

}  // namespace velvane::emulator
