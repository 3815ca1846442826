/*
 * Drives CTVWindow through the headless os layer and checks placement, the message pump, quitting,
 * suspension, focus and mouse coordinates. Tests post messages or call os functions, step the pump
 * with Update, then read back the window state, WindowQuitFlag or Suspended. Update handles at
 * most one message per call, and here answers 1 only when the queue is empty and the window is
 * active and not quitting. Class registration outlives a single Create, so a test needing a second
 * one calls ResetModule first.
 */
#include "foundation/tv3d65/core/CTVWindow.h"

#include <gtest/gtest.h>

#include <csignal>

#include "foundation/core/Error.h"
#include "platform/os/Cursor.h"
#include "platform/os/Window.h"
#include "tests/support/FreshState.h"

namespace os = platform::os;

namespace {

// With this style the frame adds 6 to the width and 25 to the height, so an 800 x 600 client area
// has an outer size of 806 x 625.
constexpr int kCaptionStyle = 0x00C80000;

class WindowTest : public velmor::test::FreshStateTest {};

TEST_F(WindowTest, CentredWithTheOuterSizeOrAtTheOrigin) {
  // On 1024 x 768 the outer size leaves (109, 71) after integer division. On 800 x 600 centring
  // would give negative coordinates, so the origin is expected instead.
  struct Case {
    int desktopW, desktopH, x, y;
  } cases[] = {{1024, 768, (1024 - 806) / 2, (768 - 625) / 2}, {800, 600, 0, 0}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    CTVWindow::ResetModule();
    os::SetHeadlessDesktop(c.desktopW, c.desktopH);
    auto w = CTVWindow::Create(800, 600, "Durnhollow", kCaptionStyle);
    os::WindowState s;
    ASSERT_TRUE(os::GetWindowState(w->hWnd, s));
    EXPECT_EQ(s.x, c.x) << c.desktopW;
    EXPECT_EQ(s.y, c.y) << c.desktopW;
    EXPECT_EQ(s.width, 806);
    EXPECT_EQ(s.height, 625);
    EXPECT_TRUE(s.visible);
    EXPECT_EQ(s.title, "Durnhollow");
    EXPECT_EQ(CTVWindow::Current(), w.get());
  }
}

TEST_F(WindowTest, SecondRegistrationFails) {
  // The returned pointer is not kept, yet the next Create still fails.
  CTVWindow::Create(320, 200, "a", 0);
  try {
    CTVWindow::Create(320, 200, "b", 0);
    FAIL() << "no exception";
  } catch (const velmor::RuntimeError& e) {
    EXPECT_STREQ(e.what(), "Failed to register window class");
  }
}

TEST_F(WindowTest, OneMessagePerStep) {
  auto w = CTVWindow::Create(800, 600, "t", kCaptionStyle);
  for (int i = 0; i < 3; ++i) os::MessageQueue::Post(w->hWnd, os::kMsgMouseMove);
  EXPECT_EQ(w->Update(), 0);
  EXPECT_EQ(w->Update(), 0);
  EXPECT_EQ(w->Update(), 0);
  // The three posted messages used up one call each, so this is the first to find the queue empty.
  EXPECT_EQ(w->Update(), 1);
  EXPECT_EQ(os::MessageQueue::Pending(), 0);
}

TEST_F(WindowTest, DestructionQuitsForGood) {
  auto w = CTVWindow::Create(800, 600, "t", kCaptionStyle);
  os::DestroyNativeWindow(w->hWnd);
  EXPECT_EQ(WindowQuitFlag, 0);
  EXPECT_EQ(w->Update(), 0);  // takes the quit message
  EXPECT_EQ(WindowQuitFlag, 0);
  EXPECT_EQ(w->Update(), 0);  // sees it
  EXPECT_EQ(WindowQuitFlag, 1);
  os::MessageQueue::Post(0, os::kMsgMouseMove);
  EXPECT_EQ(w->Update(), 0);
  EXPECT_EQ(os::MessageQueue::Pending(), 1);  // the queue is no longer touched
  EXPECT_EQ(WindowQuitFlag, 1);
}

TEST_F(WindowTest, QuitAndSignalsEndThePump) {
  auto w = CTVWindow::Create(800, 600, "t", kCaptionStyle);
  w->Quit();
  EXPECT_EQ(w->Update(), 0);
  EXPECT_EQ(w->Update(), 0);
  EXPECT_EQ(WindowQuitFlag, 1);
  CTVWindow::ResetModule();
  auto v = CTVWindow::Create(800, 600, "t", kCaptionStyle);
  // std::raise returns only after the signal handler has run, so the quit message is waiting for
  // the next Update.
  std::raise(SIGINT);
  EXPECT_EQ(v->Update(), 0);
  EXPECT_EQ(CTVWindow::LastMessage().message, os::kMsgQuit);
  EXPECT_EQ(v->Update(), 0);
  EXPECT_EQ(WindowQuitFlag, 1);
}

TEST_F(WindowTest, ActivationSuspendsAndResumes) {
  auto w = CTVWindow::Create(800, 600, "t", kCaptionStyle);
  int suspended = 0, resumed = 0;
  // The comma expression counts the call and gives the callback its result of 0.
  w->SetAppSuspended([&] { return ++suspended, 0; });
  w->SetAppResumed([&] { return ++resumed, 0; });
  os::MessageQueue::Post(w->hWnd, os::kMsgActivate, os::kWaInactive);
  EXPECT_EQ(w->Update(), 0);
  EXPECT_EQ(suspended, 1);
  EXPECT_EQ(w->Suspended, 1);
  EXPECT_EQ(w->Update(), 0);  // empty queue, inactive
  EXPECT_EQ(w->Update(), 0);
  // A minimised window's activation (non-zero high word) changes nothing.
  os::MessageQueue::Post(w->hWnd, os::kMsgActivate, 0x10001);
  // The low word is 1, so looking at it alone would wrongly resume the application here.
  w->Update();
  EXPECT_EQ(w->Suspended, 1);
  EXPECT_EQ(resumed, 0);
  os::MessageQueue::Post(w->hWnd, os::kMsgActivate, os::kWaClickActive);
  w->Update();
  EXPECT_EQ(resumed, 1);
  EXPECT_EQ(w->Update(), 1);
  EXPECT_EQ(suspended, 1);
}

// The game focuses its window once it has started: a minimised window comes back, shown, and it
// takes the keyboard focus from any other.
TEST_F(WindowTest, FocusShowsARestoredWindowAndGivesItTheKeyboard) {
  auto w = CTVWindow::Create(800, 600, "t", kCaptionStyle);
  const int other = os::CreateNativeWindow(std::string(CTVWindow::kClassName), "other",
                                           kCaptionStyle, 0, 0, 100, 100);
  ASSERT_NE(other, 0);
  os::FocusNativeWindow(other);
  // Close minimises the window and leaves its handle valid, as the state read next shows.
  w->Close();
  os::WindowState s;
  ASSERT_TRUE(os::GetWindowState(w->hWnd, s));
  ASSERT_TRUE(s.minimized);
  EXPECT_EQ(w->Focus(), 0);
  ASSERT_TRUE(os::GetWindowState(w->hWnd, s));
  EXPECT_FALSE(s.minimized);
  EXPECT_TRUE(s.visible);
  EXPECT_TRUE(s.focused);
  ASSERT_TRUE(os::GetWindowState(other, s));
  EXPECT_FALSE(s.focused);
}

TEST_F(WindowTest, ScreenSaverCommandIsAnsweredWithZero) {
  auto w = CTVWindow::Create(800, 600, "t", kCaptionStyle);
  EXPECT_EQ(os::SendMessage(w->hWnd, os::kMsgSysCommand, os::kScScreenSave, 0), 0);
  EXPECT_TRUE(os::IsNativeWindow(w->hWnd));
  EXPECT_EQ(w->Suspended, 0);
  EXPECT_FALSE(os::MessageQueue::QuitPending());
}

TEST_F(WindowTest, MousePositionInClientCoordinates) {
  os::SetHeadlessDesktop(1024, 768);
  auto w = CTVWindow::Create(800, 600, "t", kCaptionStyle);
  os::WindowState s;
  os::GetWindowState(w->hWnd, s);
  // The client area starts 3 right of and 22 below the outer corner. With the window at (109, 71),
  // the cursor goes to (122, 113), which is client point (10, 20).
  os::Cursor::SetPosition(s.x + 3 + 10, s.y + 22 + 20);
  int x = -1, y = -1;
  EXPECT_EQ(w->GetMousePosition(x, y), 0);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  int cw = 800, ch = 600;
  // The sizes are changed in place: the height grows from 600 to 644.
  w->CalculateRealWindowSize(cw, ch, 1);
  EXPECT_EQ(ch, 644);
}

}  // namespace
