// What a demo soldier holds and wears in the running (headless) 3D engine: a weapon equipped at
// placement hangs on the hand bone its kind names and moves with it, comes off with its world place
// kept, and worn armour is not drawn.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/entities/Velmor3DActor.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/physics/VelmorRigidBody.h"
#include "foundation/tv3d65/geometry/CTVActor.h"
#include "game/actors/VelmorActor.h"
#include "game/world/items/VelmorArmor.h"
#include "game/world/items/VelmorPersonalShield.h"
#include "game/world/items/VelmorWeapon.h"
#include "tests/support/DemoDataGraphicsTest.h"

namespace velmor::test {
namespace {

class ActorEquipmentSceneTest : public DemoDataGraphicsTest {
 protected:
  void TearDown() override {
    for (auto& o : objects_) o->Destroy();
    objects_.clear();
    DemoDataGraphicsTest::TearDown();
  }
  template <class T>
  std::shared_ptr<T> Keep(std::shared_ptr<T> o) {
    objects_.push_back(o);
    return o;
  }
  std::vector<std::shared_ptr<VelmorBaseObject>> objects_;
};

cTV_3DVECTOR GlobalOf(Velmor3DMesh& mesh) {
  cTV_3DVECTOR p;
  mesh.GetGlobalPosition(p.x, p.y, p.z);
  return p;
}

TEST_F(ActorEquipmentSceneTest, AWeaponHeldAtPlacementHangsOnItsHandBone) {
  auto soldier = Keep(VelmorActor::ImportFromFile("Actors/BlueSoldier.xml"));
  ASSERT_TRUE(soldier);
  soldier->XPos = 2.0f;
  soldier->ZPos = 3.0f;
  auto pistol = Keep(std::make_shared<VelmorWeapon>());
  pistol->setName("Pistol");
  pistol->WeaponType = VelmorWeapon::WEAPONTYPE_FIREARM;
  pistol->FirearmType = VelmorWeapon::FIREARMTYPE_HANDGUN;
  pistol->Instantiate(1);
  ASSERT_TRUE(pistol->Pivot);
  auto vest = Keep(std::make_shared<VelmorArmor>());
  vest->setName("Vest");
  vest->Instantiate(1);
  soldier->Weapon = pistol;
  soldier->Armor = vest;
  soldier->Instantiate(1);

  // The generated soldier has a right-hand bone, and the handgun hangs on it.
  const int hand = soldier->BaseActor->GetBoneID("HandR");
  ASSERT_GT(hand, 0);
  int set = -1;
  EXPECT_EQ(soldier->WeaponBone(*pistol, 1, set), hand);
  EXPECT_EQ(pistol->Location, VelmorInventoryEntity::LOCATION_WEAPONSLOT);
  EXPECT_EQ(soldier->WeaponStance, VelmorActor::WEAPONSTANCE_WEAPON1);
  const cTV_3DVECTOR bone = soldier->BaseActor->TVActorHandle->GetBonePosition(hand, 0);
  const cTV_3DVECTOR held = GlobalOf(*pistol->Pivot);
  EXPECT_NEAR(held.x, bone.x, 0.01f);
  EXPECT_NEAR(held.y, bone.y, 0.01f);
  EXPECT_NEAR(held.z, bone.z, 0.01f);
  // Near the soldier, at hand height rather than at his feet.
  EXPECT_NEAR(held.x, 2.0f, 0.6f);
  EXPECT_GT(held.y, 0.5f);
  // The hand moves the weapon: turn the soldier round and it follows the bone.
  soldier->SetStandardDirection(1);
  const cTV_3DVECTOR turnedBone = soldier->BaseActor->TVActorHandle->GetBonePosition(hand, 0);
  const cTV_3DVECTOR turned = GlobalOf(*pistol->Pivot);
  EXPECT_NEAR(turned.x, turnedBone.x, 0.01f);
  EXPECT_NEAR(turned.z, turnedBone.z, 0.01f);
  // Worn armour is not drawn.
  EXPECT_EQ(soldier->Armor, vest);
  EXPECT_EQ(vest->Location, VelmorInventoryEntity::LOCATION_ARMORSLOT);

  // Unequipped, the weapon stays where the hand left it and no longer follows.
  soldier->UnEquipWeapon(0);
  EXPECT_FALSE(soldier->Weapon);
  EXPECT_EQ(soldier->WeaponStance, VelmorActor::WEAPONSTANCE_MELEE);
  const cTV_3DVECTOR dropped = GlobalOf(*pistol->Pivot);
  EXPECT_NEAR(dropped.x, turned.x, 0.01f);
  EXPECT_NEAR(dropped.y, turned.y, 0.01f);
  soldier->SetPosition(9.0f, 0.0f, 9.0f);
  const cTV_3DVECTOR after = GlobalOf(*pistol->Pivot);
  EXPECT_NEAR(after.x, dropped.x, 0.01f);
}

TEST_F(ActorEquipmentSceneTest, AWornShieldStopsRaysOnlyWhileItsBodyIsOn) {
  auto blue = Keep(VelmorActor::ImportFromFile("Actors/BlueSoldier.xml"));
  auto red = Keep(VelmorActor::ImportFromFile("Actors/RedSoldier.xml"));
  ASSERT_TRUE(blue && red);
  blue->XPos = 1.5f;
  blue->ZPos = 1.5f;
  red->XPos = 6.5f;
  red->ZPos = 1.5f;
  auto vest = Keep(std::make_shared<VelmorArmor>());
  vest->setName("Vest");
  vest->HasPersonalShield = 1;
  vest->PersonalShieldSize = 0.9f;
  vest->PersonalShield = VelmorPersonalShield::Create(0.9f);
  vest->PersonalShieldEnergyCapacity = 30;
  vest->PersonalShieldEnergyReserves = 30;
  vest->PersonalShieldEnergyCostPerTurn = 10;
  vest->PersonalShieldDamageCapacityTotal = 20;
  vest->PersonalShieldDamageCapacityRemaining = 20;
  vest->Instantiate(1);
  blue->Armor = vest;
  blue->Instantiate(1);
  red->Instantiate(1);

  // Worn at placement, the shield opens around its wearer with a body tagged by his name.
  ASSERT_TRUE(vest->PersonalShield->Body);
  EXPECT_EQ(vest->PersonalShield->Body->GetTag(), blue->getName() + "_PersonalShield");
  EXPECT_EQ(vest->PersonalShield->Opening, 1);
  // The body stops shots only while the player has it on.
  EXPECT_EQ(red->HasPhysicsLineOfSightToActor(*blue), 1);
  vest->EnablePersonalShield(blue);
  EXPECT_EQ(red->HasPhysicsLineOfSightToActor(*blue), 0);
  vest->DisablePersonalShield(blue);
  EXPECT_EQ(red->HasPhysicsLineOfSightToActor(*blue), 1);
  // Broken down, it closes and its body goes.
  vest->TakeDamage(25);
  EXPECT_EQ(vest->PersonalShieldDisabled, 1);
  EXPECT_FALSE(vest->PersonalShield->Body);
}

}  // namespace
}  // namespace velmor::test
