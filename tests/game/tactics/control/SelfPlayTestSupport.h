#pragma once
// A game from the demo's own data (data/), started with the command line a user gives for a game
// that plays itself (--ai-versus-ai, --seed N), headless on the 3D stand-in. One test may play
// several games in a row: each ends with the game shut down and every class-wide state put back,
// as a new process would start.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game/shell/app/PlaySwitches.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/level/VelmorLevel.h"
#include "platform/os/CommandLine.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/TestPaths.h"

namespace velmor::test {

class SelfPlayTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    const std::filesystem::path data =
        std::filesystem::path(VELMOR_FIXTURE_DIR).parent_path().parent_path() / "data";
    std::filesystem::copy(data, base_.Path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
  }

  void TearDown() override {
    GameTest::TearDown();
    platform::os::CommandLine::Reset();
  }

  // The command line as main() reads it.
  static void CommandLine(const std::vector<std::string>& args) {
    playswitches::Register();
    std::vector<const char*> argv{"velmor"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    ASSERT_FALSE(
        platform::os::CommandLine::Parse(static_cast<int>(argv.size()), argv.data(), out, err))
        << err.str();
    ASSERT_TRUE(playswitches::Check(err)) << err.str();
  }

  // The game started and `mission` (a data path) loaded, as the --mission switch loads it.
  VelmorGame& Loaded(const std::string& mission) {
    VelmorGame& game = Start();
    DrainWindowMessages();
    VelmorGame::LoadMission(mission);
    game.Render();
    game.Update();
    return game;
  }

  static std::shared_ptr<VelmorActor> Actor(const std::string& name) {
    return VelmorGame::CurrentLevel ? VelmorGame::CurrentLevel->GetActor(name) : nullptr;
  }

  // The demo's own game folder in the per-user data folder holds its logs.
  std::string GameFolder() const { return UserDataFolder() + "Ombrith/Velmor/"; }

  // The lines of the debug log that record computer orders ("AI order: Hale WalkToNode 4,0") and
  // resolved attacks ("Attack: Hale hit Orsk: 14 HP lost, 46 HP left"), in the order given.
  std::vector<std::string> OrdersAndHits() const {
    std::vector<std::string> out;
    for (const std::string& line : LinesOf(ReadLog(GameFolder()))) {
      if (line.rfind("AI order: ", 0) == 0 || line.rfind("Attack: ", 0) == 0) out.push_back(line);
    }
    return out;
  }

  // The game shut down and the process's class-wide state put back, ready for the next game.
  void EndGame() {
    VelmorGame::Shutdown();
    started_ = false;
    ResetModules();
    platform::os::CommandLine::Reset();
    std::filesystem::remove_all(GameFolder());
  }
};

inline bool Contains(const std::vector<std::string>& lines, const std::string& part) {
  for (const std::string& line : lines) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

}  // namespace velmor::test
