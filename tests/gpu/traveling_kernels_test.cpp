#include "gpu/traveling_kernels.h"

#include "gpu/on_emulator.h"

namespace velvane::test {
namespace {

using namespace gpu;
using twin::Bytes;
using TravelingKernels = OnEmulator;

constexpr DeviceClass kOld = DeviceClass::Capability12;
constexpr DeviceClass kNew = DeviceClass::Capability20;

void expect_equal_to_twin(const Bytes& plane, int n, DeviceClass device_class) {
  ByteBuffer scratch = upload(plane);
  const DeviceArray original(scratch);
  DeviceArray median(scratch);
  DeviceArray boxed(scratch);

  launch_median(original, median, scratch, n, device_class);
  const Bytes centres = twin::median(plane, n);
  EXPECT_EQ(download(scratch), centres);

  FloatBuffer deviation(scratch.size(), Layout::Pitched);
  const DetailRange range = launch_adevimage_with_range(deviation, original, median, n, device_class);
  const twin::Floats map = twin::deviation(plane, centres, n);
  EXPECT_EQ(download(deviation), map);
  EXPECT_EQ(range.lo, twin::range_of(map).lo);
  EXPECT_EQ(range.hi, twin::range_of(map).hi);

  launch_boxselect(boxed, scratch, n, 21, 1, device_class);
  EXPECT_EQ(download(scratch), twin::selective_mean(plane, nullptr, n, 21, 1));

  launch_gaussselect(original, median, scratch, n, 200, 1, device_class);
  EXPECT_EQ(download(scratch), twin::selective_mean(centres, &plane, n, 200, 1));
}

TEST_F(TravelingKernels, EveryFormOnEveryClassEqualsTheTwin) {
  // Each form has several strips, runs of several rows and a short last run, on both classes.
  const struct {
    int width, height, n;
    DeviceClass device_class;
  } cases[] = {{1, 1, 3, kNew},    {5, 4, 0, kNew},   {323, 65, 2, kNew}, {125, 65, 3, kOld},
               {9, 245, 7, kNew},  {321, 3, 7, kOld}, {163, 61, 8, kNew}, {123, 61, 8, kOld},
               {163, 2, 40, kNew}, {2, 125, 40, kOld}};
  for (const auto& [width, height, n, device_class] : cases) {
    SCOPED_TRACE(testing::Message() << width << 'x' << height << ", radius " << n);
    machine().devices = {device_class == kOld ? cudaDeviceProp{1, 2} : cudaDeviceProp{2, 0}};
    expect_equal_to_twin(twin::channel(twin::sample_picture(width, height), 1), n, device_class);
  }
}

TEST_F(TravelingKernels, AFlatPlaneFillsOneCounterWithoutOverflow) {
  const struct {
    std::uint8_t value;
    int n, boxed;
    float lo, hi;
  } cases[] = {{100, 7, 100, 2, 2}, {103, 8, 102, 1, 1}, {254, 40, 253, 0, kSmallestDetailRange}};
  for (const auto& [value, n, boxed, lo, hi] : cases) {
    ByteBuffer scratch = upload(Bytes{1, 1, {value}});
    const DeviceArray plane(scratch);
    DeviceArray median(scratch);
    FloatBuffer deviation({1, 1}, Layout::Pitched);
    launch_median(plane, median, scratch, n, kNew);
    EXPECT_EQ(download(scratch).cells[0], value);
    const DetailRange range = launch_adevimage_with_range(deviation, plane, median, n, kNew);
    EXPECT_EQ(std::pair(range.lo, range.hi), std::pair(lo, hi));
    launch_boxselect(median, scratch, n, 20, 1, kNew);
    EXPECT_EQ(download(scratch).cells[0], boxed);
  }
}

TEST_F(TravelingKernels, TheGridAimsAt120BlocksAndHasAtLeastOneRow) {
  const struct {
    Size size;
    int n;
    DeviceClass device_class;
    dim3 grid, block;
  } cases[] = {{{19, 1920}, 7, kNew, {6, 19}, 334}, {{121, 160}, 8, kNew, {1, 61}, 176},
               {{9, 1681}, 1, kOld, {15, 5}, 122},  {{13, 1081}, 0, kNew, {4, 13}, 320},
               {{8, 1900}, 8, kOld, {16, 8}, 136},  {{2, 28801}, 1, kOld, {241, 1}, 122}};
  for (const auto& [size, n, device_class, grid, block] : cases) {
    ByteBuffer scratch(size, Layout::Dense);
    DeviceArray plane(scratch);
    launch_boxselect(plane, scratch, n, 0, 1, device_class);
    EXPECT_EQ(machine().last_grid, grid) << size.w;
    EXPECT_EQ(machine().last_block, block) << size.w;
  }
}

}  // namespace
}  // namespace velvane::test
