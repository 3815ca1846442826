// An enemy the squad remembers out of sight, through a saved game: the sergeant sees the raider
// ahead of him, turns his back on him (the raider is now remembered where he stood, his marker
// left there), the game is saved and loaded, and the sergeant attacks the marker from the attack
// mode's click on it: he turns towards the tile the raider was last seen on and fires.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorMousePickController.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/VelmorPlayerController.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/tactics/sight/VelmorLOSActorEntry.h"
#include "game/tactics/sight/VelmorLineOfSightManager.h"
#include "game/tactics/sight/VelmorUnseenMesh.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "tests/support/Files.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/TestPaths.h"

namespace fs = std::filesystem;

namespace velmor::test {
namespace {

using Manager = VelmorLineOfSightManager;

class RememberedEnemyLoadTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    const fs::path data = fs::path(VELMOR_FIXTURE_DIR).parent_path().parent_path() / "data";
    // The soldiers' models too: their eyes are bones of them.
    for (const char* tree : {"Missions", "Levels", "Meshes", "Actors"}) {
      fs::copy(data / tree, base_.Path() / tree, fs::copy_options::recursive);
    }
    // The mission without its opening cutscene, and the raider four tiles ahead of the sergeant,
    // in his sight, rather than across the yard.
    Replace("Missions/Demo/Mission.xml", "OnStartCutscene=\"Missions/Demo/Intro.lua\"",
            "OnStartCutscene=\"\"");
    Replace("Levels/Demo/Level.xml",
            R"(XPosition="10.5000000" YPosition="0.00000000" ZPosition="10.5000000")",
            R"(XPosition="1.50000000" YPosition="0.00000000" ZPosition="5.50000000")");
  }

  void Replace(const std::string& file, const std::string& from, const std::string& to) {
    const std::string path = base_.File(file);
    std::string text = ReadFile(path);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << file << ": " << from;
    text.replace(at, from.size(), to);
    WriteFile(path, text);
  }

  static bool Settle(VelmorGame& game) {
    for (int i = 0;
         i < 3000 && (VelmorGame::IsWaiting() == 1 || VelmorActorActionQueue::IsProcessing() == 1);
         ++i) {
      game.Update();
    }
    return VelmorGame::IsWaiting() == 0 && VelmorActorActionQueue::IsProcessing() == 0;
  }

  static std::shared_ptr<VelmorActor> Actor(const std::string& name) {
    return VelmorGame::CurrentLevel->GetActor(name);
  }
};

TEST_F(RememberedEnemyLoadTest, AfterALoadTheSergeantAttacksTheMarkerOfARememberedRaider) {
  VelmorGame& game = Start();
  DrainWindowMessages();
  VelmorGame::LoadMission("Missions/Demo/Mission.xml");
  game.Render();
  game.Update();
  ASSERT_TRUE(VelmorGame::CurrentLevel);
  ASSERT_TRUE(Settle(game));
  auto soldier = Actor("Soldier");
  auto raider = Actor("Raider");
  ASSERT_TRUE(soldier && raider && soldier->Weapon);
  ASSERT_EQ(VelmorGame::CurrentPlayer->Team, soldier->Team);
  VelmorGame::CurrentPlayer->Controller->BindActor(soldier);
  ASSERT_EQ(soldier->VisibleActors.count("Raider"), 1u) << "the raider is not in sight";
  const auto lastSeen = raider->PathNode;
  ASSERT_TRUE(lastSeen);

  // He turns his back on the raider: the squad remembers him where he stood.
  soldier->TurnTo(VelmorBaseObject::STANDARDDIRECTION_DOWN);
  ASSERT_TRUE(Settle(game));
  ASSERT_EQ(soldier->VisibleActors.count("Raider"), 0u);
  ASSERT_EQ(soldier->UnseenVisibleActors.count("Raider"), 1u) << "the raider is forgotten";
  ASSERT_EQ(raider->UnseenVisible, 1);
  ASSERT_EQ(raider->UnseenPathNode, lastSeen);
  const int points = soldier->ActionPoints;

  ASSERT_EQ(VelmorGame::Save(3, ""), 0);
  VelmorGame::Load(3, "");
  game.Render();
  game.Update();
  ASSERT_TRUE(Settle(game));

  auto sergeant = Actor("Soldier");
  auto remembered = Actor("Raider");
  ASSERT_TRUE(sergeant && remembered && sergeant->Weapon);
  ASSERT_EQ(VelmorGame::SelectedActor(), sergeant);
  EXPECT_EQ(sergeant->ActionPoints, points);
  // Still remembered, on a tile of the loaded grid.
  EXPECT_EQ(sergeant->UnseenVisibleActors.count("Raider"), 1u);
  ASSERT_TRUE(remembered->UnseenPathNode);
  EXPECT_EQ(remembered->UnseenPathNode,
            VelmorGame::CurrentLevel->PathSystem->GetNode(lastSeen->MapX, lastSeen->MapZ));
  ASSERT_TRUE(remembered->UnseenMesh);

  // The attack mode makes his marker clickable; a click on it attacks.
  VelmorGame::SetAttackActionMode(VelmorActor::ATTACKMODE_SNAPSHOT, 0, 0);
  const auto& marker = remembered->UnseenWeaponTargetMPController;
  ASSERT_TRUE(marker);
  ASSERT_EQ(marker->Enabled, 1);
  ASSERT_TRUE(marker->OnMouseClickCallback);
  const int ammo = sergeant->Weapon->CurrentAmmo;
  marker->OnMouseClickCallback(0, 0, VelmorMousePickController::Result{}, marker->CustomObject);
  ASSERT_TRUE(Settle(game));
  // He faced the tile the raider was last seen on, and fired a shot he paid for.
  EXPECT_EQ(sergeant->StandardDirection, VelmorBaseObject::STANDARDDIRECTION_UP);
  EXPECT_LT(sergeant->Weapon->CurrentAmmo, ammo);
  EXPECT_LT(sergeant->ActionPoints, points);
}

}  // namespace
}  // namespace velmor::test
