// A game saved in the middle of a turn comes back with what the turn showed: the enemies the squad
// had just discovered, behind the HUD's new-enemies button, and the camera's distance. The demo
// mission starts with the raider discovered; its Game.xml is then saved, edited as an older
// version of the game or a hostile file would leave it, and loaded back.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "foundation/xml/XmlDocument.h"
#include "game/actors/VelmorActor.h"
#include "game/interface/VelmorHUD.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/tactics/sight/VelmorNewlyDiscoveredActor.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/level/VelmorLevel.h"
#include "gui/gadgets/VelmorGUIButton.h"
#include "tests/support/Files.h"
#include "tests/support/GameDefinition.h"
#include "tests/support/MenuTestSupport.h"

namespace velmor::test {
namespace {

using Discovered = VelmorNewlyDiscoveredActor;

class NewEnemiesLoadTest : public MenuGameTest {
 protected:
  void SetUp() override {
    MenuGameTest::SetUp();
    SetGameDefinition(base_.File("Game.XML"), {{"MainGameInterface", "Interfaces/HUD.xml"}});
    const std::string mission = base_.File("Missions/Demo/Mission.xml");
    std::string text = ReadFile(mission);
    const std::string intro = "OnStartCutscene=\"Missions/Demo/Intro.lua\"";
    text.replace(text.find(intro), intro.size(), "OnStartCutscene=\"\"");
    WriteFile(mission, text);
  }

  static void Settle(VelmorGame& game) {
    for (int i = 0;
         i < 3000 && (VelmorGame::IsWaiting() == 1 || VelmorActorActionQueue::IsProcessing() == 1);
         ++i) {
      game.Update();
    }
  }

  // The demo started, its raider discovered, and saved in slot 1 with the camera at `radius`.
  VelmorGame& SavedDemo(float radius) {
    VelmorGame& game = Start();
    DrainWindowMessages();
    VelmorGame::LoadMission("Missions/Demo/Mission.xml");
    game.Render();
    game.Update();
    Settle(game);
    VelmorGame::GameCamera->SetRadius(radius);
    VelmorGame::GameCamera->RadiusTarget = radius;
    EXPECT_EQ(VelmorGame::Save(1, ""), 0);
    return game;
  }

  std::string GameFile() const { return DataFolder() + "Saves/Save1/Game.xml"; }

  // The saved Game.xml with its list of new enemies replaced by `list` (none when empty).
  void ReplaceSavedList(const std::string& list) const {
    std::string text = ReadFile(GameFile());
    const std::size_t from = text.find("<NewlyDiscoveredActors");
    const std::size_t to = text.find("</NewlyDiscoveredActors>");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    text.replace(from, to + std::string("</NewlyDiscoveredActors>").size() - from, list);
    WriteFile(GameFile(), text);
  }

  static void Load(VelmorGame& game) {
    VelmorGame::Load(1, "");
    game.Render();
    game.Update();
    Settle(game);
  }

  std::vector<std::string> Warnings() const {
    std::vector<std::string> out;
    for (const std::string& line : LogLines()) {
      if (line.find("newly discovered enemies") != std::string::npos) out.push_back(line);
    }
    return out;
  }
};

TEST_F(NewEnemiesLoadTest, ASavedGameComesBackWithItsNewEnemiesAndItsCamerasDistance) {
  VelmorGame& game = SavedDemo(13.0f);
  ASSERT_EQ(Discovered::Count(), 1) << "the demo's raider is not discovered at the start";
  {
    // Beside the camera: the cycle's place and one entry per listed soldier.
    const XmlDocument doc = XmlDocument::Parse(ReadFile(GameFile()), GameFile());
    const auto lists = xml::ChildElements(doc.Root(), "NewlyDiscoveredActors");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(xml::Attribute(lists.front(), "CycleIndex"), "0");
    const auto entries = xml::ChildElements(lists.front());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(xml::NameOfEntry(entries.front()), "Raider");
  }
  // The turn goes on past the save: the list is emptied and the camera pushed in.
  Discovered::Clear();
  VelmorGame::GameCamera->SetRadius(5.0f);

  Load(game);
  EXPECT_EQ(Discovered::Count(), 1);
  EXPECT_EQ(Discovered::ButtonShown(), 1);
  EXPECT_EQ(Discovered::ButtonCaption(), "1 New Enemies");
  ASSERT_TRUE(VelmorHUD::NewEnemiesButton());
  EXPECT_EQ(VelmorHUD::NewEnemiesButton()->Hidden, 0);
  EXPECT_EQ(VelmorHUD::NewEnemiesButton()->GetCaption(), "1 New Enemies");
  EXPECT_EQ(VelmorGame::GameCamera->Radius, 13.0f);
  EXPECT_EQ(VelmorGame::GameCamera->RadiusTarget, 13.0f);
  // The button's camera trip leads to the loaded level's raider.
  Discovered::ShowNext();
  ASSERT_TRUE(Discovered::LastShown());
  EXPECT_EQ(Discovered::LastShown(), VelmorGame::CurrentLevel->GetActor("Raider"));
  EXPECT_EQ(Warnings().size(), 0u);
}

TEST_F(NewEnemiesLoadTest, SavedListsAsOlderGamesAndHostileFilesLeaveThem) {
  struct Case {
    const char* what;
    std::string list;  // the Game.xml element in place of the saved one
    int count;
    std::size_t warnings;
  };
  const std::vector<Case> cases = {
      {"a game saved before the list was kept", "", 0, 0},
      {"an empty list", "<NewlyDiscoveredActors/>", 0, 0},
      {"the raider twice, the cycle past its end",
       "<NewlyDiscoveredActors CycleIndex=\"7\"><Raider/><Raider/></NewlyDiscoveredActors>", 1, 1},
      {"a soldier of the squad, a name of no one, a cycle that is no number",
       "<NewlyDiscoveredActors CycleIndex=\"x\"><Soldier/><Actor Name=\"No One\"/><Raider/>"
       "</NewlyDiscoveredActors>",
       1, 3},
  };
  VelmorGame& game = SavedDemo(10.0f);
  ASSERT_EQ(Discovered::Count(), 1) << "the demo's raider is not discovered at the start";
  const std::string saved = ReadFile(GameFile());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(GameFile(), saved);
    ReplaceSavedList(c.list);
    const std::size_t before = Warnings().size();
    Load(game);
    ASSERT_TRUE(VelmorGame::CurrentLevel);
    EXPECT_EQ(Discovered::Count(), c.count);
    EXPECT_EQ(Discovered::ButtonShown(), c.count > 0 ? 1 : 0);
    EXPECT_EQ(VelmorHUD::NewEnemiesButton()->Hidden, c.count > 0 ? 0 : 1);
    EXPECT_EQ(Warnings().size() - before, c.warnings);
    // The cycle starts from the first listed soldier.
    if (c.count > 0) {
      Discovered::ShowNext();
      EXPECT_EQ(Discovered::LastShown(), VelmorGame::CurrentLevel->GetActor("Raider"));
    }
  }
}

}  // namespace
}  // namespace velmor::test
