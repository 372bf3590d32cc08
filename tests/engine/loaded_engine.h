#pragma once

#include <gtest/gtest.h>

#include "host/engine_library.h"
#include "support/looks.h"
#include "support/test_host.h"

namespace velvane::test {

/// The shared library, loaded as a host would load it.
struct LoadedEngine : host::EngineLibrary {
  explicit LoadedEngine(BlurParams blur = {1.5F, 2, 5}) : EngineLibrary(VELVANE_LIBRARY) { params = blur; }

  template <class T>
  void analyse(const host::Picture<T>& picture, host::SimpleHost& host) {
    source = picture.as_source();
    EXPECT_EQ(call(EntryCommand::Analyse, &host), EntryError::None);
  }

  template <class T>
  host::Picture<T> render(const host::Picture<T>& picture, host::SimpleHost& host) {
    source = picture.as_source();
    EXPECT_EQ(call(EntryCommand::Render, &host), EntryError::None);
    auto rendered = host::Picture<T>::copy_of(result);
    host.free_planes(result.planes);
    EXPECT_EQ(host.live_handles(), 0U);
    return rendered;
  }
};

}  // namespace velvane::test
