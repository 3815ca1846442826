/*
 * Checks the message queue together with the windows, signals and display backend that feed it.
 * Messages are posted, taken out with Peek and handed to a window's procedure by DispatchMessage,
 * while quitting is held back until the other messages are gone. The queue, the window classes and
 * the backend are reached through static or free functions, so the tests share them and start from
 * the fixture.
 */
#include "platform/os/MessageQueue.h"

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include "platform/os/Window.h"
#include "tests/support/FreshState.h"

namespace platform::os {
namespace {

class MessageQueueTest : public velmor::test::FreshPlatformTest {};

TEST_F(MessageQueueTest, QuitComesAfterEveryMessagePostedBeforeIt) {
  MessageQueue::Post(1, kMsgKeyDown, 65);
  // The quit request is made before the key-up, yet it is delivered last, with its exit code 3 in
  // wParam.
  MessageQueue::PostQuit(3);
  MessageQueue::Post(1, kMsgKeyUp, 65);
  Message m;
  // With false the message stays in the queue, so the next Peek returns the same key-down.
  ASSERT_TRUE(MessageQueue::Peek(m, false));
  EXPECT_EQ(m.message, kMsgKeyDown);
  ASSERT_TRUE(MessageQueue::Peek(m, true));
  EXPECT_EQ(m.message, kMsgKeyDown);
  ASSERT_TRUE(MessageQueue::Peek(m, true));
  EXPECT_EQ(m.message, kMsgKeyUp);
  ASSERT_TRUE(MessageQueue::Peek(m, true));
  EXPECT_EQ(m.message, kMsgQuit);
  EXPECT_EQ(m.wParam, 3);
  EXPECT_FALSE(MessageQueue::Peek(m, true));
}

TEST_F(MessageQueueTest, SignalsPostTheQuitMessage) {
  InstallQuitSignals();
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    MessageQueue::Clear();
    std::raise(sig);
    Message m;
    ASSERT_TRUE(MessageQueue::Peek(m, true)) << sig;
    EXPECT_EQ(m.message, kMsgQuit);
    // The exit code follows the shell's convention for a process ended by a signal: SIGINT, 2,
    // gives 130.
    EXPECT_EQ(m.wParam, 128 + sig);
    EXPECT_FALSE(MessageQueue::Peek(m, true));
  }
}

// The window procedure is a plain function and cannot capture a test's locals, so the record is
// static and has to be cleared before use.
struct Seen {
  static inline std::vector<unsigned> messages;
};

std::intptr_t RecordingProc(int hwnd, unsigned message, std::intptr_t wParam,
                            std::intptr_t lParam) {
  Seen::messages.push_back(message);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(MessageQueueTest, WindowsReceiveDispatchedAndSentMessages) {
  Seen::messages.clear();
  EXPECT_NE(RegisterWindowClass("C", &RecordingProc), 0);
  // A class name can be registered once; the second attempt returns 0.
  EXPECT_EQ(RegisterWindowClass("C", &RecordingProc), 0);
  EXPECT_EQ(CreateNativeWindow("Unknown", "t", 0, 0, 0, 10, 10), 0);
  int w = CreateNativeWindow("C", "t", kWsCaption | kWsSysMenu, 0, 0, 806, 625);
  ASSERT_NE(w, 0);
  int cw = 0, ch = 0;
  // The size given at creation includes the frame: 806 - 6 = 800 and 625 - 25 = 600.
  ASSERT_TRUE(GetClientSize(w, cw, ch));
  EXPECT_EQ(cw, 800);
  EXPECT_EQ(ch, 600);
  MessageQueue::Post(w, kMsgClose);
  Message m;
  ASSERT_TRUE(MessageQueue::Peek(m, true));
  DispatchMessage(m);  // close -> default handling destroys the window -> destruction message
  EXPECT_EQ(Seen::messages, (std::vector<unsigned>{kMsgClose, kMsgDestroy}));
  EXPECT_FALSE(IsNativeWindow(w));
}

TEST_F(MessageQueueTest, FrameMetrics) {
  struct Case {
    std::uint32_t style;
    bool menu;
    int width, height;
  } cases[] = {
      {0, false, 800, 600},
      {kWsBorder, false, 802, 602},
      {kWsCaption | kWsSysMenu, false, 806, 625},
      {kWsCaption | kWsThickFrame, true, 808, 646},
  };
  for (const Case& c : cases) {
    // The client rectangle grows by the frame: a caption adds 6 to the width and 25 to the height,
    // a thick frame with caption and menu 8 and 46.
    Rect r = AdjustWindowRect({0, 0, 800, 600}, c.style, c.menu);
    EXPECT_EQ(r.right - r.left, c.width) << c.style;
    EXPECT_EQ(r.bottom - r.top, c.height) << c.style;
  }
}

class FakeBackend : public WindowBackend {
 public:
  bool DesktopSize(int& w, int& h) override {
    w = 640, h = 480;
    return true;
  }
  void PumpEvents() override {
    // Posts once only, however often it is pumped. The test never calls this itself: the message
    // has to arrive through the library's own pumping.
    if (!pumped) MessageQueue::Post(7, kMsgActivate, kWaInactive);
    pumped = true;
  }
  bool pumped = false;
};

TEST_F(MessageQueueTest, ADisplayBackendFeedsTheSameQueue) {
  SetWindowBackend(std::make_unique<FakeBackend>());
  int w = 0, h = 0;
  ASSERT_TRUE(DesktopSize(w, h));
  EXPECT_EQ(w, 640);
  Message m;
  ASSERT_TRUE(MessageQueue::Peek(m, true));
  EXPECT_EQ(m.message, kMsgActivate);
  EXPECT_EQ(m.hwnd, 7);
}

}  // namespace
}  // namespace platform::os
