// Which way a soldier faces: placed by the level facing a direction, his model looks along that
// direction's tile step, and the queue's turns, stance changes and prone bodies keep to the same
// orientation for it. A prone body on a slope lies nose up facing uphill.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/tactics/grid/VelmorPathNode.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/objects/VelmorBaseObject.h"
#include "platform/gfx/math/GfxMath.h"
#include "tests/game/tactics/actions/ActionTestSupport.h"

namespace velmor::test {
namespace {

using Queue = VelmorActorActionQueue;
using State = VelmorProspectiveActorState;

// Where an unturned model looks: -z, "Down".
platform::gfx::Vec3 Forward(const cTV_3DQUATERNION& q) {
  return platform::gfx::Rotate({0.0f, 0.0f, -1.0f}, ToGfx(q));
}

// The model under q looks along direction d's tile step (on the ground plane).
void ExpectLooksAlong(const cTV_3DQUATERNION& q, int d) {
  const platform::gfx::Vec3 f = Forward(q);
  const float sx = static_cast<float>(kDirectionStepX[d]);
  const float sz = static_cast<float>(kDirectionStepZ[d]);
  const float length = std::sqrt(sx * sx + sz * sz);
  EXPECT_NEAR(f.x, sx / length, 1e-3f) << "direction " << d;
  EXPECT_NEAR(f.y, 0.0f, 1e-3f) << "direction " << d;
  EXPECT_NEAR(f.z, sz / length, 1e-3f) << "direction " << d;
}

// The same rotation (a quaternion and its negation turn alike).
void ExpectSameTurn(const cTV_3DQUATERNION& a, const cTV_3DQUATERNION& b, int d) {
  const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-4f) << "direction " << d;
}

class FacingTest : public ActionWorld {
 protected:
  // A soldier on the middle tile facing d, placed by the level as a loaded level places him.
  std::shared_ptr<VelmorActor> PlacedFacing(int d, int stance = State::STANCE_STANDING) {
    auto soldier = Soldier(2, 1, d);
    soldier->Stance = stance;
    VelmorGame::CurrentLevel->AssignActorsToPathNodes();
    return soldier;
  }
};

TEST_F(FacingTest, EachDirectionPlacedByTheLevelKeepsItsYawThroughQueuedTurnsAndStanceChanges) {
  Use({".....", ".....", "....."});
  grid().PrecalculateCrawlQuaternions();
  for (int d = 1; d <= 8; ++d) {
    auto soldier = PlacedFacing(d);
    const cTV_3DQUATERNION placed = soldier->Quaternion;
    ExpectLooksAlong(placed, d);

    // A turn queued to the direction he already faces.
    Queue::QueueTurn(soldier, d, d, 0, soldier->GetCurrentState());
    Queue::Begin(soldier, 0);
    PlayOut({soldier});
    ExpectSameTurn(soldier->Quaternion, placed, d);

    // Ducking keeps the facing.
    soldier->NewSetStance(State::STANCE_DUCKED, 0, 0);
    PlayOut({soldier});
    EXPECT_EQ(soldier->Stance, State::STANCE_DUCKED);
    ExpectSameTurn(soldier->Quaternion, placed, d);

    // Turned away to the opposite direction and back by the player's turn orders.
    const int opposite = d % 2 == 1 ? d + 1 : d - 1;
    soldier->TurnTo(opposite);
    PlayOut({soldier});
    EXPECT_EQ(soldier->StandardDirection, opposite);
    ExpectLooksAlong(soldier->Quaternion, opposite);
    soldier->TurnTo(d);
    PlayOut({soldier});
    EXPECT_EQ(soldier->StandardDirection, d);
    ExpectSameTurn(soldier->Quaternion, placed, d);

    // Lying down on flat ground (where the tiles around let him) faces the same way.
    soldier->NewSetStance(State::STANCE_PRONE, 0, 0);
    PlayOut({soldier});
    EXPECT_TRUE(soldier->Stance == State::STANCE_PRONE ||
                soldier->Stance == State::STANCE_UNABLETOLIEPRONE);
    ExpectSameTurn(soldier->Quaternion, placed, d);
  }
}

TEST_F(FacingTest, AProneSoldierPlacedOnASlopeLiesNoseUpFacingUphill) {
  // Tiles rising by one along +x ("Right").
  Use({"....", "....", "...."},
      {{0.0f, 1.0f, 2.0f, 3.0f}, {0.0f, 1.0f, 2.0f, 3.0f}, {0.0f, 1.0f, 2.0f, 3.0f}});
  grid().PrecalculateCrawlQuaternions();
  struct Case {
    int direction;
    float sign;  // of the forward vector's rise
  };
  for (const Case c : {Case{VelmorBaseObject::STANDARDDIRECTION_RIGHT, 1.0f},
                       Case{VelmorBaseObject::STANDARDDIRECTION_LEFT, -1.0f}}) {
    auto soldier = Soldier(1, 1, c.direction);
    soldier->Stance = State::STANCE_PRONE;
    VelmorGame::CurrentLevel->AssignActorsToPathNodes();
    const platform::gfx::Vec3 f = Forward(soldier->Quaternion);
    // Pitched by a good part of the slope between the tiles around him, nose up facing uphill and
    // down facing downhill, still heading along his direction.
    EXPECT_GT(c.sign * f.y, 0.3f) << c.direction;
    EXPECT_GT(f.x * static_cast<float>(kDirectionStepX[c.direction]), 0.7f) << c.direction;
    EXPECT_NEAR(f.z, 0.0f, 1e-3f) << c.direction;
    // Across the slope there is no roll: the body's side stays level.
    const platform::gfx::Vec3 side =
        platform::gfx::Rotate({1.0f, 0.0f, 0.0f}, ToGfx(soldier->Quaternion));
    EXPECT_NEAR(side.y, 0.0f, 1e-3f) << c.direction;
  }
}

}  // namespace
}  // namespace velmor::test
