#include "cuda/runtime.h"

#include <algorithm>
#include <new>
#include <utility>

#include "cuda/machine.h"

namespace velvane::emulator {
namespace {

struct Refusal {
  cudaError_t code;
};

cudaError_t last_error = cudaSuccess;

const cudaDeviceProp& device_at(int index) {
  require(!machine().devices.empty(), cudaErrorNoDevice);
  require(index >= 0 && index < std::ssize(machine().devices), cudaErrorInvalidDevice);
  return machine().devices[index];
}

bool is_planned_to_fail(int call) {
  const Machine& state = machine();
  if (state.fail_call == Machine::kNever) return false;
  return state.failing == Failing::ForGood ? call >= state.fail_call : call == state.fail_call;
}

}  // namespace

Machine& machine() {
  static Machine instance;
  return instance;
}

cudaError_t run_call(const std::function<void()>& body, const char* name) {
  Machine& state = machine();
  state.last_call = name;
  try {
    require(!is_planned_to_fail(state.calls++), state.failure);
    body();
    return cudaSuccess;
  } catch (const Refusal& refusal) {
    last_error = refusal.code;
  } catch (const std::bad_alloc&) {
    last_error = cudaErrorMemoryAllocation;
  }
  state.failed_calls.emplace_back(name);
  return last_error;
}

cudaError_t run_copy(cudaMemcpyKind kind, const std::function<void()>& body, const char* name) {
  const cudaError_t result = run_call(body, name);
  const bool is_late = kind == cudaMemcpyDeviceToDevice && machine().failing == Failing::Late;
  if (result == cudaSuccess || !is_late) return result;
  machine().pending_fault = cudaGetLastError();
  return cudaSuccess;
}

cudaError_t finish_freeing(bool freed, const char* name) {
  return run_call([&] { require(freed); }, name);
}

int oldest_capability() { return machine().oldest_capability; }

void require(bool condition, cudaError_t otherwise) {
  if (!condition) throw Refusal{otherwise};
}

const cudaDeviceProp& current_device() { return device_at(std::max(machine().selected_device, 0)); }

void report_kernel_fault(cudaError_t code) { machine().pending_fault = code; }

void fill_with_junk(std::span<std::byte> memory) {
  static unsigned fills = 0;
  std::fill(memory.begin(), memory.end(), static_cast<std::byte>((37 * ++fills) | 0x41));
}

}  // namespace velvane::emulator

using namespace velvane::emulator;

const char* cudaGetErrorString(cudaError_t code) {
  switch (code) {
    case cudaSuccess:
      return "all is well";
    case cudaErrorInvalidValue:
      return "an argument is out of range";
    case cudaErrorMemoryAllocation:
      return "the device has no memory left";
    case cudaErrorInvalidConfiguration:
      return "the grid or the block is beyond the device's limits";
    case cudaErrorInvalidMemcpyDirection:
      return "the memory is not where the direction of the copy says";
    case cudaErrorInvalidSymbol:
      return "the symbol is not in constant memory";
    case cudaErrorInvalidDevice:
    case cudaErrorNoDevice:
      return "there is no such device";
    case cudaErrorIllegalAddress:
      return "a kernel was given memory or a texture that the device does not have";
    case cudaErrorLaunchFailure:
      return "only part of a block reached a barrier";
    default:
      return "the device failed";
  }
}

cudaError_t cudaGetLastError() { return std::exchange(last_error, cudaSuccess); }

cudaError_t cudaGetDeviceCount(int* count) {
  return run_call([&] {
    require(!machine().devices.empty(), cudaErrorNoDevice);
    *count = static_cast<int>(machine().devices.size());
  });
}

cudaError_t cudaGetDeviceProperties(cudaDeviceProp* properties, int device) {
  return run_call([&] { *properties = device_at(device); });
}

cudaError_t cudaSetDevice(int device) {
  return run_call([&] {
    device_at(device);
    machine().selected_device = device;
  });
}

cudaError_t cudaDriverGetVersion(int* version) {
  return run_call([&] { *version = machine().driver_version; });
}

cudaError_t cudaRuntimeGetVersion(int* version) {
  return run_call([&] { *version = kRuntimeVersion; });
}

cudaError_t cudaDeviceReset() { return run_call(free_everything); }

cudaError_t cudaDeviceSynchronize() {
  const cudaError_t fault = std::exchange(machine().pending_fault, cudaSuccess);
  return run_call([&] { require(fault == cudaSuccess, fault); });
}
