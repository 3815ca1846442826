#pragma once
// Soldiers and rifles made in code, for the scenes that tests and benchmarks build on a level
// without a soldier file: the plain soldier and the plain rifle they all start from, so that the
// test of a rule and the benchmark of its cost measure the same kind of scene. Each caller then
// sets what its scene needs beyond that (skills, hit points, tile, ammunition, trails).

#include <memory>
#include <string>

#include "game/actors/VelmorActor.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"

namespace velmor::test {

// An enabled soldier of `team` at (x, z) on the level's floor, listed among the level's objects
// under its name: a box 0.6 wide and deep and `height` tall, standing on its position.
inline std::shared_ptr<VelmorActor> AddSoldier(VelmorLevel& level, const std::string& name,
                                               int team, float x, float z, float height = 1.8f) {
  auto a = std::make_shared<VelmorActor>();
  a->Name = name;
  a->Team = team;
  a->Enabled = 1;
  a->XPos = x;
  a->ZPos = z;
  a->StaticBoxMin = {-0.3f, 0.0f, -0.3f};
  a->StaticBoxMax = {0.3f, height, 0.3f};
  level.ObjectList[name] = a;
  return a;
}

// Where a weapon's near, middle and far bands end, and how far it reaches at all.
struct RangeBands {
  float Near;
  float Middle;
  float Far;
  float Range;
};

// A rifle (a firearm) over the given bands, with a near, middle and far accuracy of 0.75, 0.5 and
// 0.25: exact binary fractions, so that chances worked by hand carry no rounding.
inline std::shared_ptr<VelmorWeapon> MakeBandedRifle(const std::string& name,
                                                     const RangeBands& bands) {
  auto w = std::make_shared<VelmorWeapon>();
  w->Name = name;
  w->WeaponType = VelmorWeapon::WEAPONTYPE_FIREARM;
  w->FirearmType = VelmorWeapon::FIREARMTYPE_RIFLE;
  w->NearRange = bands.Near;
  w->MiddleRange = bands.Middle;
  w->FarRange = bands.Far;
  w->Range = bands.Range;
  w->NearAccuracy = 0.75f;
  w->MiddleAccuracy = 0.5f;
  w->FarAccuracy = 0.25f;
  return w;
}

}  // namespace velmor::test
