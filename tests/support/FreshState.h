#pragma once
// Bases of the fixtures: every test starts and ends with the class-wide state as the process found
// it, whatever ran before it in the same process.

#include <gtest/gtest.h>

#include "foundation/core/ClassStateRegistry.h"
#include "platform/os/PlatformState.h"

namespace velmor::test {

// velmor::ResetClassWideState before and after each test.
class FreshStateTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetClassWideState(); }
  void TearDown() override { ResetClassWideState(); }
};

// The stand-ins' own state alone, for the tests of platform/, which link nothing above it.
class FreshPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::os::ResetPlatformState(); }
  void TearDown() override { platform::os::ResetPlatformState(); }
};

}  // namespace velmor::test
