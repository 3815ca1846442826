// The 4:3 virtual screen on displays of every shape, and the GUI mouse mapped into it.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/resources/VelmorTexture.h"
#include "gui/input/VelmorGUIMouse.h"
#include "gui/system/qnGUISystem.h"
#include "platform/gfx/surfaces/Draw2D.h"
#include "platform/os/Cursor.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/Logs.h"

namespace velmor::test {
namespace {

// A display size, followed by the 4:3 area and the offsets expected for it.
struct Fit {
  int width, height;
  int areaWidth, areaHeight, offsetX, offsetY;
};

// Joins the log fixture with the parameter interface, so the test below runs once for each Fit in
// the list.
class VirtualScreenFit : public LoggedFolderTest, public ::testing::WithParamInterface<Fit> {};

TEST_P(VirtualScreenFit, UsesTheLargestCentred43Area) {
  const Fit f = GetParam();
  qnGUISystem::ChangeResolution(f.width, f.height, 32, 1);
  EXPECT_EQ(qnGUISystem::GUIAreaWidth, f.areaWidth);
  EXPECT_EQ(qnGUISystem::GUIAreaHeight, f.areaHeight);
  EXPECT_EQ(qnGUISystem::GUIOffsetX, f.offsetX);
  EXPECT_EQ(qnGUISystem::GUIOffsetY, f.offsetY);
  // The scale is screen pixels per virtual unit, with a virtual screen of 1024x768. An area 1440
  // wide gives 1440 / 1024 = 1.40625.
  EXPECT_FLOAT_EQ(qnGUISystem::GUIScaleX, static_cast<float>(f.areaWidth) / 1024.0f);
  EXPECT_FLOAT_EQ(qnGUISystem::GUIScaleY, static_cast<float>(f.areaHeight) / 768.0f);
  EXPECT_EQ(qnGUISystem::ScreenWidth, f.width);
  EXPECT_EQ(qnGUISystem::Windowed, 1);
}

// Wide displays keep their height and centre the area sideways: 1366x768 leaves (1366 - 1024) / 2
// = 171. Tall ones keep their width: 1280x1024 leaves (1024 - 959) / 2 = 32, truncated. The two
// near-4:3 cases have ratios 1.3 and 1.38, which are 0.033 and 0.047 away from 1.3333 and so just
// inside the limit.
INSTANTIATE_TEST_SUITE_P(
    Displays, VirtualScreenFit,
    ::testing::Values(Fit{1024, 768, 1024, 768, 0, 0}, Fit{800, 600, 800, 600, 0, 0},
                      Fit{1280, 960, 1280, 960, 0, 0}, Fit{1920, 1080, 1440, 1080, 240, 0},
                      // 1066, not 1067: the width is truncated.
                      Fit{1280, 800, 1066, 800, 107, 0}, Fit{1366, 768, 1024, 768, 171, 0},
                      // 959: 1280 / 1.3333334 lies just below 960.
                      Fit{1280, 1024, 1280, 959, 0, 32},
                      // Within 0.05 of 4:3 the whole, slightly distorted, screen is used.
                      Fit{1300, 1000, 1300, 1000, 0, 0}, Fit{1380, 1000, 1380, 1000, 0, 0},
                      // A screen without a size is used whole rather than divided by.
                      Fit{0, 0, 0, 0, 0, 0}));

TEST_F(LoggedFolderTest, AChangeOfResolutionLogsTheOffsetsAndScales) {
  // Both scales come out alike, as 1440 / 1024 and 1080 / 768 are both 1.40625.
  qnGUISystem::ChangeResolution(1920, 1080, 32, 0);
  const std::string log = Log();
  for (const char* line :
       {"CHANGING RESOLUTION", "2D Drawing Offset X: 240", "2D Drawing Offset Y: 0",
        "2D Drawing Scale X: 1.40625", "2D Drawing Scale Y: 1.40625"}) {
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  }
}

using GuiMouseTest = GuiTest;

TEST_F(GuiMouseTest, TheMouseIsMappedIntoTheVirtualScreenWithoutClamping) {
  StartGui(1920, 1080);
  struct Case {
    int windowX, windowY, x, y;
  };
  // The offset is taken off, then the result is divided by 1.40625 and truncated toward zero.
  // Window x 100 gives -140 / 1.40625 = -99.56, so -99, and 1900 gives 1660 / 1.40625 = 1180.4, so
  // 1180. Code that uses the position must accept values outside 0 to 1023.
  for (const Case c : {Case{240, 0, 0, 0}, Case{1679, 1079, 1023, 767}, Case{100, 540, -99, 384},
                       Case{1900, 1079, 1180, 767}}) {
    MoveMouse(c.windowX, c.windowY);
    // The new position is read during the step, so the checks have to come after it.
    Step();
    EXPECT_EQ(VelmorGUIMouse::X, c.x) << c.windowX;
    EXPECT_EQ(VelmorGUIMouse::Y, c.y) << c.windowY;
  }
}

TEST_F(GuiMouseTest, PressesReleasesAndMovementAreSeenAgainstThePreviousStep) {
  StartGui(1024, 768);
  // The first step sets the starting point; the changes of 10 and -10 below are measured from
  // (100, 200).
  MoveMouse(100, 200);
  Step();
  MoveMouse(110, 190);
  Input().MouseButton(0, true);
  Step();
  EXPECT_EQ(VelmorGUIMouse::Button1, 1);
  EXPECT_EQ(VelmorGUIMouse::PreviousButton1, 0);  // a press begins in this step
  EXPECT_EQ(VelmorGUIMouse::GetXChange(), 10);
  EXPECT_EQ(VelmorGUIMouse::GetYChange(), -10);
  // With no new input, the previous values catch up with the current ones, which is what tells a
  // held button from a fresh press.
  Step();
  EXPECT_EQ(VelmorGUIMouse::PreviousButton1, 1);  // held: no new press
  EXPECT_EQ(VelmorGUIMouse::GetXChange(), 0);
  Input().MouseButton(0, false);
  Step();
  EXPECT_EQ(VelmorGUIMouse::Button1, 0);
  EXPECT_EQ(VelmorGUIMouse::PreviousButton1, 1);  // the release
}

TEST_F(GuiMouseTest, TheCursorIsDrawnFromTheThemeOntoTheScreenUnlessHidden) {
  qnTV65GUISystem& gui = StartGui(1920, 1080);
  ASSERT_NE(VelmorGUIMouse::CursorImage, nullptr);
  EXPECT_EQ(VelmorGUIMouse::CursorImage->Width, 32);
  // Window (285, 90) less the offset is (45, 90), and divided by 1.40625 that is (32, 64).
  MoveMouse(240 + 45, 90);  // virtual (32, 64)
  Step();
  auto& log = platform::gfx::DrawLog::Instance();
  log.Clear();
  gui.RenderMouse();
  const int theme = qnGUISystem::ThemeTexture->TVTextureHandle;
  // Virtual (32, 64)-(64, 96) on the screen: 240 + 32 * 1.40625 = 285, 64 * 1.40625 = 90.
  const std::string prefix = "Draw_Texture(" + std::to_string(theme) + ", 285, 90, 329, 134, -1";
  // The far corner is inclusive: 240 + 64 * 1.40625 = 330 and 96 * 1.40625 = 135, each less one,
  // give 329 and 134. The texture coordinates after it are not compared.
  bool drawn = false;
  // Other draws may stand in the log too, so one line that starts with the prefix is enough.
  for (const std::string& line : log.Lines()) drawn |= line.rfind(prefix, 0) == 0;
  EXPECT_TRUE(drawn) << ::testing::PrintToString(log.Lines());

  VelmorGUIMouse::HideCursor();
  log.Clear();
  gui.RenderMouse();
  for (const std::string& line : log.Lines())
    EXPECT_EQ(line.find("Draw_Texture"), std::string::npos);
  MoveMouse(1679, 0);
  Step();
  EXPECT_EQ(VelmorGUIMouse::X, 1023);  // hidden, the mouse still moves
}

TEST_F(GuiMouseTest, SetPositionMovesTheEnginesMouseAndInAWindowTheSystemCursor) {
  StartGui(1024, 768);
  qnGUISystem::ChangeResolution(1024, 768, 32, 1);  // a window
  // Gives the window's client area a known corner, so the system cursor is expected at 300 + 40 =
  // 340 and 200 + 50 = 250.
  platform::os::Cursor::SetClientOrigin(static_cast<platform::os::WindowId>(engine_->WindowHandle),
                                        300, 200);
  VelmorGUIMouse::SetPosition(40, 50);
  EXPECT_EQ(VelmorGUIMouse::X, 40);
  // At 1024x768 the scale is 1 and the offset 0, so virtual and window positions are the same
  // number.
  EXPECT_EQ(Input().Absolute().x, 40);
  int x = 0, y = 0;
  ASSERT_TRUE(platform::os::Cursor::GetPosition(x, y));
  EXPECT_EQ(x, 340);
  EXPECT_EQ(y, 250);

  qnGUISystem::ChangeResolution(1024, 768, 32, 0);  // full screen: the system cursor stays
  // SetX changes one axis and leaves Y at 50. In a window the system cursor would have gone to
  // 307; here it has to stay at 340.
  VelmorGUIMouse::SetX(7);
  ASSERT_TRUE(platform::os::Cursor::GetPosition(x, y));
  EXPECT_EQ(x, 340);
  EXPECT_EQ(VelmorGUIMouse::X, 7);
  EXPECT_EQ(VelmorGUIMouse::Y, 50);
}

}  // namespace
}  // namespace velmor::test
