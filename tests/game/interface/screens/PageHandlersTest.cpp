// The save-game and mod pages' handlers, the briefing and the scroller on the demo's screens:
// page arithmetic, what each entry shows for the slot folders on disk, the briefing's forms, and
// how the credits' lines are cut and roll.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/host/EngineHost.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/interface/screens/VelmorMissionBriefing.h"
#include "game/interface/screens/VelmorModHandler.h"
#include "game/interface/screens/VelmorSaveGameHandler.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/shell/content/VelmorFadingMessage.h"
#include "gui/text/VelmorScroller.h"
#include "gui/text/qnGUIFont.h"
#include "tests/game/interface/screens/ScreensTestSupport.h"

namespace fs = std::filesystem;

namespace velmor::test {
namespace {

using PageHandlersTest = ScreensTest;

// Setting or stepping a page answers 1 when the index changed and 0 when it stayed, so a repeated
// set and a step past either end both give 0 and leave the index alone.
TEST_F(PageHandlersTest, PageIndicesStayWithinOneToTwentyAndEntriesNameTheirSlots) {
  StartAtMenu();
  using H = VelmorSaveGameHandler;
  // Zero means that no page has been set yet; it lies outside the range the stepping keeps to.
  EXPECT_EQ(H::GetPageIndex(), 0);
  EXPECT_EQ(H::SetPageIndex(4), 1);
  EXPECT_EQ(H::SetPageIndex(4), 0);
  EXPECT_EQ(H::SetPageIndex(20), 1);
  EXPECT_EQ(H::IncreasePageIndex(), 0);
  EXPECT_EQ(H::GetPageIndex(), 20);
  EXPECT_EQ(H::SetPageIndex(1), 1);
  EXPECT_EQ(H::DecreasePageIndex(), 0);
  EXPECT_EQ(H::GetPageIndex(), 1);
  EXPECT_EQ(H::IncreasePageIndex(), 1);
  EXPECT_EQ(H::GetPageIndex(), 2);
  H::SetPageIndex(3);
  H::SetGameToSave(2);
  H::SetGameToDelete(5);
  // With five entries a page, the slot is (page - 1) * 5 + entry: on page 3, entry 2 gives 2 * 5 +
  // 2 = 12 and entry 5 gives 15.
  EXPECT_EQ(H::GetGameToSave(), 12);
  EXPECT_EQ(H::GetGameToDelete(), 15);
  // The mod pages count their own pages.
  EXPECT_EQ(VelmorModHandler::GetPageIndex(), 0);
  EXPECT_EQ(VelmorModHandler::SetPageIndex(20), 1);
  EXPECT_EQ(VelmorModHandler::IncreasePageIndex(), 0);
  // Still 3 from above, although the mod pages have gone to 20 in between.
  EXPECT_EQ(H::GetPageIndex(), 3);
  // The binding answers with a boolean.
  Lua("VelmorSaveGame_SetPageIndex(20)");
  // In Lua the number 0 is not equal to false, so this fails if the binding hands on the handler's
  // integer.
  EXPECT_TRUE(LuaTrue("VelmorSaveGame_IncreasePageIndex() == false"));
  EXPECT_TRUE(LuaTrue("VelmorSaveGame_GetPageIndex() == 20"));
}

TEST_F(PageHandlersTest, EachEntryDescribesItsSlotOnEveryPage) {
  StartAtMenu();
  const fs::path slot = fs::path(DataFolder()) / "Saves" / "Save12";
  fs::create_directories(slot);
  // The description alone fills the entry: the folder holds no saved game, and the caption is put
  // together from these three attributes, time first.
  WriteFile((slot / "Description.xml").string(),
            "<?xml version=\"1.0\"?>\n<VelmorSaveGame Date=\"03/05/2010\" Time=\"14:02\" "
            "MissionName=\"Outpost\"/>\n");
  VelmorSaveGameHandler::SetPageIndex(3);
  VelmorSaveGameHandler::UpdateCaptions();
  for (Screens::Screen page :
       {Screens::SaveSavedGame, Screens::LoadSavedGame, Screens::LoadSavedGameInGame}) {
    SCOPED_TRACE(Screens::Attribute(page));
    EXPECT_EQ(Gadget(page, "Game2DescriptionLabel")->GetCaption(), "14:02 / 03/05/2010 - Outpost");
    // Entry 1 of page 3 is slot 11, which has no folder.
    EXPECT_EQ(Gadget(page, "Game1DescriptionLabel")->GetCaption(), "No Save Game Available");
  }
  // Deleting takes the slot away with everything in it; out of range does nothing.
  VelmorSaveGameHandler::SetGameToDelete(2);
  VelmorSaveGameHandler::DeleteGame();
  EXPECT_FALSE(fs::exists(slot));
  // Taken as it stands, page 0 with entry 1 would work out as slot (0 - 1) * 5 + 1 = -4, hence the
  // folder name looked for below.
  VelmorSaveGameHandler::SetPageIndex(0);
  VelmorSaveGameHandler::SetGameToSave(1);
  VelmorSaveGameHandler::SaveGame();
  EXPECT_FALSE(fs::exists(fs::path(DataFolder()) / "Saves" / "Save-4"));

  // The demo's mod heads the first mod page; the last page has none.
  VelmorModHandler::SetPageIndex(1);
  VelmorModHandler::UpdateCaptions();
  EXPECT_EQ(Gadget(Screens::LoadMod, "Mod1DescriptionLabel")->GetCaption(), "Rusted Crates");
  VelmorModHandler::SetPageIndex(20);
  VelmorModHandler::UpdateCaptions();
  EXPECT_EQ(Gadget(Screens::LoadMod, "Mod1DescriptionLabel")->GetCaption(), "No Mod Available");
}

TEST_F(PageHandlersTest, DeletingASlotThatIsALinkRemovesTheLinkAndNothingItPointsTo) {
  StartAtMenu();
  const fs::path saves = fs::path(DataFolder()) / "Saves";
  const fs::path elsewhere = fs::path(DataFolder()) / "Elsewhere";
  fs::create_directories(saves);
  // The nested folder catches a delete that follows the link and works its way down.
  fs::create_directories(elsewhere / "Inner");
  WriteFile((elsewhere / "Keep.txt").string(), "mine");
  WriteFile((elsewhere / "Inner" / "Also.txt").string(), "mine too");
  fs::create_directory_symlink(elsewhere, saves / "Save7");
  VelmorSaveGameHandler::SetPageIndex(2);
  VelmorSaveGameHandler::SetGameToDelete(2);
  // Entry 2 of page 2 is slot 5 + 2 = 7, the link's name. A wrong slot stops the test here, before
  // anything is deleted.
  ASSERT_EQ(VelmorSaveGameHandler::GetGameToDelete(), 7);
  VelmorSaveGameHandler::DeleteGame();
  // symlink_status looks at the link itself. A plain exists follows it, and would call a link left
  // dangling gone.
  EXPECT_FALSE(fs::exists(fs::symlink_status(saves / "Save7")));
  EXPECT_TRUE(fs::is_regular_file(elsewhere / "Keep.txt"));
  EXPECT_TRUE(fs::is_regular_file(elsewhere / "Inner" / "Also.txt"));
}

TEST_F(PageHandlersTest, TheSavePageSaysWhenTheGameCouldNotBeSaved) {
  StartAtMenu();
  VelmorSaveGameHandler::SetPageIndex(1);
  VelmorSaveGameHandler::SetGameToSave(1);
  VelmorSaveGameHandler::SaveGame();  // no mission runs: nothing can be written
  EXPECT_EQ(VelmorFadingMessage::SmallCaption, "The game could not be saved");
  EXPECT_FALSE(fs::exists(fs::path(DataFolder()) / "Saves" / "Save1"));
  EXPECT_NE(Errors().find("Save: no mission is running"), std::string::npos);
}

TEST_F(PageHandlersTest, TheBriefingTogglesAndTakesItsTutorialForm) {
  StartAtMenu();
  const VelmorGUIGadget* window = Gadget(Screens::MainGameHUD, "CurrentMissionWindow");
  const VelmorGUIGadget* button = Gadget(Screens::MainGameHUD, "ShowHideMissionButton");
  ASSERT_NE(window, nullptr);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(window->Hidden, 1);
  VelmorMissionBriefing::Toggle();
  EXPECT_EQ(window->Hidden, 0);
  VelmorMissionBriefing::Toggle();
  EXPECT_EQ(window->Hidden, 1);
  VelmorMissionBriefing::SetTutorial();
  // The last toggle hid the window, so taking the tutorial form must also open it.
  EXPECT_EQ(window->Hidden, 0);
  EXPECT_EQ(window->GetCaption(), "Tutorial");
  EXPECT_EQ(button->GetCaption(), "Show/Hide Tutorial");
  VelmorMissionBriefing::SetMission();
  EXPECT_EQ(window->Hidden, 0);
  EXPECT_EQ(window->GetCaption(), "Mission Briefing");
  EXPECT_EQ(button->GetCaption(), "Show/Hide Mission");
  Lua("VelmorMissionBriefing_SetMissionText('Hold the bridge') VelmorMissionBriefing_Toggle()");
  // SetMission left the window open, so this one toggle closes it; the label keeps its new text
  // while hidden.
  EXPECT_EQ(window->Hidden, 1);
  EXPECT_EQ(Gadget(Screens::MainGameHUD, "MissionBriefingLabel")->GetCaption(), "Hold the bridge");
}

// The scroller's lines as the bold font measures them.
class ScrollerTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    StartAtMenu();
    font_ = qnGUIFont::GetFontByName("VeraBoldFont");
    // A fatal failure here skips the test's body, but TearDown still runs, so Destroy may be
    // called with no text created.
    ASSERT_NE(font_, nullptr);
  }
  void TearDown() override {
    // The scroller's state is static and would outlive the test, so it is cleared before the base
    // fixture is taken down.
    VelmorScroller::Destroy();
    ScreensTest::TearDown();
  }
  float Width(const std::string& text) const {
    float w = 0, h = 0;
    VelmorGame::GraphicsEngine->GetText2DSize(text, EngineHost::Get().FontID(*font_), w, h);
    return w;
  }
  std::shared_ptr<qnGUIFont> font_;
};

TEST_F(ScrollerTest, LongTextIsCutNearAThousandPixelsAndLineBreaksStartNewLines) {
  // Grown to just past 1300 pixels, the paragraph is too wide for one line of about 1000 and too
  // short for three, so it makes two and "last" is the third.
  std::string paragraph;
  while (Width(paragraph) < 1300.0f) paragraph += "word ";
  VelmorScroller::Create(paragraph + "\nlast", font_);
  const auto& lines = VelmorScroller::Lines();
  ASSERT_EQ(lines.size(), 3u);
  const std::string first = lines[0]->Caption;
  // The cut has one character of play: the line without its last character must fit, and the line
  // with the next one must not. Whether the line itself ends just under or just over 1000 is left
  // open.
  EXPECT_LE(Width(first.substr(0, first.size() - 1)), 1000.0f);
  EXPECT_GT(Width(first + lines[1]->Caption.substr(0, 1)), 1000.0f);
  // Joined again, the two pieces give the paragraph exactly, so the cut drops no character, not
  // even a space.
  EXPECT_EQ(first + lines[1]->Caption, paragraph);
  EXPECT_EQ(lines[2]->Caption, "last");
  // Y grows downwards, and lines wait at 768, the bottom edge, until their turn.
  for (const auto& line : lines) EXPECT_EQ(line->Y, 768.0f);
  EXPECT_EQ(VelmorScroller::IsActive(), 0);
}

TEST_F(ScrollerTest, LinesEnterOneAfterAnotherAndTheTextStartsAgain) {
  VelmorScroller::Create("one\n\ntwo", font_);
  const auto& lines = VelmorScroller::Lines();
  ASSERT_EQ(lines.size(), 3u);
  // The empty line is kept as a line of its own, so a blank row in the text takes up its place in
  // the roll.
  EXPECT_EQ(lines[1]->Caption, "");
  const float h = lines[0]->tHeight;
  ASSERT_GT(h, 0.0f);
  VelmorScroller::Activate();
  VelmorScroller::UpdateAll(0.0f);
  // One update moves a line up 3 pixels, from 768 to 765, even with an argument of zero.
  EXPECT_EQ(lines[0]->Y, 765.0f);
  EXPECT_EQ(lines[0]->IsShown(), 1);
  // The next line enters once the first has cleared the bottom by the gap.
  int steps = 1;
  // The step limit ends the loop if the second line never enters, so the checks below fail instead
  // of the test hanging.
  while (VelmorScroller::LastVisible() == 0 && steps < 200) {
    VelmorScroller::UpdateAll(0.0f);
    ++steps;
  }
  EXPECT_LE(lines[0]->Y + h + 4.0f, 768.0f);
  // One step earlier the line was 3 pixels lower and had not cleared the gap of 4, so the next
  // line enters at the first step it can. With a height of 20, that is at Y = 744, after 8 steps:
  // 744 + 20 + 4 = 768.
  EXPECT_GT(lines[0]->Y + 3.0f + h + 4.0f, 768.0f);
  EXPECT_EQ(lines[1]->Y, 768.0f);
  // Paused, nothing moves and the shown lines are hidden; resumed, they go on from there.
  const float y = lines[0]->Y;
  VelmorScroller::Deactivate();
  VelmorScroller::UpdateAll(0.0f);
  EXPECT_EQ(lines[0]->Y, y);
  EXPECT_EQ(lines[0]->IsShown(), 0);
  VelmorScroller::Activate();
  // Activating shows the line again by itself, before any update.
  EXPECT_EQ(lines[0]->IsShown(), 1);
  // After the last line has left the top, the first enters at the bottom again.
  bool again = false;
  for (int i = 0; i < 2000 && !again; ++i) {
    VelmorScroller::UpdateAll(0.0f);
    // The second line is already visible when this loop starts, so the condition cannot hold until
    // the roll has wrapped. Y at exactly 768 catches the first line put back at the bottom and not
    // yet moved.
    again = VelmorScroller::FirstVisible() == 0 && VelmorScroller::LastVisible() == 0 &&
            lines[0]->Y == 768.0f && lines[2]->IsShown() == 0;
  }
  EXPECT_TRUE(again);
  EXPECT_EQ(lines[0]->IsShown(), 1);
}

}  // namespace
}  // namespace velmor::test
