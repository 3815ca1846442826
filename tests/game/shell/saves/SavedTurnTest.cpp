// The demo mission saved in the middle of the squad's turn and loaded back: where the soldiers
// stand, their points, stun and items, who saw and remembers whom, the briefing and the settled
// game; sight worked out for every team when the mission starts, and again for a saved game that
// brought none.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInventory.h"
#include "game/interface/screens/VelmorMissionBriefing.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/app/VelmorTurnServices.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/VelmorPlayerController.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/tactics/sight/VelmorLOSActorEntry.h"
#include "game/tactics/sight/VelmorLineOfSightManager.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/TestPaths.h"

namespace fs = std::filesystem;

namespace velmor::test {
namespace {

namespace turns = velmor::turnservices;
using Manager = VelmorLineOfSightManager;

constexpr const char* kDemoMission = "Missions/Demo/Mission.xml";

// What each team's table says of each soldier: seen by, remembered by, and where last seen.
using Sight = std::map<std::pair<int, std::string>, std::tuple<int, int, float, float>>;

class SavedTurnTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    const fs::path data = fs::path(VELMOR_FIXTURE_DIR).parent_path().parent_path() / "data";
    for (const char* tree : {"Missions", "Levels", "Meshes"}) {
      fs::copy(data / tree, base_.Path() / tree, fs::copy_options::recursive);
    }
  }

  VelmorGame& LoadDemo() {
    VelmorGame& game = Start();
    DrainWindowMessages();
    VelmorGame::LoadMission(kDemoMission);
    game.Render();
    game.Update();
    EXPECT_TRUE(VelmorGame::CurrentLevel);
    return game;
  }

  static bool Settle(VelmorGame& game) {
    for (int i = 0; i < 400 && VelmorGame::IsWaiting() == 1; ++i) game.Update();
    return VelmorGame::IsWaiting() == 0;
  }

  // Settled, and the intro the mission starts with played to its end.
  static bool SettleAfterIntro(VelmorGame& game) {
    if (!Settle(game)) return false;
    for (int i = 0; i < 3000 && VelmorActorActionQueue::IsProcessing() == 1; ++i) game.Update();
    return VelmorActorActionQueue::IsProcessing() == 0 && Settle(game);
  }

  static std::shared_ptr<VelmorActor> Actor(const std::string& name) {
    return VelmorGame::CurrentLevel->GetActor(name);
  }

  static Sight TeamSight() {
    Sight sight;
    for (int team = 0; team < Manager::GetNumberOfTeams(); ++team) {
      const Manager::TeamTable* table = Manager::GetTeamTable(team);
      if (!table) continue;
      for (const auto& [name, entry] : *table) {
        sight[{team, name}] = {entry->NumberOfActors, entry->NumberOfUnseenActors,
                               entry->UnseenPos.x, entry->UnseenPos.z};
      }
    }
    return sight;
  }

  static void LoadSlot(VelmorGame& game, int slot) {
    VelmorGame::Load(slot, "");
    game.Render();
    game.Update();
    ASSERT_TRUE(VelmorGame::CurrentLevel);
  }
};

TEST_F(SavedTurnTest, EveryTeamsSightIsWorkedOutWhenTheMissionStarts) {
  VelmorGame& game = LoadDemo();
  // Loaded, not yet started: nobody has looked around.
  EXPECT_FALSE(Manager::GetTeamTable(1));
  ASSERT_TRUE(Settle(game));
  ASSERT_EQ(VelmorGame::CurrentMission->Started, 1);
  auto soldier = Actor("Soldier");
  auto raider = Actor("Raider");
  ASSERT_TRUE(soldier && raider);
  for (int team = 0; team < 3; ++team) {
    SCOPED_TRACE(team);
    EXPECT_TRUE(Manager::GetTeamTable(team));
  }
  // Each side's table agrees with what its soldier sees by the sight test itself.
  const int soldierSees = Manager::ActorCanSeeActor(*raider, *soldier) == 1 &&
                          Manager::ActorIsInActorsConeOfView(*raider, *soldier) == 1;
  auto entry = Manager::GetEntry(1, *raider);
  EXPECT_EQ(entry ? entry->NumberOfActors : 0, soldierSees);
  EXPECT_EQ(static_cast<int>(soldier->VisibleActors.count("Raider")), soldierSees);
  EXPECT_EQ(Manager::CheckTeamVisibilityVersusUnitVisibility(), 1);
}

TEST_F(SavedTurnTest, ASaveInTheMiddleOfATurnComesBackAsItWas) {
  VelmorGame& game = LoadDemo();
  ASSERT_TRUE(SettleAfterIntro(game));
  auto soldier = Actor("Soldier");
  auto raider = Actor("Raider");
  ASSERT_TRUE(soldier && raider);
  ASSERT_EQ(VelmorGame::CurrentPlayer->Team, 1);
  VelmorGame::CurrentPlayer->Controller->BindActor(soldier);

  // Half-way through the squad's turn: points spent, a knife picked up, the raider stunned by a
  // blast, and the squad remembering the raider where it last saw it.
  soldier->SubtractActionPoints(23);
  auto knife = std::make_shared<VelmorWeapon>();
  knife->setName("Knife");
  VelmorGame::CurrentLevel->AddObject(knife);
  knife->TakeFromEntity(soldier, 2, 3, 1);
  ASSERT_TRUE(soldier->Inventory);
  raider->Stun(0.0f, 4.0f, 0.5f);
  ASSERT_EQ(raider->StunTurns, 2);
  auto remembered = Manager::GetEntry(1, *raider);
  if (!remembered) {
    remembered = VelmorLOSActorEntry::New();
    remembered->Actor = raider;
    (*Manager::GetTeamTable(1))["Raider"] = remembered;
  }
  remembered->NumberOfUnseenActors = 1;
  remembered->UnseenPos = {3.5f, 0.0f, 4.5f};
  // The raider's own record of the tile he was last seen on, as the sight tables keep it.
  const auto lastSeen = VelmorGame::CurrentLevel->PathSystem->GetNode(2, 3);
  ASSERT_TRUE(lastSeen);
  raider->UnseenPathNode = lastSeen;
  raider->UnseenPathNodeMapX = 2;
  raider->UnseenPathNodeMapZ = 3;
  VelmorMissionBriefing::SetMissionText("Hold the yard until the raider is gone.");
  float x = 0.0f, y = 0.0f, z = 0.0f;
  soldier->GetGlobalPosition(x, y, z);
  const Sight sight = TeamSight();
  const int turn = VelmorGame::TurnNumber;

  ASSERT_EQ(VelmorGame::Save(2, ""), 0);
  // Play on, so that the load has everything to undo.
  soldier->SetPosition(x + 3.0f, y, z + 3.0f);
  soldier->ActionPoints = 60;
  raider->UnStun();
  soldier->Inventory->SetEntity(2, 3, nullptr);
  Manager::FinalizeTeamVisibility(3);
  VelmorMissionBriefing::SetMissionText("");
  VelmorGame::EndTurn();

  LoadSlot(game, 2);
  auto loaded = Actor("Soldier");
  ASSERT_TRUE(loaded);
  float lx = 0.0f, ly = 0.0f, lz = 0.0f;
  loaded->GetGlobalPosition(lx, ly, lz);
  EXPECT_FLOAT_EQ(lx, x);
  EXPECT_FLOAT_EQ(lz, z);
  EXPECT_EQ(loaded->ActionPoints, 37);
  auto stunned = Actor("Raider");
  ASSERT_TRUE(stunned);
  EXPECT_EQ(stunned->Stunned, 1);
  EXPECT_EQ(stunned->StunTurns, 2);
  EXPECT_TRUE(stunned->StunIndicator);
  // The tile he was last seen on is a tile of the loaded grid again, for the AI and the attacks
  // that look him up there.
  EXPECT_EQ(stunned->UnseenPathNode, VelmorGame::CurrentLevel->PathSystem->GetNode(2, 3));
  EXPECT_TRUE(stunned->UnseenPathNode);
  ASSERT_TRUE(loaded->Inventory);
  ASSERT_TRUE(loaded->Inventory->GetEntity(2, 3));
  EXPECT_EQ(loaded->Inventory->GetEntity(2, 3)->getName(), knife->getName());
  EXPECT_EQ(TeamSight(), sight);
  EXPECT_EQ(VelmorMissionBriefing::GetMissionText(), "Hold the yard until the raider is gone.");
  // The squad's turn goes on, settled: nothing queued, nothing busy, the soldier still selected.
  EXPECT_EQ(VelmorGame::TurnNumber, turn);
  EXPECT_EQ(VelmorGame::CurrentPlayer->Team, 1);
  EXPECT_EQ(VelmorGame::SelectedActor(), loaded);
  EXPECT_EQ(VelmorGame::IsBusy(), 0);
  EXPECT_EQ(VelmorGame::IsWaiting(), 0);
  EXPECT_EQ(VelmorActorActionQueue::Count(), 0);
  EXPECT_EQ(VelmorActorActionQueue::IsProcessing(), 0);
  // The next turn starts from the loaded state: the stun wears down at the raiders' turn end, the
  // squad's points come back at its next turn.
  VelmorGame::EndTurn();
  EXPECT_EQ(stunned->StunTurns, 2);
  VelmorGame::EndTurn();
  EXPECT_EQ(stunned->StunTurns, 1);
  VelmorGame::EndTurn();
  EXPECT_EQ(loaded->ActionPoints, 60);
}

// A load while the intro still plays drops the cutscene and its queued order: nothing of them plays
// on in the loaded game.
TEST_F(SavedTurnTest, ALoadDuringACutsceneDropsItUnfinished) {
  VelmorGame& game = LoadDemo();
  ASSERT_TRUE(Settle(game));
  ASSERT_EQ(VelmorActorActionQueue::IsProcessing(), 1);
  ASSERT_EQ(VelmorGame::Save(1, ""), 0);
  LoadSlot(game, 1);
  EXPECT_EQ(VelmorActorActionQueue::IsProcessing(), 0);
  EXPECT_EQ(VelmorActorActionQueue::Count(), 0);
  EXPECT_TRUE(VelmorCutscene::QueuedEvents().empty());
  EXPECT_TRUE(VelmorCutscene::ActiveEvents().empty());
  auto soldier = Actor("Soldier");
  float x = 0.0f, y = 0.0f, z = 0.0f;
  soldier->GetGlobalPosition(x, y, z);
  for (int i = 0; i < 120; ++i) game.Update();
  float later = 0.0f;
  soldier->GetGlobalPosition(later, y, z);
  EXPECT_FLOAT_EQ(later, x);
  EXPECT_EQ(VelmorGame::IsBusy(), 0);
}

// A game saved before sight was kept has an empty "LOS.xml", and an older one none at all: the
// teams' sight is worked out again from where the soldiers stand.
TEST_F(SavedTurnTest, ASavedGameWithoutSightHasItWorkedOutAgain) {
  VelmorGame& game = LoadDemo();
  ASSERT_TRUE(Settle(game));
  const Sight fresh = TeamSight();
  ASSERT_EQ(VelmorGame::Save(1, ""), 0);
  const std::string los = VelmorGame::DataFolder + "Saves/Save1/LOS.xml";
  for (bool remove : {false, true}) {
    SCOPED_TRACE(remove ? "no LOS.xml" : "empty LOS.xml");
    if (remove) {
      fs::remove(los);
    } else {
      WriteFile(los, "<?xml version=\"1.0\"?>\n<VelmorLOS/>\n");
    }
    Manager::FinalizeTeamVisibility(0);
    LoadSlot(game, 1);
    EXPECT_EQ(Manager::GetNumberOfTeams(), 3);
    EXPECT_EQ(TeamSight(), fresh);
    EXPECT_EQ(Manager::CheckTeamVisibilityVersusUnitVisibility(), 1);
  }
}

}  // namespace
}  // namespace velmor::test
