// The application's run end to end on the fixture game: a quit ends it with exit code 0 after the
// orderly shutdown; an exception from a step is reported and still followed by the shutdown, with
// a non-zero exit code.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include <unistd.h>

#include "foundation/core/Error.h"
#include "game/shell/app/VelmorApplication.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/app/VelmorLauncher.h"
#include "game/shell/settings/VelmorGraphicsSettings.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageQueue.h"
#include "tests/support/Files.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/TestPaths.h"

namespace velmor::test {
namespace {

using platform::os::Clock;

TEST_F(GameTest, AQuitEndsTheRunWithExitCodeZeroAfterTheShutdown) {
  bool launcherGameServes = false;
  VelmorGame::StepObserver = [&](const char* part) {
    if (std::string(part) != "Render") return;
    launcherGameServes = VelmorGame::Game == VelmorLauncher::LaunchedGame.get();
    VelmorGame::Terminate();
  };
  EXPECT_EQ(VelmorRunApplication(), 0);
  EXPECT_TRUE(launcherGameServes);
  const std::string log = Log();
  EXPECT_NE(log.find("Start.lua ran"), std::string::npos);
  EXPECT_LT(log.find("VelmorGame->ShutdownGame"), log.find("VelmorGame->Shutdown\r\n"));
  EXPECT_NE(log.find("VelmorGame->Shutdown: Done"), std::string::npos);
  EXPECT_EQ(Errors().find("Exception"), std::string::npos);
}

TEST_F(GameTest, AnExceptionInAStepIsReportedThenTheGameShutsDown) {
  VelmorGame::StepObserver = [](const char* part) {
    const std::string p = part;
    if (p == "Render") Clock::Advance(0.05);  // real time passes between frames
    if (p == "Update") throw velmor::RuntimeError("boom");
  };
  testing::internal::CaptureStderr();
  const int code = VelmorRunApplication();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(code, 0);
  EXPECT_NE(err.find("Loop Test: RunTimeException:boom"), std::string::npos) << err;
  EXPECT_NE(Errors().find("RunTimeException:boom\r\n"), std::string::npos);
  const std::string log = Log();
  // The loop's own shutdown did not run; the application's did, and took down what InitGame set
  // up with the rest.
  EXPECT_EQ(log.find("VelmorGame->ShutdownGame"), std::string::npos);
  EXPECT_LT(log.find("VelmorGame->Shutdown: script machines"),
            log.find("VelmorGame->Shutdown: Done"));
  EXPECT_NE(log.find("VelmorGame->Shutdown: Done"), std::string::npos);
  EXPECT_EQ(VelmorGame::Game, nullptr);
}

// A starting script that never returns: its instruction budget (a setting) ends it with a script
// error, and the game goes on to its loop and a quit.
TEST_F(GameTest, AStartingScriptThatNeverReturnsEndsAtItsBudget) {
  WriteFile(base_.File("Scripts/Start.lua"), "DebugLog('Start.lua loops')\nwhile true do end\n");
  WriteFile(DataFolder() + "Game.ini", "[Scripts]\r\nInstructionLimitMillions=20\r\n");
  VelmorGame::StepObserver = [](const char* part) {
    if (std::string(part) == "Render") VelmorGame::Terminate();
  };
  EXPECT_EQ(VelmorRunApplication(), 0);
  const std::string errors = Errors();
  EXPECT_NE(errors.find("Scripts/Start.lua:2: script stopped in the main chunk of "
                        "Scripts/Start.lua: it ran past its budget of 20000000 instructions"),
            std::string::npos)
      << errors;
  EXPECT_NE(Log().find("VelmorGame->Shutdown: Done"), std::string::npos);
}

// SIGTERM while the starting script loops: the script ends and the game shuts down in order.
TEST_F(GameTest, ASigtermEndsALoopingStartingScriptAndTheGameShutsDown) {
  WriteFile(base_.File("Scripts/Start.lua"), "while true do end\n");
  // Only the signal can end it here.
  WriteFile(DataFolder() + "Game.ini", "[Scripts]\r\nInstructionLimitMillions=1048576\r\n");
  // The game window installs the handlers as it opens; the signal may come before that.
  platform::os::InstallQuitSignals();
  VelmorGame::StepObserver = [](const char* part) {
    if (std::string(part) == "Render") Clock::Advance(0.05);  // real time passes between frames
  };
  std::thread sender([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ::kill(::getpid(), SIGTERM);
  });
  const int code = VelmorRunApplication();
  sender.join();
  EXPECT_EQ(code, 0);  // a quit, as the player gives it
  EXPECT_NE(Errors().find("script stopped in the main chunk of Scripts/Start.lua: the game was "
                          "asked to quit"),
            std::string::npos)
      << Errors();
  const std::string log = Log();
  EXPECT_LT(log.find("VelmorGame->ShutdownGame"), log.find("VelmorGame->Shutdown: Done"));
  EXPECT_NE(log.find("VelmorGame->Shutdown: Done"), std::string::npos);
}

// A starting script that gives a proxy the file handles' metatable: a script error, and the game
// runs on to its loop and a quit.
TEST_F(GameTest, AStartingScriptThatMakesAProxyAFileHandleEndsInAScriptError) {
  WriteFile(base_.File("Scripts/Start.lua"),
            ReadFile(std::string(VELMOR_FIXTURE_DIR) + "/script/file_handle_confusion.lua"));
  VelmorGame::StepObserver = [](const char* part) {
    if (std::string(part) == "Render") VelmorGame::Terminate();
  };
  EXPECT_EQ(VelmorRunApplication(), 0);
  EXPECT_NE(Errors().find("Scripts/Start.lua:4: attempt to call field 'getregistry'"),
            std::string::npos)
      << Errors();
  EXPECT_NE(Log().find("VelmorGame->Shutdown: Done"), std::string::npos);
}

// A resolution no display offers, in the player's settings: the game starts at the default one and
// the log names the setting.
TEST_F(GameTest, AHugeResolutionInTheSettingsFallsBackToTheDefault) {
  struct Case {
    const char* settings;
    const char* warning;
  } cases[] = {
      {"Width=100000\r\n", "Game setting Graphics/Width 100000 is outside 320 .. 7680; using 1024"},
      {"Width=20000\r\nHeight=20000\r\n",
       "Game setting Graphics/Height 20000 is outside 240 .. 4320; using 768"},
      {"Width=-5\r\n", "Game setting Graphics/Width -5 is outside 320 .. 7680; using 1024"},
  };
  for (const Case& c : cases) {
    WriteFile(DataFolder() + "Game.ini", std::string("[Graphics]\r\n") + c.settings);
    bool drawn = false;
    VelmorGame::StepObserver = [&](const char* part) {
      if (std::string(part) != "Render") return;
      drawn = true;
      VelmorGame::Terminate();
    };
    EXPECT_EQ(VelmorRunApplication(), 0) << c.settings;
    EXPECT_TRUE(drawn) << c.settings;
    EXPECT_NE(Log().find(c.warning), std::string::npos) << c.settings;
    EXPECT_EQ(
        VelmorGraphicsSettings::Game.Width <= 7680 && VelmorGraphicsSettings::Game.Height <= 4320,
        true);
  }
}

}  // namespace
}  // namespace velmor::test
