// The game's shutdown takes every class-wide state down itself, through the same resets the tests
// use, before the process ends: nothing is left to the static destructors after exit, whose order
// C++ does not define.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"
#include "game/actors/VelmorActor.h"
#include "game/interface/VelmorHUDIndicator.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/script/cutscenes/VelmorDialogueBox.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/app/VelmorLauncher.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/world/cameras/VelmorCamera.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/items/VelmorInventoryEntity.h"
#include "game/world/level/VelmorArea.h"
#include "game/world/level/VelmorLevel.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/system/VelmorInterface.h"
#include "platform/os/PlatformState.h"
#include "tests/game/tactics/control/SelfPlayTestSupport.h"

namespace velmor::test {
namespace {

std::vector<std::string>& Ran() {
  static std::vector<std::string> ran;
  return ran;
}

// One owner per layer, as every class-wide state registers.
const ClassStateReset kGuiOwner("shutdown test gui", StateLayer::Gui,
                                [] { Ran().push_back("gui"); });
const ClassStateReset kGameOwner("shutdown test game", StateLayer::Game,
                                 [] { Ran().push_back("game"); });
const ClassStateReset kEngineOwner("shutdown test engine", StateLayer::Engine,
                                   [] { Ran().push_back("engine"); });
const ClassStateReset kFoundationOwner("shutdown test foundation", StateLayer::Foundation,
                                       [] { Ran().push_back("foundation"); });
const platform::os::PlatformStateReset kPlatformOwner("shutdown test platform",
                                                      [] { Ran().push_back("platform"); });

// A game on the demo's own data, as the self-playing games start it.
using ShutdownTest = SelfPlayTest;

// The application's shutdown after a loop that did not end by itself (an exception, say): the
// demo mission's level, soldiers and cameras, the HUD with its indicators, the dialogue box and
// the cutscene screen are all still there.
TEST_F(ShutdownTest, ShutdownRunsEveryResetOnceAndLeavesNothingClassWide) {
  Loaded("Missions/Demo/Mission.xml");
  ASSERT_TRUE(VelmorGame::CurrentLevel);
  ASSERT_FALSE(VelmorActor::AllActors.empty());
  ASSERT_GT(VelmorEntity::LiveCount(), 0);
  ASSERT_GT(VelmorInventoryEntity::pGetResourceUse(), 0);
  ASSERT_GT(VelmorPathNode::GetResourceCount(), 0);
  ASSERT_FALSE(VelmorCamera::All().empty());
  ASSERT_FALSE(VelmorInterface::All().empty());
  ASSERT_FALSE(VelmorGUIGadget::All().empty());
  ASSERT_TRUE(VelmorDialogueBox::BoxInterface);
  ASSERT_TRUE(VelmorCutscene::CutsceneInterface);
  ASSERT_TRUE(VelmorHUDIndicator::LeftIndicator);
  const std::string errorsBefore = ReadErrors(GameFolder());

  Ran().clear();
  VelmorGame::Shutdown();
  started_ = false;

  EXPECT_EQ(Ran(), (std::vector<std::string>{"gui", "game", "engine", "foundation", "platform"}));
  EXPECT_EQ(VelmorGame::Game, nullptr);
  EXPECT_EQ(VelmorLauncher::LaunchedGame, nullptr);
  EXPECT_EQ(VelmorGame::GraphicsEngine, nullptr);
  EXPECT_EQ(VelmorGame::CurrentLevel, nullptr);
  EXPECT_TRUE(VelmorActor::AllActors.empty());
  // A count of live objects is set back only once what it counts has gone, or it would go below 0.
  EXPECT_EQ(VelmorEntity::LiveCount(), 0);
  EXPECT_EQ(VelmorArea::LiveCount(), 0);
  EXPECT_EQ(VelmorInventoryEntity::pGetResourceUse(), 0);
  EXPECT_EQ(VelmorPathNode::GetResourceCount(), 0);
  EXPECT_TRUE(VelmorCamera::All().empty());
  EXPECT_TRUE(VelmorInterface::All().empty());
  EXPECT_TRUE(VelmorGUIGadget::All().empty());
  EXPECT_EQ(VelmorGUIGadget::GetResourceUse(), 0);
  EXPECT_EQ(VelmorDialogueBox::BoxInterface, nullptr);
  EXPECT_EQ(VelmorCutscene::CutsceneInterface, nullptr);
  EXPECT_EQ(VelmorHUDIndicator::LeftIndicator, nullptr);
  // The log is closed last, once it has the shutdown's lines, and the shutdown added no error.
  EXPECT_FALSE(TDebugger::IsInitialized());
  EXPECT_NE(ReadLog(GameFolder()).find("VelmorGame->Shutdown: Done"), std::string::npos);
  EXPECT_EQ(ReadErrors(GameFolder()), errorsBefore);
}

}  // namespace
}  // namespace velmor::test
