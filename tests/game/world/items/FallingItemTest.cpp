// Items that leave a soldier for the floor, in the demo level with its physics stepped as the game
// steps it: each falls, comes to rest on the floor of the tile it was let go over, stops
// simulating, lies in that tile's ground cells and lets the turn end.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/physics/VelmorRigidBody.h"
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

}  // namespace
}  // namespace velmor::test
