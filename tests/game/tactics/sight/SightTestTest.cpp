// The sight test between two soldiers: the view cone (ground distance, then bearing) and the rays
// from the viewer's eye to the target's body through a small box world.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "tests/game/tactics/sight/SightTestSupport.h"

namespace velmor::test {
namespace {

using Manager = VelmorLineOfSightManager;

class SightTest : public SightWorldTest {};

// A point at ground distance d and bearing offset (degrees from the facing of direction 4, +x)
// from a viewer at the origin; bearing offsets turn toward +z.
cTV_3DVECTOR Around(double d, double offset, float height = 0.0f) {
  const double a = offset * std::numbers::pi / 180.0;
  return {static_cast<float>(d * std::cos(a)), height, static_cast<float>(d * std::sin(a))};
}

TEST_F(SightTest, ConeTakesDistanceOnTheGroundThenTheBearing) {
  const cTV_3DVECTOR viewer{0.0f, 0.0f, 0.0f};
  struct Case {
    const char* what;
    cTV_3DVECTOR target;
    int radius, direction, expected;
  };
  const Case cases[] = {
      {"30 m ahead, 5 m higher", {30.0f, 5.0f, 0.0f}, 0, 4, 1},
      {"30.01 m ahead", {30.01f, 0.0f, 0.0f}, 0, 4, 0},
      {"just inside the edge", Around(10, 45.9), 0, 4, 1},
      {"just outside the edge", Around(10, 46.1), 0, 4, 0},
      {"a degree further out", Around(10, 47), 0, 4, 0},
      {"inside the other edge", Around(10, -45.9), 0, 4, 1},
      {"behind", Around(10, 180), 0, 4, 0},
      // Facing 337.5 (direction 5) across the seam: bearing 22.5 is 315 away.
      {"across the seam", {-10.0f, 0.0f, -0.0f}, 0, 5, 1},
      // No facing: angle 0.0, which bearings near -x reach.
      {"no facing, toward -x", Around(10, 170), 0, 0, 1},
      {"no facing, toward +x", Around(10, 0), 0, 0, 0},
      // A large body: its centre outside, a corner 2 tiles out inside the cone.
      {"large body, corner inside", Around(10, 55), 2, 4, 1},
      {"small body at the same place", Around(10, 55), 0, 4, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Manager::PointIsInCone(c.target, c.radius, viewer, c.direction), c.expected)
        << c.what;
  }
}

TEST_F(SightTest, ConeOfSoldiersWritesEachPairInReachToTheLog) {
  auto viewer = Soldier("Viewer", 2, 5, 1, 4);
  auto near = Soldier("Near", 10, 5, 2, 4);
  auto far = Soldier("Far", 35, 5, 2, 3);
  EXPECT_EQ(Manager::ActorIsInActorsConeOfView(*near, *viewer), 1);
  EXPECT_EQ(Manager::ActorIsInActorsConeOfView(*far, *viewer), 0) << "33 m away";
  EXPECT_EQ(Manager::ActorIsInActorsConeOfView(*viewer, *near), 0) << "facing away";
  near->StandardDirection = 3;
  EXPECT_EQ(Manager::ActorIsInActorsConeOfView(*viewer, *near), 1) << "facing the viewer";
  const auto lines = LogLines();
  const auto count = [&](const char* line) { return std::count(lines.begin(), lines.end(), line); };
  EXPECT_EQ(count("Actor A is at 10.5,0,5.5"), 1);
  EXPECT_EQ(count("Actor B is at 2.5,0,5.5"), 1);
  EXPECT_EQ(count("Actor A is at 2.5,0,5.5"), 2);
  EXPECT_EQ(count("Actor B is at 10.5,0,5.5"), 2);
  // The distance check comes first: the far pair writes nothing.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.starts_with("Actor "); }),
            6);
}

TEST_F(SightTest, AWallBlocksAndAGapInItDoesNot) {
  auto viewer = Soldier("Viewer", 2, 3, 1, 4);
  auto target = Soldier("Target", 10, 3, 2, 3);
  auto viewerAtGap = Soldier("ViewerAtGap", 2, 9, 1, 4);
  auto targetAtGap = Soldier("TargetAtGap", 10, 9, 2, 3);
  EXPECT_EQ(Manager::ActorCanSeeActor(*target, *viewer), 1) << "open ground";
  // A wall across both lines at x = 6, 3 high, with a two-unit gap from z = 9 to 11.
  Box(6.0f, 4.5f, 0.2f, 3.0f, 9.0f);
  Box(6.0f, 11.5f, 0.2f, 3.0f, 1.0f);
  EXPECT_EQ(Manager::ActorCanSeeActor(*target, *viewer), 0) << "wall";
  EXPECT_EQ(Manager::ActorCanSeeActor(*targetAtGap, *viewerAtGap), 1) << "gap";
  EXPECT_EQ(Manager::ActorCanSeeActor(*targetAtGap, *viewer), 0) << "across the wall";
}

TEST_F(SightTest, NoRayReachesASoldierBeyondTheWorld) {
  auto viewer = Soldier("Viewer", 2, 3, 1, 4);
  auto target = Soldier("Target", 10, 3, 2, 3);
  ASSERT_EQ(Manager::ActorCanSeeActor(*target, *viewer), 1);
  const float largest = std::numeric_limits<float>::max();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Where a level's "-1e39" or "inf" used to be read: the largest Float, or no number at all.
  for (const float far : {-largest, largest, nan, 3.0e6f}) {
    SCOPED_TRACE(far);
    target->XPos = far;
    EXPECT_EQ(Manager::ActorCanSeeActor(*target, *viewer), 0);
    EXPECT_EQ(Manager::RayIsClear({far, 1, 3}, {2, 1, 3}), 0);
    EXPECT_EQ(Manager::RayIsClear({2, 1, 3}, {2, far, 3}), 0);
  }
  target->XPos = 10.5f;
  EXPECT_EQ(Manager::ActorCanSeeActor(*target, *viewer), 1);
}

TEST_F(SightTest, LowCoverHidesACrouchedSoldierButNotAStandingOne) {
  auto viewer = Soldier("Viewer", 2, 5, 1, 4);
  auto target = Soldier("Target", 10, 5, 2, 3);
  // Cover 1.4 high just in front of the target, wide enough for every ray.
  Box(9.6f, 5.5f, 0.4f, 1.4f, 6.0f);
  EXPECT_EQ(Manager::ActorCanSeeActor(*target, *viewer), 1) << "standing";
  target->Stance = VelmorActor::STANCE_DUCKED;
  EXPECT_EQ(Manager::ActorCanSeeActor(*target, *viewer), 0) << "crouched";
  // A crouched viewer behind the same kind of cover sees nothing over it either.
  target->Stance = VelmorActor::STANCE_STANDING;
  viewer->Stance = VelmorActor::STANCE_PRONE;
  Box(3.2f, 5.5f, 0.2f, 1.0f, 6.0f);
  EXPECT_EQ(Manager::ActorCanSeeActor(*target, *viewer), 0) << "prone viewer";
}

TEST_F(SightTest, RaysStopAtTheFirstClearOne) {
  auto viewer = Soldier("Viewer", 2, 5, 1, 4);
  auto target = Soldier("Target", 10, 5, 2, 3);
  const long long before = Manager::RaysCast();
  EXPECT_EQ(Manager::ActorCanSeeActor(*target, *viewer), 1);
  EXPECT_EQ(Manager::RaysCast() - before, 1);
  Box(6.0f, 6.0f, 0.2f, 3.0f, 12.0f);
  EXPECT_EQ(Manager::ActorCanSeeActor(*target, *viewer), 0);
  EXPECT_EQ(Manager::RaysCast() - before, 1 + 9);
}

TEST_F(SightTest, EyesSitAtTheStanceHeightOverTheTileTowardTheFacing) {
  auto soldier = Soldier("Soldier", 4, 4, 1, 4);
  soldier->PathNode->Y[4] = 0.5f;
  const cTV_3DVECTOR standing = soldier->GetCurrentEyePosition();
  EXPECT_FLOAT_EQ(standing.x, 4.5f);
  EXPECT_FLOAT_EQ(standing.z, 4.5f);
  const cTV_3DVECTOR prone =
      soldier->GetProspectiveEyePosition(soldier->PathNode.get(), VelmorActor::STANCE_PRONE, 3);
  EXPECT_GT(standing.y, prone.y + 1.0f);
  EXPECT_LT(prone.y, 0.5f) << "toward -x the tile is at 0";
}

}  // namespace
}  // namespace velmor::test
