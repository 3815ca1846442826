/*
 * Checks that a message box goes to standard error and to an optional hook, and that an empty
 * caption takes its ": " separator with it.
 */
#include "platform/os/MessageBox.h"

#include <gtest/gtest.h>

namespace os = platform::os;

TEST(MessageBox, WritesToStandardErrorAndTheHook) {
  std::string caption, text;
  os::SetMessageBoxHook([&](const std::string& c, const std::string& t) {
    caption = c;
    text = t;
  });
  ::testing::internal::CaptureStderr();
  os::ShowMessageBox("Velmor", "Something went wrong");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Velmor: Something went wrong\n");
  EXPECT_EQ(caption, "Velmor");
  EXPECT_EQ(text, "Something went wrong");

  // The hook writes to locals of this test, so it is removed before they go.
  os::SetMessageBoxHook(nullptr);
  ::testing::internal::CaptureStderr();
  os::ShowMessageBox("", "no caption");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "no caption\n");
}
