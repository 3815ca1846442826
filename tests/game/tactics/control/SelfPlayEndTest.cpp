// The end of an Outpost game that plays itself, when the squad's computer player walks a soldier
// onto the radio room's tile in the middle of its turn: the mission is won there and then, the game
// logs its result, and a game started without a window (--headless, as scripts/soak starts it)
// ends by itself, where one in a window stays on the result screen for whoever watches.
//
// The sergeant starts his first turn two tiles from the radio room (inside the barracks, beside a
// raider), so that the walk onto the tile comes at once whatever the rest of the mission would do.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/level/VelmorLevel.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/game/tactics/control/SelfPlayTestSupport.h"

namespace velmor::test {
namespace {

constexpr const char* kOutpost = "Missions/Outpost/Mission.xml";
// The radio room's tile on the grid, and the tile the sergeant is put on, two tiles west of it.
constexpr int kRadioX = 26, kRadioZ = 25;
constexpr int kStartX = 24, kStartZ = 25;
// Far more steps than the squad's first turn takes.
constexpr int kStepLimit = 6000;

struct Case {
  const char* name;
  bool headless;
};

class SelfPlayEndTest : public SelfPlayTest, public ::testing::WithParamInterface<Case> {};

TEST_P(SelfPlayEndTest, AWalkOntoTheRadioTileWinsAndAGameWithoutAWindowEnds) {
  std::vector<std::string> args{"--ai-versus-ai", "--seed", "7"};
  if (GetParam().headless) args.insert(args.begin(), "--headless");
  CommandLine(args);
  ASSERT_FALSE(HasFatalFailure());
  VelmorGame& game = Loaded(kOutpost);
  ASSERT_TRUE(VelmorGame::CurrentLevel && VelmorGame::CurrentLevel->PathSystem);
  auto hale = Actor("Hale");
  auto tile = VelmorGame::CurrentLevel->PathSystem->GetNode(kStartX, kStartZ);
  ASSERT_TRUE(hale && tile);
  ASSERT_FALSE(tile->Actor) << "the tile is taken";
  hale->SetPosition(tile->X, tile->Y[0], tile->Z);
  hale->SetPathNode(tile);

  for (int i = 0; i < kStepLimit && VelmorGame::Quit == 0 && VelmorGame::IsPaused() == 0; ++i) {
    game.Update();
  }
  // A few steps more, as the loop takes them once the result is in.
  for (int i = 0; i < 10 && VelmorGame::Quit == 0; ++i) game.Update();

  std::string orders;
  for (const std::string& line : OrdersAndHits()) orders += line + "\n";
  ASSERT_TRUE(hale->PathNode);
  EXPECT_EQ(hale->PathNode->MapX, kRadioX) << orders;
  EXPECT_EQ(hale->PathNode->MapZ, kRadioZ) << orders;
  const auto& complete = VelmorInterfaceManager::Get(VelmorInterfaceManager::MissionComplete);
  ASSERT_TRUE(complete);
  EXPECT_EQ(complete->Hidden, 0) << orders;
  EXPECT_EQ(VelmorGame::IsPaused(), 1);
  std::string result;
  for (const std::string& line : LinesOf(ReadLog(GameFolder()))) {
    if (line.rfind("Self-play: ", 0) == 0) result += line;
  }
  EXPECT_EQ(result, "Self-play: the mission ended on turn 1: Mission Complete") << orders;
  EXPECT_EQ(VelmorGame::Quit, GetParam().headless ? 1 : 0);
  const std::string errors = ReadErrors(GameFolder());
  for (const char* fault : {"Script Error", "did not end its turn", "Multiple Actions Queued"}) {
    EXPECT_EQ(errors.find(fault), std::string::npos) << errors;
  }
  EndGame();
}

INSTANTIATE_TEST_SUITE_P(Windows, SelfPlayEndTest,
                         ::testing::Values(Case{"Headless", true}, Case{"InAWindow", false}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace velmor::test
