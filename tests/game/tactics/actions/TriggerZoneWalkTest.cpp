// Trigger zones met by walking soldiers: a planned walk stops on the first tile inside an active
// zone with a trigger update queued, and playing it fires the zone (its use function in the
// level's script machine, its cutscene handed to the queue, the zone gone unless it stays). Which
// soldiers fire zones, which zones fire and where their edges are.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/script/VelmorScriptManager.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/objects/VelmorTriggerZone.h"
#include "tests/game/tactics/actions/ActionTestSupport.h"

namespace velmor::test {
namespace {

using Queue = VelmorActorActionQueue;

class TriggerZoneWalkTest : public ActionWorld {
 protected:
  void SetUp() override {
    ActionWorld::SetUp();
    vm_ = VelmorScriptManager::CreateVM();
    ASSERT_EQ(
        vm_->RunLuaScriptFromString("fired = ''\n"
                                    "function Yard_Gate_OnUse() fired = fired .. 'Gate ' end\n"
                                    "function Yard_Shed_OnUse() fired = fired .. 'Shed ' end\n"),
        "");
    VelmorGame::CurrentLevel->VM = vm_;
  }
  void TearDown() override {
    if (VelmorGame::CurrentLevel) VelmorGame::CurrentLevel->VM.reset();
    vm_->Destroy();
    ActionWorld::TearDown();
  }

  // An enabled zone centred on (x, z) of the given ground size, in the current level.
  std::shared_ptr<VelmorTriggerZone> Zone(const std::string& name, float x, float z, float sizeX,
                                          float sizeZ) {
    auto zone = std::make_shared<VelmorTriggerZone>();
    zone->setName(name);
    zone->SetPosition(x, 0.0f, z);
    zone->SetScale(sizeX, 2.0f, sizeZ);
    zone->Enabled = 1;
    zone->SetOnUseEvent("Yard_" + name + "_OnUse");
    VelmorGame::CurrentLevel->AddObject(zone);
    return zone;
  }
  // The use functions run so far, in order, as the script recorded them.
  ::testing::AssertionResult Fired(const std::string& expected) {
    const std::string error =
        vm_->RunLuaScriptFromString("assert(fired == '" + expected + "', 'fired: ' .. fired)");
    if (error.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << error;
  }
  static bool InLevel(const std::string& name) {
    return VelmorGame::CurrentLevel->ObjectList.count(name) == 1;
  }

  std::shared_ptr<VelmorVirtualMachine> vm_;
};

TEST_F(TriggerZoneWalkTest, WalkStopsOnTheFirstTileInsideAndFiresTheZoneWhenItGetsThere) {
  Use({"......"});
  auto mover = Soldier(0, 0, 4);
  mover->CalculatePossiblePaths(0);
  // Tile 3 only (tile x is centred on x + 0.5).
  auto gate = Zone("Gate", 3.5f, 0.5f, 0.8f, 0.8f);
  gate->Cutscene = 1;
  gate->OnUseCutsceneName = "Cutscenes/Gate.lua";

  int finished = -1;
  const auto end = VelmorWalkPlanner::BreakWalkIntoActions(
      mover, PathThrough({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}), finished,
      mover->GetCurrentState());
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(end.PathNode, grid().GetNode(3, 0));
  EXPECT_EQ(Queued(), (std::vector<std::string>{
                          "VelmorActorMoveActionEvent Steps:3 From:0,0 To:3,0",
                          "VelmorActorTriggersUpdateActionEvent",
                      }));
  EXPECT_TRUE(Fired("")) << "planning fires nothing";

  Queue::Begin(mover, 0);
  PlayOut({mover});
  EXPECT_EQ(mover->PathNode, grid().GetNode(3, 0));
  EXPECT_TRUE(Fired("Gate "));
  EXPECT_EQ(gate->Triggered, 1);
  EXPECT_FALSE(InLevel("Gate")) << "a zone that neither repeats nor stays is destroyed";
  EXPECT_EQ(VelmorTriggerZone::LastTriggeredActor().lock(), mover);
  // The zone's cutscene waits for the queue, which hands it on when it ends.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "SetPendingCutscene(Cutscenes/Gate.lua)"),
            calls.end());

  // With the zone gone the rest of the way is walked whole.
  Queue::Reset();
  Queue::Hooks().CancelBusy = [] { return 0; };
  VelmorWalkPlanner::BreakWalkIntoActions(mover, PathThrough({{3, 0}, {4, 0}, {5, 0}}), finished,
                                          mover->GetCurrentState());
  EXPECT_EQ(finished, 1);
}

TEST_F(TriggerZoneWalkTest, WhoFiresWhichZonesAndHowOften) {
  Use({"......", "......"});
  auto stays = Zone("Gate", 2.5f, 0.5f, 0.8f, 0.8f);
  stays->DoNotDestroy = 1;
  auto repeats = Zone("Shed", 4.5f, 0.5f, 0.8f, 0.8f);
  repeats->RepeatTrigger = 1;

  // A soldier of the other side is inside by position but fires nothing, and walks through.
  auto raider = Soldier(2, 0, 4, 2);
  EXPECT_EQ(stays->ActorIsIn(*raider), 1);
  EXPECT_EQ(VelmorTriggerZone::ProcessActorZones(raider), 0);
  EXPECT_EQ(VelmorTriggerZone::ActorInAnyActiveZones(*raider), 0);
  EXPECT_TRUE(Fired(""));

  auto mover = Soldier(2, 0, 4);
  // Fires once and stays in the level, no longer active.
  EXPECT_EQ(VelmorTriggerZone::ProcessActorZones(mover), 1);
  EXPECT_EQ(VelmorTriggerZone::ProcessActorZones(mover), 0);
  EXPECT_TRUE(InLevel("Gate"));
  EXPECT_EQ(stays->IsActive(), 0);
  // A repeating zone fires on each call while the soldier stands in it, and stays.
  mover->SetPosition(4.5f, 0.0f, 0.5f);
  EXPECT_EQ(VelmorTriggerZone::ProcessActorZones(mover), 1);
  EXPECT_EQ(VelmorTriggerZone::ProcessActorZones(mover), 1);
  EXPECT_TRUE(InLevel("Shed"));
  EXPECT_TRUE(Fired("Gate Shed Shed "));
  // A disabled zone never fires.
  repeats->Disable();
  EXPECT_EQ(VelmorTriggerZone::ProcessActorZones(mover), 0);
  EXPECT_EQ(VelmorTriggerZone::ActorInAnyActiveZones(*mover), 0);
  EXPECT_EQ(repeats->ActorIsIn(*mover), 1);
}

TEST_F(TriggerZoneWalkTest, OfTwoOverlappingZonesOnlyTheFirstInTheLevelsOrderFires) {
  Use({"......"});
  Zone("Gate", 1.5f, 0.5f, 2.0f, 1.0f);
  Zone("Shed", 1.5f, 0.5f, 1.0f, 1.0f);
  auto mover = Soldier(1, 0, 4);
  EXPECT_EQ(VelmorTriggerZone::ProcessActorZones(mover), 1);
  EXPECT_TRUE(Fired("Gate "));
  EXPECT_EQ(VelmorTriggerZone::ProcessActorZones(mover), 1);
  EXPECT_TRUE(Fired("Gate Shed "));
}

TEST_F(TriggerZoneWalkTest, ASoldierFiresTheZonesOfItsOwnLevelInThatLevelsMachine) {
  Use({"......"});
  // The played level's zone covers tile 4; the soldier belongs to another level, whose own zone
  // covers tile 2, where it stands.
  Zone("Shed", 4.5f, 0.5f, 0.8f, 0.8f);
  auto mover = Soldier(2, 0, 4);
  auto other = std::make_shared<VelmorLevel>();
  auto otherVm = VelmorScriptManager::CreateVM();
  ASSERT_EQ(otherVm->RunLuaScriptFromString(
                "fired = ''\nfunction Yard_Gate_OnUse() fired = fired .. 'Gate ' end\n"),
            "");
  other->VM = otherVm;
  auto gate = std::make_shared<VelmorTriggerZone>();
  gate->setName("Gate");
  gate->SetPosition(2.5f, 0.0f, 0.5f);
  gate->SetScale(0.8f, 2.0f, 0.8f);
  gate->Enabled = 1;
  gate->SetOnUseEvent("Yard_Gate_OnUse");
  other->AddObject(gate);
  VelmorGame::CurrentLevel->ObjectList.erase(mover->getName());
  other->AddObject(mover);

  EXPECT_EQ(VelmorTriggerZone::ActorInAnyActiveZones(*mover), 1);
  EXPECT_EQ(VelmorTriggerZone::ProcessActorZones(mover), 1);
  EXPECT_EQ(gate->Triggered, 1);
  EXPECT_EQ(otherVm->RunLuaScriptFromString("assert(fired == 'Gate ', fired)"), "");
  EXPECT_TRUE(Fired("")) << "the played level's machine runs nothing of the other level";
  // Moved onto tile 4 of its own level, where only the played level has a zone: nothing fires.
  mover->SetPosition(4.5f, 0.0f, 0.5f);
  EXPECT_EQ(VelmorTriggerZone::ProcessActorZones(mover), 0);
  EXPECT_TRUE(Fired(""));
  other->ObjectList.clear();
  otherVm->Destroy();
}

TEST_F(TriggerZoneWalkTest, AZoneCoversItsRectangleEdgesIncludedWhateverItsHeightAndTurn) {
  Use({"."});
  // Centred on (10, 10), 4 wide in x and 2 in z: x 8 to 12, z 9 to 11.
  auto zone = Zone("Gate", 10.0f, 10.0f, 4.0f, 2.0f);
  zone->SetQuaternionRotations(0.0f, 0.38268343f, 0.0f, 0.9238795f);
  zone->YScale = 0.0f;
  auto mover = Soldier(0, 0, 4);
  struct Case {
    float x, z;
    int inside;
  };
  for (const Case& c : {Case{12.0f, 10.0f, 1}, Case{8.0f, 9.0f, 1}, Case{12.01f, 10.0f, 0},
                        Case{10.0f, 11.01f, 0}, Case{10.0f, 10.0f, 1}}) {
    mover->SetPosition(c.x, 0.0f, c.z);
    EXPECT_EQ(zone->ActorIsIn(*mover), c.inside) << c.x << ", " << c.z;
    EXPECT_EQ(VelmorTriggerZone::ActorWouldBeInAnyActiveZones(*mover, {}, {}, {c.x, 0.0f, c.z}),
              c.inside)
        << c.x << ", " << c.z;
  }
  // A box's rectangle reaches half its extent each side of where it would stand.
  EXPECT_EQ(VelmorTriggerZone::ActorWouldBeInAnyActiveZones(*mover, {-0.5f, 0.0f, -0.5f},
                                                            {0.5f, 2.0f, 0.5f}, {12.5f, 0, 10}),
            1);
  // A zone without width is a line only a touching soldier enters.
  zone->XScale = 0.0f;
  mover->SetPosition(10.0f, 0.0f, 10.0f);
  EXPECT_EQ(zone->ActorIsIn(*mover), 1);
  mover->SetPosition(10.01f, 0.0f, 10.0f);
  EXPECT_EQ(zone->ActorIsIn(*mover), 0);
  EXPECT_EQ(VelmorTriggerZone::RectanglesOverlap(0, 0, 1, 1, 1, 1, 2, 2), 1);
  EXPECT_EQ(VelmorTriggerZone::RectanglesOverlap(0, 0, 1, 1, 1.01f, 0, 2, 1), 0);
}

}  // namespace
}  // namespace velmor::test
