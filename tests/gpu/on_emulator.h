#pragma once

#include <gtest/gtest.h>

#include "cuda/machine.h"
#include "gpu/device_memory.h"
#include "gpu/twin.h"

namespace velvane::test {

using emulator::machine;

/// Starts on the default machine, and fails the test if it leaves anything on the device.
class OnEmulator : public testing::Test {
 protected:
  OnEmulator() { machine() = {}; }
  ~OnEmulator() override { EXPECT_EQ(emulator::live_allocations(), 0U); }
};

template <class T>
using OnDevice = gpu::DeviceBuffer<std::conditional_t<std::is_same_v<T, twin::Pixel>, uchar4, T>>;

template <class T>
OnDevice<T> upload(const twin::Grid<T>& grid) {
  OnDevice<T> buffer({grid.height, grid.width}, sizeof(T) == 1 ? gpu::Layout::Dense : gpu::Layout::Pitched);
  buffer.copy_from(grid.cells.data(), cudaMemcpyHostToDevice);
  return buffer;
}

template <class T>
auto download(const gpu::DeviceBuffer<T>& buffer) {
  using Cell = std::conditional_t<std::is_same_v<T, uchar4>, twin::Pixel, T>;
  twin::Grid<Cell> grid{buffer.size().w, buffer.size().h, std::vector<Cell>(buffer.size().npix())};
  buffer.copy_to(grid.cells.data(), cudaMemcpyDeviceToHost);
  return grid;
}

}  // namespace velvane::test
