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
#include "platform/os/Clock.h"
#include "platform/os/MessageQueue.h"
#include "tests/support/Files.h"
#include "tests/support/GameTestSupport.h"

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
  // The loop's own shutdown did not run; the application's did.
  EXPECT_EQ(log.find("VelmorGame->ShutdownGame"), std::string::npos);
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

}  // namespace
}  // namespace velmor::test
