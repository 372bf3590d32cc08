// Every other test here relies on the stand-in runtime to object when the library misuses it.
#include <algorithm>

#include "gpu/kernel_support.cuh"
#include "gpu/on_emulator.h"

namespace velvane::test {
namespace {

using Emulator = OnEmulator;

__shared__ int slots[4];

__global__ void rotate_kernel(int* out, bool second_barrier) {
  int value = static_cast<int>(threadIdx.x);
  for (int step = 0; step < 3; ++step) {
    slots[threadIdx.x] = value;
    __syncthreads();
    value = slots[(threadIdx.x + 1) % 4];
    if (second_barrier) __syncthreads();
  }
  out[threadIdx.x] = value;
}

__global__ void peek_kernel(int* out) { out[blockIdx.x] = std::exchange(slots[0], 0); }

__global__ void diverge_kernel(bool to_another_barrier) {
  if (threadIdx.x != 2) __syncthreads();
  if (threadIdx.x == 2 && to_another_barrier) __syncthreads();
}

__global__ void empty_kernel() {}

TEST_F(Emulator, BarriersHoldAndAMissingOneShows) {
  const gpu::DeviceBuffer<int> out({1, 4}, gpu::Layout::Dense);
  const std::vector<int> rotated{3, 0, 1, 2};
  gpu::launch(rotate_kernel, 1, 4, out.data(), true);
  EXPECT_EQ(download(out).cells, rotated);
  gpu::launch(rotate_kernel, 1, 4, out.data(), false);
  EXPECT_NE(download(out).cells, rotated);
}

TEST_F(Emulator, ABarrierForPartOfABlockIsReported) {
  EXPECT_THROW(gpu::launch(diverge_kernel, 1, 4, false), std::runtime_error);
  EXPECT_THROW(gpu::launch(diverge_kernel, 1, 4, true), std::runtime_error);
  EXPECT_NO_THROW(gpu::launch(diverge_kernel, 1, 2, true));
}

TEST_F(Emulator, FreshMemoryIsPaddedCountedAndFullOfJunk) {
  const gpu::DeviceBuffer<int> out({2, 128}, gpu::Layout::Pitched);
  EXPECT_GT(out.pitch(), 128);
  EXPECT_EQ(emulator::live_allocations(), 1U);
  gpu::launch(peek_kernel, 3, 1, out.data());
  EXPECT_EQ(std::ranges::count(download(out).cells, 0), 0);
}

TEST_F(Emulator, LaunchesKeepToTheDevicesLimits) {
  const auto launch = [](dim3 grid, dim3 block) {
    return cudaLaunchKernel(empty_kernel, grid, block, nullptr);
  };
  EXPECT_EQ(launch(1, {32, 32}), cudaSuccess);
  EXPECT_EQ(launch(1, 1025), cudaErrorInvalidConfiguration);
  EXPECT_EQ(launch({1, 0}, 1), cudaErrorInvalidConfiguration);
  EXPECT_EQ(launch({1, 65536}, 1), cudaErrorInvalidConfiguration);
  machine().devices = {{1, 3}};
  EXPECT_EQ(launch(1, 513), cudaErrorInvalidConfiguration);
}

TEST_F(Emulator, HostAndDeviceMemoryAreToldApart) {
  const gpu::DeviceBuffer<int> device({1, 1}, gpu::Layout::Dense);
  int host[2] = {};
  EXPECT_EQ(cudaMemcpy(device.data(), host, 4, cudaMemcpyDeviceToDevice), cudaErrorInvalidMemcpyDirection);
  EXPECT_EQ(cudaMemcpy(host, device.data(), 4, cudaMemcpyHostToDevice), cudaErrorInvalidMemcpyDirection);
  EXPECT_EQ(cudaMemcpy(device.data(), host, 8, cudaMemcpyHostToDevice), cudaErrorInvalidValue);
  EXPECT_EQ(cudaMemcpyToSymbol(&host[0], &host[1], 4), cudaErrorInvalidSymbol);
  EXPECT_THROW(gpu::launch(peek_kernel, 1, 1, &host[0]), std::runtime_error);
}

}  // namespace
}  // namespace velvane::test
