// The game object's start-up and shutdown: the order of the steps as the debug log shows them,
// the data folder and its files, the settings read back on the next start, the game definition's
// values, and the refusals (no game definition, a second copy).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/Error.h"
#include "foundation/ini/INIFileManager.h"
#include "game/shell/app/SingleInstanceLock.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/app/VelmorLauncher.h"
#include "game/shell/content/VelmorMeshLoader.h"
#include "game/shell/settings/VelmorGraphicsSettings.h"
#include "tests/support/GameTestSupport.h"

namespace velmor::test {
namespace {

namespace fs = std::filesystem;

// Keeps the lines that start with `p`, in their order and with `p` cut off. Comparing the result
// with a whole list therefore catches a step that is missing, added or moved.
std::vector<std::string> Prefixed(const std::vector<std::string>& lines, const std::string& p) {
  std::vector<std::string> out;
  for (const auto& l : lines) {
    // `rfind(p, 0)` can match at position 0 alone, which makes it a starts-with test. The colon in
    // the prefixes matters: "VelmorGame->Init: " does not match a line such as
    // "VelmorGame->InitGame: Start".
    if (l.rfind(p, 0) == 0) out.push_back(l.substr(p.size()));
  }
  return out;
}

TEST_F(GameTest, StartUpRunsItsStepsInOrderAndShutdownFollows) {
  Start();
  // The game ends in two calls, ShutdownGame() and then Shutdown(), and the log is read after both
  // so that their lines are in it.
  VelmorGame::Game->ShutdownGame();
  VelmorGame::Shutdown();
  const auto lines = LogLines();
  // Stops the test here on an empty log, because `front()` on an empty vector is undefined.
  ASSERT_FALSE(lines.empty());
  // Nothing is logged before the log is opened in the data folder.
  EXPECT_EQ(lines.front(), "VelmorGame->Init: DataFolder " + DataFolder());
  const std::vector<std::string> init = {"DataFolder " + DataFolder(),
                                         "INIManager",
                                         "DevPreferences",
                                         "GraphicsSettings",
                                         "Input",
                                         "Loaders",
                                         "AnimationNames",
                                         "GraphicsEngine",
                                         "SoundEngine",
                                         "Vendor",
                                         "Archives",
                                         "PostProcessEffects",
                                         "Achievements",
                                         "GUI",
                                         "MouseLagFixer",
                                         "Boundings",
                                         "Libraries",
                                         "UnitScanner",
                                         "Done"};
  EXPECT_EQ(Prefixed(lines, "VelmorGame->Init: "), init);
  const std::vector<std::string> game = {"Start", "StandardTextures", "ScriptEngine",
                                         "Localization", "StandardInterfaces"};
  EXPECT_EQ(Prefixed(lines, "VelmorGame->InitGame: "), game);
  // The rest of the lifecycle, in order.
  auto at = [&](const std::string& line) {
    // The index of the line in the log. A line that is not there gives `lines.size()`, larger than
    // any real index, so EXPECT_LT fails when its first line is missing.
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  };
  EXPECT_LT(at("VelmorGame->Init: Done"), at("VelmorGame->InitGame: Start"));
  // This line goes on with more text after the colon, so it is looked up by its beginning and not
  // with `at`, which compares whole lines.
  const auto script = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("Initializing Main Script Engine:", 0) == 0;
  });
  ASSERT_NE(script, lines.end());
  EXPECT_GT(script - lines.begin(), at("VelmorGame->InitGame: ScriptEngine"));
  EXPECT_LT(at("VelmorGame->ShutdownGame"), at("VelmorGame->Shutdown"));
  EXPECT_LT(at("VelmorGame->Shutdown"), at("VelmorGame->Shutdown: Done"));
  EXPECT_EQ(VelmorGame::Game, nullptr);
}

TEST_F(GameTest, FoldersComeFromTheWorkingFolderAndTheGameDefinition) {
  VelmorGame& game = Start();
  // The folder strings end in a slash, which lets a file name be appended directly, as in
  // `DataFolder() + "VDebug.txt"`.
  EXPECT_EQ(VelmorGame::BaseFolder, fs::current_path().string() + "/");
  EXPECT_EQ(VelmorGame::DataFolder, DataFolder());
  EXPECT_TRUE(fs::is_regular_file(DataFolder() + "VDebug.txt"));
  EXPECT_EQ(game.Initialized, 1);
  EXPECT_EQ(VelmorGame::MODE_GAME, 1);
  EXPECT_EQ(VelmorGame::MODE_DEV, 0);
  EXPECT_EQ(VelmorGame::Title, "Loop Test");
  EXPECT_EQ(VelmorGame::ApplicationTitle, "Loop Test");
  EXPECT_EQ(VelmorGame::StartingScript, "Scripts/Start.lua");
  // A prone cost of 3 also serves the stance that cannot lie prone.
  EXPECT_EQ(VelmorGame::MoveAPCostStraight[2], 3.0f);
  EXPECT_EQ(VelmorGame::MoveAPCostStraight[4], 3.0f);
  EXPECT_EQ(VelmorGame::MoveAPCostDiagonal[4], 9.0f);
  EXPECT_EQ(VelmorGame::MoveAPCostDiagonal[3], 2.5f);
  // The launcher's game serves, and the engine's quit ends the loop.
  EXPECT_EQ(VelmorGame::Game, VelmorLauncher::LaunchedGame.get());
  // Start-up has to have set the hook. The test then calls it in the engine's place and sees Quit
  // go to 1.
  ASSERT_TRUE(VelmorGame::GraphicsEngine->QuitHook);
  VelmorGame::GraphicsEngine->QuitHook();
  EXPECT_EQ(VelmorGame::Quit, 1);
}

TEST_F(GameTest, SettingsAreWrittenWithDefaultsFirstAndReadBackNextTime) {
  Start();
  VelmorGame::Game->ShutdownGame();
  VelmorGame::Shutdown();
  // Cleared by hand, because this test has shut the game down itself and starts it a second time
  // below.
  started_ = false;
  const std::string ini = ReadFile(DataFolder() + "Game.ini");
  EXPECT_NE(ini.find("[Graphics]\r\n"), std::string::npos);
  EXPECT_NE(ini.find("VSync=0\r\n"), std::string::npos);
  EXPECT_NE(ini.find("AF=0\r\n"), std::string::npos);
  // The leading line break ties the match to the start of a line, so a longer key that merely ends
  // in "Width" cannot satisfy it.
  EXPECT_NE(ini.find("\nWidth=1024\r\n"), std::string::npos);
  EXPECT_NE(ini.find("[Audio]\r\n"), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(DataFolder() + "DevPrefs.ini"));

  // The player's choice is on disk when the game starts again.
  std::string changed = ini;
  // The searches below begin at this section header, so an equal key in an earlier section stays
  // untouched. The position remains valid through both edits because they happen behind it.
  const auto graphics = changed.find("[Graphics]");
  // 11 is the length of the text replaced: line break, "Width", "=" and "1024" make 1 + 5 + 1 + 4.
  // For the height it is 1 + 6 + 1 + 3, again 11.
  changed.replace(changed.find("\nWidth=1024", graphics), 11, "\nWidth=800");
  changed.replace(changed.find("\nHeight=768", graphics), 11, "\nHeight=600");
  WriteFile(DataFolder() + "Game.ini", changed);
  // Both starts run in one process, where static members outlive the first game, so the reset
  // stands between the edited file and the second start.
  ResetModules();
  VelmorGame& game = Start();
  // One stored size has to reach three places: the game object, the settings object and the
  // graphics engine.
  EXPECT_EQ(game.gWidth, 800);
  EXPECT_EQ(game.gHeight, 600);
  EXPECT_EQ(VelmorGraphicsSettings::Game.Width, 800);
  EXPECT_EQ(VelmorGame::GraphicsEngine->gWidth, 800);
  EXPECT_EQ(VelmorGame::GraphicsEngine->gHeight, 600);
}

struct BadDefinition {
  // Also becomes the last part of the test's name, so it must be unique and made of letters,
  // digits or underscores.
  const char* name;
  const char* content;  // null: no file at all
  const char* named;    // what the error names besides the file
};

// GameTest already brings the test base class, so the parameter comes in through
// WithParamInterface, which adds GetParam() without a second one.
class BadDefinitionTest : public GameTest, public ::testing::WithParamInterface<BadDefinition> {};

TEST_P(BadDefinitionTest, StartUpStopsWithAnErrorNamingTheFile) {
  // The definition is removed first and written again only when the case has content. A null
  // content thus leaves the folder without the file.
  fs::remove(base_.File("Game.XML"));
  if (GetParam().content) WriteFile(base_.File("Game.XML"), GetParam().content);
  try {
    VelmorLauncher::Initialize(0, 0, nullptr);
    // Reached only if Initialize returns. An exception of another type is not caught below, and
    // the test framework reports it as a failure.
    FAIL() << "start-up went on without a usable game definition";
  } catch (const velmor::RuntimeError& e) {
    EXPECT_NE(std::string(e.what()).find("\"Game.XML\""), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(GetParam().named), std::string::npos) << e.what();
  }
  // Nothing lands in the shared data folder.
  EXPECT_TRUE(fs::is_empty(UserDataFolder()));
}

// The cases go from no file, through unreadable XML and a missing attribute, to folder names that
// lead elsewhere. "G/../../.." starts like an ordinary name, but below a folder P it climbs from G
// to P, to the folder holding P, and to that folder's parent.
INSTANTIATE_TEST_SUITE_P(
    Definitions, BadDefinitionTest,
    ::testing::Values(
        BadDefinition{"Missing", nullptr, "not found"},
        BadDefinition{"NotXml", "<Game Title=", "could not be read"},
        BadDefinition{"NoPublisher", "<Game GameNameFolder=\"G\"/>", "PublisherNameFolder"},
        BadDefinition{"NoGameFolder", "<Game PublisherNameFolder=\"P\"/>", "GameNameFolder"},
        // Names that would move the per-user folder out of the user's data folder.
        BadDefinition{"PublisherClimbsOut",
                      "<Game PublisherNameFolder=\"../../Elsewhere\" GameNameFolder=\"G\"/>",
                      "PublisherNameFolder \"../../Elsewhere\""},
        BadDefinition{"GameFolderClimbsOut",
                      "<Game PublisherNameFolder=\"P\" GameNameFolder=\"G/../../..\"/>",
                      "GameNameFolder \"G/../../..\""},
        BadDefinition{"PublisherAbsolute",
                      "<Game PublisherNameFolder=\"/tmp\" GameNameFolder=\"G\"/>",
                      "PublisherNameFolder \"/tmp\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SingleInstanceLockTest, ASecondLockOnTheSameFileIsRefusedUntilTheFirstEnds) {
  TempDir dir;
  const std::string path = dir.File("lock");
  {
    velmor::SingleInstanceLock first(path);
    ASSERT_TRUE(first.Held());
    // Refused even within the same process, while `first` is still in scope. The closing brace
    // ends both locks, after which the same path can be locked again.
    velmor::SingleInstanceLock second(path);
    EXPECT_FALSE(second.Held());
  }
  velmor::SingleInstanceLock again(path);
  EXPECT_TRUE(again.Held());
  // The folder "missing" does not exist, so no lock file can be made there. The constructor does
  // not throw; the failure shows in Held().
  velmor::SingleInstanceLock nowhere(dir.File("missing/lock"));
  EXPECT_FALSE(nowhere.Held());
}

TEST_F(GameTest, ASecondCopyEndsAtOnceWithExitCodeZeroBeforeAnyLog) {
  // In this style the child process runs the test binary again instead of continuing from a plain
  // fork, so the lines before EXPECT_EXIT are executed in the child too.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // No game has started here to create the folder, and a lock in a folder that does not exist is
  // not held.
  fs::create_directories(DataFolder());
  velmor::SingleInstanceLock running(DataFolder() + "OmbrithVelmorEngine.lock");
  ASSERT_TRUE(running.Held());
  // The empty pattern accepts any error output, so what counts is that the process ends, and with
  // code 0.
  EXPECT_EXIT(VelmorLauncher::Initialize(0, 0, nullptr), ::testing::ExitedWithCode(0), "");
  EXPECT_FALSE(fs::exists(DataFolder() + "VDebug.txt"));
}

}  // namespace
}  // namespace velmor::test

namespace velmor::test {
namespace {

TEST_F(GameTest, TheMeshLoaderDuplicatesAKeptMeshAndLoadsTheRest) {
  Start();
  auto& loader = *VelmorGame::MeshLoader;
  ASSERT_TRUE(loader.MeshTree);
  EXPECT_TRUE(loader.MeshTree->empty());
  auto kept = VelmorGame::GraphicsEngine->CreateBox(1, 1, 1, 0);
  kept->Filename = "Meshes/Box.x";
  (*loader.MeshTree)["Meshes/Box.x"] = kept;
  // The loader returns a more general pointer, hence the cast. A kept mesh has to come back as a
  // different object that carries the same file name.
  auto copy = std::dynamic_pointer_cast<Velmor3DMesh>(loader.LoadMesh("Meshes/Box.x", "c", 0, 0));
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, kept);
  EXPECT_EQ(copy->Filename, "Meshes/Box.x");
  // Not kept: the graphics engine loads it, and says so when it cannot.
  EXPECT_THROW(loader.LoadMesh("Meshes/Missing.x", "m", 0, 0), std::exception);
  // `loader` refers to the object released here and must not be used past this line.
  VelmorGame::ShutdownLoaders();
  EXPECT_FALSE(VelmorGame::MeshLoader);
}

}  // namespace
}  // namespace velmor::test

namespace velmor::test {
namespace {

TEST_F(GameTest, DeveloperModeStartsInTheHostWindowAndCallsTheHostBack) {
  int calls = 0;
  // The leading 1 selects developer mode, where the other tests pass 0. The callback counts its
  // calls, and one has happened by the time Initialize returns.
  auto game = VelmorLauncher::Initialize(1, 0, [&] { return ++calls; });
  // Set by hand because the game was launched directly and not through Start().
  started_ = true;
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(VelmorGame::MODE_DEV, 1);
  EXPECT_EQ(VelmorGame::MODE_GAME, 0);
  EXPECT_EQ(VelmorGame::GraphicsEngine->DevMode, 1);
  // The developer set lives in its own file, with its own defaults.
  EXPECT_EQ(game->gWidth, 512);
  EXPECT_NE(ReadFile(DataFolder() + "Dev.ini").find("Width=512\r\n"), std::string::npos);
  // The starting script belongs to game mode only.
  game->InitGame();
  // The call is made on purpose: in developer mode it has to return without the script's line
  // appearing in the log.
  game->RunStartingScript();
  EXPECT_EQ(Log().find("Start.lua ran"), std::string::npos);
  game->ShutdownGame();
}

}  // namespace
}  // namespace velmor::test
