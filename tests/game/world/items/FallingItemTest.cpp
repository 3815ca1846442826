// Items that leave a soldier for the floor, in the demo level with its physics stepped as the game
// steps it: each falls, comes to rest on the floor of the tile it was let go over, stops
// simulating, lies in that tile's ground cells and lets the turn end.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/physics/VelmorPhysicsMaterial.h"
#include "engine/render/physics/VelmorRigidBody.h"
#include "foundation/xml/XmlDocument.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/items/VelmorInventoryEntity.h"
#include "game/world/level/VelmorLevel.h"
#include "tests/support/DemoDataGraphicsTest.h"

namespace velmor::test {
namespace {

using Item = VelmorInventoryEntity;
constexpr float kStep = 1.0f / 30.0f;

class FallingItemTest : public DemoLevelGraphicsTest {
 protected:
  VelmorLevel& Demo() { return LoadDemo(0); }

  // The soldier moved to the tile (column, row), as a walk leaves him.
  std::shared_ptr<VelmorPathNode> MoveTo(VelmorActor& soldier, int column, int row) {
    auto node = level_->PathSystem->GetNode(column, row);
    EXPECT_TRUE(node);
    if (!node) return nullptr;
    soldier.SetPosition(node->X, node->Y[0], node->Z);
    soldier.SetPathNode(node);
    return node;
  }
};

struct FallCase {
  const char* what;
  const char* item;
  const char* holder;
  // Lets the item go over the holder's tile.
  std::function<void(Item&, const std::shared_ptr<VelmorActor>&)> letGo;
};

TEST_F(FallingItemTest, AnItemLetGoRestsOnTheFloorOfItsTileInItsGroundCells) {
  const FallCase cases[] = {
      {"the raider's pistol, dropped as he dies", "Pistol", "Raider",
       [](Item& item, const std::shared_ptr<VelmorActor>& raider) {
         item.Unequip(raider, 1);
         item.DropInMidAir(raider);
       }},
      {"a clip put down from the soldier's pack", "RifleClip", "Soldier",
       [](Item& item, const std::shared_ptr<VelmorActor>& soldier) {
         item.RemoveFromCurrentLocation();
         item.Drop(soldier->PathNode, soldier, -1, -1);
       }},
      // A thin box (the clip is 0.13 high) thrown down hard crosses the floor between two steps.
      {"a clip hurled at the floor", "RifleClip", "Soldier",
       [](Item& item, const std::shared_ptr<VelmorActor>& soldier) {
         item.DropInMidAir(soldier);
         if (VelmorRigidBody* body = item.PhysicsControlMechanism->RigidBody.get()) {
           body->SetLinearVelocity(cTV_3DVECTOR{0.0f, -40.0f, 0.0f}, 1);
         }
       }},
  };
  for (const FallCase& c : cases) {
    SCOPED_TRACE(c.what);
    VelmorLevel& level = Demo();
    auto holder = level.GetActor(c.holder);
    auto item = std::dynamic_pointer_cast<Item>(level.GetEntity(c.item));
    ASSERT_TRUE(holder && item && level.PathSystem);
    // Far from where the level placed him and his kit.
    const auto tile = MoveTo(*holder, 6, 8);
    ASSERT_TRUE(tile);
    c.letGo(*item, holder);
    float lowest = item->YPos;
    int steps = 0;
    for (; steps < 300 && item->PhysicsPaused != 1; ++steps) {
      engine_->UpdatePhysics(kStep);
      VelmorEntity::UpdateAll(kStep);
      lowest = std::min(lowest, item->YPos);
    }
    EXPECT_EQ(item->PhysicsPaused, 1)
        << "still moving after " << steps << " steps, at y " << item->YPos;
    EXPECT_GT(lowest, tile->Y[0] - 0.3f) << "fell through the floor";
    EXPECT_NEAR(item->YPos, tile->Y[0], 0.3f);
    EXPECT_NEAR(item->XPos, tile->X, 0.6f);
    EXPECT_NEAR(item->ZPos, tile->Z, 0.6f);
    EXPECT_EQ(item->Location, Item::LOCATION_GROUNDSLOT);
    EXPECT_EQ(item->GetUseNode(0), tile);
    EXPECT_EQ(item->IsHappyToEndTurn(1), 1);
    VelmorGame::CurrentLevel.reset();
    level_->Destroy();
    level_.reset();
  }
}

// Items meet items as the physics material library says: under the shipped library Metal meets
// Metal, so a medkit dropped onto the clip lying on a tile rests on the clip; with that row of the
// library set not to collide (as a modder may set it), the medkit falls through the clip to the
// floor.
TEST_F(FallingItemTest, AMetalItemDroppedOntoAMetalItemRestsOnItAsTheMaterialLibrarySays) {
  // The game's start-up reads the library from its data folder.
  engine_->LoadPhysicsMaterialLibrary();
  auto metal = VelmorPhysicsMaterial::GetMaterialByName("Metal");
  ASSERT_TRUE(metal) << "the shipped material library has no Metal";
  const auto shipped = metal->GetInteraction("Metal");
  ASSERT_TRUE(shipped);
  ASSERT_EQ(shipped->CollisionsEnabled, 1) << "the shipped library's Metal/Metal row";
  const VelmorPhysicsMaterialInteraction shippedRow = *shipped;
  XmlDocument passes = XmlDocument::Parse(
      "<Interaction SecondMaterialName=\"Metal\" Softness=\"0.05\" StaticFriction=\"0.4\" "
      "KineticFriction=\"0.3\" Bounciness=\"0.3\" CollisionsEnabled=\"False\" "
      "CollisionEventsEnabled=\"False\" OneEventPerPair=\"False\" CollisionDisabled=\"True\" "
      "ContinuousCollision=\"False\"/>",
      "row");
  const auto passRow = VelmorPhysicsMaterialInteraction::CreateFromNode(passes.Root());
  ASSERT_TRUE(passRow);

  // The world box of an item's mesh, which its body's box is made from and which follows the body.
  const auto box = [](Item& item, cTV_3DVECTOR& min, cTV_3DVECTOR& max) {
    ASSERT_TRUE(item.BaseMesh);
    item.BaseMesh->GetBoundingBox(min, max, 0);
  };
  // Drops the item from the soldier's kit over his tile and plays five seconds; true when it has
  // come to rest.
  const auto dropAndSettle = [this](Item& item, const std::shared_ptr<VelmorActor>& soldier) {
    item.RemoveFromCurrentLocation();
    item.Drop(soldier->PathNode, soldier, -1, -1);
    // Five seconds of play (a carried item may already count as paused, so its flag cannot tell).
    for (int steps = 0; steps < 150; ++steps) {
      engine_->UpdatePhysics(kStep);
      VelmorEntity::UpdateAll(kStep);
    }
    VelmorRigidBody* body = item.PhysicsControlMechanism->RigidBody.get();
    return body && body->IsBodyFrozen() == 1;
  };

  for (const bool metalMeetsMetal : {true, false}) {
    SCOPED_TRACE(metalMeetsMetal ? "the shipped library" : "Metal/Metal set not to collide");
    VelmorLevel& level = Demo();
    auto soldier = level.GetActor("Soldier");
    auto clip = std::dynamic_pointer_cast<Item>(level.GetEntity("RifleClip"));
    auto medkit = std::dynamic_pointer_cast<Item>(level.GetEntity("Medkit"));
    ASSERT_TRUE(soldier && clip && medkit && level.PathSystem);
    const auto tile = MoveTo(*soldier, 6, 8);
    ASSERT_TRUE(tile);
    if (!metalMeetsMetal) metal->InstantiateInteraction(*passRow);
    EXPECT_TRUE(dropAndSettle(*clip, soldier)) << "the clip is still moving, at y " << clip->YPos;
    const bool kitAtRest = dropAndSettle(*medkit, soldier);
    metal->InstantiateInteraction(shippedRow);
    cTV_3DVECTOR clipMin, clipMax, kitMin, kitMax;
    box(*clip, clipMin, clipMax);
    box(*medkit, kitMin, kitMax);
    // One lies over the other.
    EXPECT_LT(std::max(clipMin.x, kitMin.x), std::min(clipMax.x, kitMax.x));
    EXPECT_LT(std::max(clipMin.z, kitMin.z), std::min(clipMax.z, kitMax.z));
    EXPECT_NEAR(clipMin.y, tile->Y[0], 0.05f) << "the clip does not lie on the floor";
    if (metalMeetsMetal) {
      EXPECT_TRUE(kitAtRest) << "the medkit is still moving, at y " << medkit->YPos;
      EXPECT_NEAR(kitMin.y, clipMax.y, 0.05f) << "the medkit does not rest on the clip";
    } else {
      EXPECT_LT(kitMin.y, clipMax.y - 0.1f) << "the medkit did not fall through the clip";
    }
    VelmorGame::CurrentLevel.reset();
    level_->Destroy();
    level_.reset();
  }
}

}  // namespace
}  // namespace velmor::test
