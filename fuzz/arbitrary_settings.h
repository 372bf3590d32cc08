#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/settings.h"

namespace velvane::fuzz {

/// Numbers from a fuzzer's input: mostly ordinary ones, so that stages run, and now and then any at all.
class Arbitrary : public FuzzedDataProvider {
 public:
  using FuzzedDataProvider::FuzzedDataProvider;

  bool flag() { return ConsumeBool(); }
  bool rarely() { return ConsumeIntegral<std::uint8_t>() >= 224; }
  std::int32_t between(std::int32_t least, std::int32_t most) { return ConsumeIntegralInRange(least, most); }
  std::int32_t integer();
  /// For what the running time grows with.
  std::int32_t count();
  float real(float usual_most = 1);
};

/// A settings record without an image, and the sub-records that it points to.
class ArbitrarySettings {
 public:
  explicit ArbitrarySettings(Arbitrary& any);

  SettingsRecord record;

 private:
  template <class Spec>
  const Spec* keep(const Spec& spec);
  const BlurSpec* blur();
  Colour colour();
  void choose_style();
  void choose_effects();

  Arbitrary& any_;
  std::vector<std::shared_ptr<const void>> sub_records_;
};

}  // namespace velvane::fuzz
