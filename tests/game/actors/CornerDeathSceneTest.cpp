// A raider killed by a grenade in a corner of Outpost's hut, the level read as the game reads it
// and stepped as the game steps it (physics, corpses, soldiers, entities, the turn-end question):
// he lies down, the knife and the grenade he carried rest on the floor by his body, the grenade
// does not go off there, and the turn is held only while he falls and his things drop.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/render/entities/Velmor3DActor.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorCorpse.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "platform/os/Clock.h"
#include "tests/support/DemoDataGraphicsTest.h"
#include "tests/support/ManualClock.h"

namespace velmor::test {
namespace {

constexpr float kStep = 1.0f / 30.0f;

class CornerDeathSceneTest : public DemoLevelGraphicsTest {
 protected:
  VelmorLevel& Outpost() {
    level_ = VelmorLevel::ImportFromFile("Levels/Outpost/Level.xml", "Levels/Outpost/Outpost.lua");
    EXPECT_TRUE(level_);
    VelmorGame::CurrentLevel = level_;
    level_->PreloadResources(0);
    level_->Instantiate(1);
    return *level_;
  }

  // The top of the body's drawn model above the floor; -1 without a corpse.
  static float BodyTop(const VelmorCorpse& corpse) {
    cTV_3DVECTOR lo{}, hi{};
    if (corpse.BaseActor) {
      corpse.BaseActor->GetBoundingBox(lo, hi, 0);
    } else if (corpse.BaseMesh) {
      corpse.BaseMesh->GetBoundingBox(lo, hi, 0);
    } else {
      return -1.0f;
    }
    return hi.y;
  }
};

struct Corner {
  int x, z;      // the hut's inner corner tile, in the level's tiles
  int facing;    // the raider's standard direction
  float bx, bz;  // where the grenade goes off, from the tile's centre
};

TEST_F(CornerDeathSceneTest, ARaiderKilledByAGrenadeInTheHutsCornerLiesWithHisThingsOnTheFloor) {
  // The hut's walls run round the tiles 5..11 x 13..18; its inner corners, each raider facing the
  // room or a wall, the blast on the room's side of him.
  const Corner corners[] = {{6, 14, 1, 0.8f, 0.6f},
                            {10, 14, 3, -0.8f, 0.6f},
                            {6, 17, 4, 0.8f, -0.6f},
                            {10, 17, 2, -0.8f, -0.6f}};
  for (const Corner& c : corners) {
    SCOPED_TRACE("corner " + std::to_string(c.x) + "," + std::to_string(c.z));
    ManualClock clock(100.0);
    VelmorLevel& level = Outpost();
    auto raider = level.GetActor("Vrell");
    auto grenade = std::dynamic_pointer_cast<VelmorWeapon>(level.GetEntity("VrellGrenade"));
    auto knife = level.GetEntity("VrellKnife");
    auto blast = std::dynamic_pointer_cast<VelmorWeapon>(level.GetEntity("MossGrenade"));
    ASSERT_TRUE(raider && grenade && knife && blast && level.PathSystem);
    ASSERT_EQ(grenade->ExplodeWhenFrozen, 1) << "the file marks it as a grenade";
    // The level's grid tile (x, z) is the compiled grid's (x - 1, z - 1).
    auto node = level.PathSystem->GetNode(c.x - 1, c.z - 1);
    ASSERT_TRUE(node);
    raider->StandardDirection = c.facing;
    raider->SetMapLocation(node);
    raider->HitPoints = 1;
    raider->BeginIdling(0, 0, 0);
    // The squad's grenade goes off beside him.
    blast->RemoveFromCurrentLocation();
    blast->SetPosition(node->X + c.bx, node->Y[0] + 0.1f, node->Z + c.bz);
    blast->Explode();

    std::map<std::string, int> held;  // steps each object held the turn, by name
    for (int step = 0; step < 240; ++step) {
      platform::os::Clock::Advance(kStep);
      engine_->UpdatePhysics(kStep);
      VelmorCorpse::UpdateAll(kStep);
      VelmorActor::UpdateAll(nullptr, kStep);
      VelmorEntity::UpdateAll(kStep);
      // The turn-end question, as the level asks it: the first object that says no holds it.
      for (const auto& [name, object] : level.ObjectList) {
        if (object && object->IsHappyToEndTurn(0) == 0) {
          ++held[name];
          break;
        }
      }
    }
    auto corpse = std::dynamic_pointer_cast<VelmorCorpse>(level.ObjectList["Vrell"]);
    ASSERT_TRUE(corpse) << "he died";
    const float top = BodyTop(*corpse);
    EXPECT_GE(top, 0.0f);
    EXPECT_LT(top, 0.8f) << "the body lies";
    // His grenade lies by him, not gone off, and lets the turn end.
    ASSERT_EQ(level.GetEntity("VrellGrenade"), grenade) << "his dropped grenade went off";
    EXPECT_EQ(grenade->Exploding, 0);
    EXPECT_EQ(grenade->IsHappyToEndTurn(1), 1);
    for (const auto& item : {std::static_pointer_cast<VelmorEntity>(grenade), knife}) {
      SCOPED_TRACE(item->getName());
      EXPECT_GT(item->YPos, node->Y[0] - 0.05f);
      EXPECT_LT(item->YPos, node->Y[0] + 0.3f) << "rests on the floor";
      EXPECT_NEAR(item->XPos, node->X, 1.0f);
      EXPECT_NEAR(item->ZPos, node->Z, 1.0f);
    }
    // The fall holds the turn for its second or so and his things while they drop and settle in
    // the corner: well short of the five seconds after which the game forces the turn's end (each
    // step held is a "says NO!" line in the game's log).
    EXPECT_LT(held["Vrell"], 45);
    EXPECT_LT(held["VrellGrenade"] + held["VrellKnife"], 45);
    EXPECT_EQ(level.IsHappyToEndTurn(1), 1);
    VelmorGame::CurrentLevel.reset();
    level_->Destroy();
    level_.reset();
  }
}

}  // namespace
}  // namespace velmor::test
