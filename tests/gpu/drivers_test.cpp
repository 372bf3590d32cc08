// What only a job built by hand can ask for: the grey path and the two selective methods.
#include "gpu/drivers.h"

#include "bridge/errors.h"
#include "gpu/on_emulator.h"
#include "support/engine_scope.h"

namespace velvane::test {
namespace {

using namespace gpu;

constexpr GpuBlurSpec kGaussian{GpuBlurMethod::SelectiveGaussian, 2, 30};
constexpr GpuBlurSpec kBox{GpuBlurMethod::SelectiveBox, 8, 15};
constexpr GpuBlurSpec kDetail{GpuBlurMethod::DetailPreserving, 0, 0, 1.5F, 2, 5};
constexpr GpuBlurSpec kIdle{GpuBlurMethod::DetailPreserving, 6, 0, 0.0F, 2, 5};

class Drivers : public OnEmulator {
 protected:
  GpuJob job_for(twin::Picture& pixels, const GpuBlurSpec* blur, bool grey) const {
    return {pixels.cells.data(), grey ? 1 : 0, picture.height, picture.width, blur, {}};
  }

  twin::Picture render(const GpuBlurSpec* blur, bool grey) {
    twin::Picture pixels = picture;
    const float values[2] = {};
    render_on_gpu(values, job_for(pixels, blur, grey), false, &scope.bridge);
    return pixels;
  }

  twin::Picture picture = twin::sample_picture(37, 21);
  EngineScope scope;
};

TEST_F(Drivers, EveryMethodEqualsTheTwinInColourAndInGrey) {
  for (const bool grey : {false, true}) {
    const twin::Bytes plane = grey ? twin::channel(picture, 0) : twin::luma(picture);
    const auto put_back = grey ? twin::with_grey : twin::with_luma;
    EXPECT_EQ(render(&kGaussian, grey), put_back(picture, twin::selective_mean(plane, &plane, 2, 30, 3)));
    EXPECT_EQ(render(&kBox, grey), put_back(picture, twin::selective_mean(plane, nullptr, 8, 15, 2)));
    EXPECT_EQ(render(&kDetail, grey), put_back(picture, twin::blur(plane, {1.5F, 2, 5})));
    EXPECT_EQ(render(&kIdle, grey), put_back(picture, plane));
    EXPECT_EQ(render(nullptr, grey), put_back(picture, plane));
  }
}

TEST_F(Drivers, OnlyTheDetailPreservingBlurHasARangeButEachHasABorder) {
  for (const auto& [blur, border] : {std::pair{&kGaussian, 12}, {&kBox, 27}, {&kIdle, 21}, {&kDetail, 5}}) {
    const GpuJob job = job_for(picture, blur, false);
    EXPECT_EQ(required_border_gpu(job), border);
    EXPECT_EQ(analyse_on_gpu(job, false, &scope.bridge).hi > 0, blur == &kDetail);
  }
}

TEST_F(Drivers, ASelectiveRadiusOutOfRangeIsRefused) {
  for (const int radius : {-1, 41}) {
    const GpuBlurSpec blur{GpuBlurMethod::SelectiveBox, radius, 15};
    EXPECT_THROW(render(&blur, false), Nuvik::Exception);
  }
  EXPECT_EQ(machine().launches, 0);
}

}  // namespace
}  // namespace velvane::test
