// The game's shutdown takes every class-wide state down itself, through the same resets the tests
// use, before the process ends: nothing is left to the static destructors after exit, whose order
// C++ does not define.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"
#include "game/actors/VelmorActor.h"
#include "game/interface/VelmorHUDIndicator.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/script/cutscenes/VelmorDialogueBox.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/app/VelmorLauncher.h"
#include "game/shell/content/VelmorLocalizationManager.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/world/cameras/VelmorCamera.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/items/VelmorInventoryEntity.h"
#include "game/world/level/VelmorArea.h"
#include "game/world/level/VelmorLevel.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "gui/system/qnGUISystem.h"
#include "platform/os/PlatformState.h"
#include "tests/game/tactics/control/SelfPlayTestSupport.h"
#include "tests/support/Logs.h"

namespace velmor::test {
namespace {

std::vector<std::string>& Ran() {
  static std::vector<std::string> ran;
  return ran;
}

// Each owner notes its run, and puts it in the debug log as well, among the lines of the game's
// own teardown (the log is still open until the foundation's turn).
template <const char* kName>
void Note() {
  Ran().emplace_back(kName);
  TDebugger::DebugLog(std::string("Reset: ") + kName);
}
constexpr char kSession[] = "session";
constexpr char kScreens[] = "screens";
constexpr char kGame[] = "game";
constexpr char kToolkit[] = "toolkit";
constexpr char kEngine[] = "engine";
constexpr char kFoundation[] = "foundation";

// One owner per layer, as every class-wide state registers. The session owner names the game's
// teardown, so it runs after it and shows where that ends.
const ClassStateReset kSessionOwner("shutdown test session", StateLayer::Session, &Note<kSession>,
                                    {"VelmorGame teardown"});
const ClassStateReset kScreensOwner("shutdown test screens", StateLayer::Screens, &Note<kScreens>);
const ClassStateReset kGameOwner("shutdown test game", StateLayer::Game, &Note<kGame>);
const ClassStateReset kToolkitOwner("shutdown test toolkit", StateLayer::Toolkit, &Note<kToolkit>);
const ClassStateReset kEngineOwner("shutdown test engine", StateLayer::Engine, &Note<kEngine>);
const ClassStateReset kFoundationOwner("shutdown test foundation", StateLayer::Foundation,
                                       &Note<kFoundation>);
const platform::os::PlatformStateReset kPlatformOwner("shutdown test platform",
                                                      [] { Ran().push_back("platform"); });

// What InitGame set up and the game's teardown has to take down, as it stands right after that
// teardown: the layers below would clear some of it as well, but only the teardown releases it
// while the engine it came from is still up.
struct GameSetUpLeft {
  int scriptMachines = 0;
  bool texts = false;
  bool standardTextures = false;
  bool standardScreens = false;
};

GameSetUpLeft SeeGameSetUp() {
  GameSetUpLeft left;
  left.scriptMachines = VelmorVirtualMachine::GetResourceUse();
  left.texts = !VelmorLocalizationManager::WordTable().empty();
  left.standardTextures = VelmorGame::WhiteTexture || VelmorGame::InvisibleTexture;
  for (const auto& texture : qnGUISystem::ColouredTextures) left.standardTextures |= !!texture;
  left.standardScreens = VelmorInterfaceManager::Get(VelmorInterfaceManager::MainMenu) ||
                         VelmorInterfaceManager::Get(VelmorInterfaceManager::MainGameHUD);
  return left;
}

GameSetUpLeft& AfterTheGamesTeardown() {
  static GameSetUpLeft left;
  return left;
}
const ClassStateReset kGameSetUpProbe("shutdown test game set-up", StateLayer::Session,
                                      [] { AfterTheGamesTeardown() = SeeGameSetUp(); },
                                      {"VelmorGame teardown"});

// The teardown as the debug log records it: the game's own steps and the layers' owners, in order.
std::vector<std::string> TeardownLines(const std::string& log) {
  std::vector<std::string> lines;
  for (const std::string& line : LinesOf(log)) {
    if (line.rfind("VelmorGame->Shutdown", 0) == 0 || line.rfind("Reset: ", 0) == 0) {
      lines.push_back(line);
    }
  }
  return lines;
}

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

  EXPECT_EQ(Ran(), (std::vector<std::string>{"session", "screens", "game", "toolkit", "engine",
                                             "foundation", "platform"}));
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

// The program's end and the tests' reset between tests are one list: a game on the demo mission
// taken down by the application's shutdown, and another by the reset the fixtures run, record the
// same steps in the same order, each once: the graphics engine's shutdown among them, after the
// world whose objects let go of it through the engine.
TEST_F(ShutdownTest, TheProgramsEndAndTheTestsResetRunOneListEachStepOnce) {
  Loaded("Missions/Demo/Mission.xml");
  Ran().clear();
  VelmorGame::Shutdown();
  started_ = false;
  const std::vector<std::string> byProgram = TeardownLines(ReadLog(GameFolder()));
  const std::vector<std::string> ranByProgram = Ran();

  ResetModules();
  std::filesystem::remove_all(GameFolder());
  Loaded("Missions/Demo/Mission.xml");
  ASSERT_TRUE(VelmorGame::CurrentLevel);
  Ran().clear();
  // The reset every fixture runs before and after each test (FreshStateTest).
  ResetClassWideState();
  started_ = false;
  const std::vector<std::string> byTests = TeardownLines(ReadLog(GameFolder()));

  const std::vector<std::string> expected = {
      "VelmorGame->Shutdown",
      "VelmorGame->Shutdown: standard textures",
      "VelmorGame->Shutdown: standard meshes",
      "VelmorGame->Shutdown: script machines",
      "VelmorGame->Shutdown: texts",
      "VelmorGame->Shutdown: standard screens",
      "VelmorGame->Shutdown: world",
      "VelmorGame->Shutdown: mouse lag fixer",
      "VelmorGame->Shutdown: developer tabs",
      "VelmorGame->Shutdown: developer preferences",
      "VelmorGame->Shutdown: loaders",
      "VelmorGame->Shutdown: mod and saved-game screens",
      "VelmorGame->Shutdown: ID cards and unit scanner",
      "VelmorGame->Shutdown: post-process effects",
      "VelmorGame->Shutdown: graphics engine",
      "VelmorGame->Shutdown: settings files",
      "VelmorGame->Shutdown: game object",
      "VelmorGame->Shutdown: Done",
      "Reset: session",
      "Reset: screens",
      "Reset: game",
      "Reset: toolkit",
      "Reset: engine",
  };
  EXPECT_EQ(byProgram, expected);
  EXPECT_EQ(byTests, byProgram);
  EXPECT_EQ(ranByProgram, (std::vector<std::string>{"session", "screens", "game", "toolkit",
                                                    "engine", "foundation", "platform"}));
  EXPECT_EQ(Ran(), ranByProgram);
  // Both left the world and the engine gone.
  EXPECT_EQ(VelmorGame::CurrentLevel, nullptr);
  EXPECT_EQ(VelmorGame::GraphicsEngine, nullptr);
  EXPECT_TRUE(VelmorActor::AllActors.empty());
}

// What InitGame set up (the script machines, the texts, the standard textures and screens) is part
// of the one list: the tests' reset takes it down as the loop's end does, in the game's teardown.
TEST_F(ShutdownTest, TheTestsResetTakesDownWhatInitGameSetUp) {
  Loaded("Missions/Demo/Mission.xml");
  const GameSetUpLeft before = SeeGameSetUp();
  ASSERT_GE(before.scriptMachines, 2);  // the game's and the console's at least
  ASSERT_TRUE(before.texts);
  ASSERT_TRUE(before.standardTextures);
  ASSERT_TRUE(before.standardScreens);
  AfterTheGamesTeardown() = before;

  ResetClassWideState();
  started_ = false;

  const GameSetUpLeft& left = AfterTheGamesTeardown();
  EXPECT_EQ(left.scriptMachines, 0);
  EXPECT_FALSE(left.texts);
  EXPECT_FALSE(left.standardTextures);
  EXPECT_FALSE(left.standardScreens);
  EXPECT_EQ(VelmorVirtualMachine::GetResourceUse(), 0);
}

// The loop's end takes down what InitGame set up, the program's end then walks the whole list; each
// may come twice (a second quit, a reset after the program's end) and finds nothing left to do.
TEST_F(ShutdownTest, TheTeardownRunTwiceIsHarmless) {
  VelmorGame& game = Loaded("Missions/Demo/Mission.xml");
  const std::string errorsBefore = ReadErrors(GameFolder());
  ASSERT_TRUE(game.Script);
  game.ShutdownGame();
  // The loop's end released it all at once, ahead of the world (whose level keeps its machines).
  const GameSetUpLeft afterLoop = SeeGameSetUp();
  EXPECT_FALSE(game.Script);
  EXPECT_FALSE(game.ConsoleScript);
  game.ShutdownGame();
  VelmorGame::Shutdown();
  const std::string log = ReadLog(GameFolder());
  VelmorGame::Shutdown();
  started_ = false;

  EXPECT_FALSE(afterLoop.texts);
  EXPECT_FALSE(afterLoop.standardTextures);
  EXPECT_FALSE(afterLoop.standardScreens);
  EXPECT_LT(log.find("VelmorGame->ShutdownGame: script machines"),
            log.find("VelmorGame->Shutdown: world"));
  EXPECT_NE(log.find("VelmorGame->Shutdown: Done"), std::string::npos);
  EXPECT_EQ(ReadErrors(GameFolder()), errorsBefore);
  EXPECT_EQ(VelmorGame::Game, nullptr);
  EXPECT_EQ(VelmorGame::CurrentLevel, nullptr);
  EXPECT_TRUE(VelmorActor::AllActors.empty());
  EXPECT_EQ(VelmorVirtualMachine::GetResourceUse(), 0);
}

}  // namespace
}  // namespace velmor::test
