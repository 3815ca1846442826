// The entity, invisible-actor and area libraries as the game finds its objects through them: by
// catalogue category and name from the main library, and an entity from the current mod's library
// while the mod is loaded; a weapon refreshed from its library entry keeps its rounds.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/actors/VelmorInvisibleActor.h"
#include "game/shell/content/VelmorAvailableMod.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/entities/VelmorEntityObjectLibrary.h"
#include "game/world/items/VelmorItemStatistics.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorArea.h"
#include "tests/support/ProgramFolderTestSupport.h"

namespace velmor::test {
namespace {

class ItemLibrariesTest : public ProgramFolderTest {};

TEST_F(ItemLibrariesTest, EntitiesAreasAndInvisibleActorsAreFoundThroughTheirLibraries) {
  Put("Entities/EntityLibrary.xml",
      "<EntityLibrary><VelmorEntity LibraryCategory=\"\\Weapons\\Rifles\\\" LibraryName=\"Rifle\" "
      "EntityName=\"Rifle\" EntityType=\"Weapon\" WeaponType=\"Firearm\" AimedAPCost=\"20\" "
      "MaximumAmmo=\"30\" CurrentAmmo=\"30\"/>"
      "<VelmorEntity LibraryCategory=\"\\Props\\\" LibraryName=\"Crate\" EntityName=\"Crate\" "
      "HasInventory=\"True\"/></EntityLibrary>");
  Put("Areas/AreaLibrary.xml",
      "<AreaLibrary><VelmorArea LibraryCategory=\"\\Floors\\\" LibraryName=\"Yard\" "
      "AreaName=\"Yard\"/></AreaLibrary>");
  Put("InvisibleActors/InvisibleActorLibrary.xml",
      "<InvisibleActorLibrary><VelmorInvisibleActor LibraryCategory=\"\\Voices\\\" "
      "LibraryName=\"Radio\" ActorName=\"Radio\" PortraitTextureFilename=\"Textures/Radio.png\"/>"
      "</InvisibleActorLibrary>");
  VelmorEntityObjectLibrary::Main().LoadLibrary();
  VelmorAreaObjectLibrary::Main().LoadLibrary();
  VelmorInvisibleActorObjectLibrary::Main().LoadLibrary();

  auto rifle = std::dynamic_pointer_cast<VelmorWeapon>(
      VelmorEntity::LoadFromLibrary("\\Weapons\\Rifles\\", "Rifle"));
  ASSERT_TRUE(rifle);
  EXPECT_EQ(rifle->AimedAPCost, 20);
  // A fresh copy every time.
  EXPECT_NE(VelmorEntity::LoadFromLibrary("Weapons\\Rifles", "Rifle"), rifle);
  auto crate = VelmorEntity::LoadFromLibrary("\\Props\\", "Crate");
  ASSERT_TRUE(crate);
  EXPECT_EQ(crate->HasInventory, 1);
  EXPECT_TRUE(VelmorArea::LoadFromLibrary("\\Floors\\", "Yard"));
  auto radio = VelmorInvisibleActor::LoadFromLibrary("\\Voices\\", "Radio");
  ASSERT_TRUE(radio);
  EXPECT_EQ(radio->PortraitTextureFilename, "Textures/Radio.png");
  EXPECT_FALSE(VelmorEntity::LoadFromLibrary("\\Props\\", "Missing"));

  // A placed rifle with edited values and a half-empty magazine takes the library's values but
  // keeps its rounds.
  VelmorWeapon placed;
  placed.AimedAPCost = 99;
  placed.CurrentAmmo = 12;
  VelmorWeaponStatistics::CheckWeaponAgainstLibrary(placed, "\\Weapons\\Rifles\\", "Rifle");
  EXPECT_EQ(placed.AimedAPCost, 20);
  EXPECT_EQ(placed.MaximumAmmo, 30);
  EXPECT_EQ(placed.CurrentAmmo, 12);
  // An entry that is gone leaves every value and says so.
  VelmorWeaponStatistics::CheckWeaponAgainstLibrary(placed, "\\Weapons\\", "Gone");
  EXPECT_EQ(placed.AimedAPCost, 20);
  EXPECT_NE(Errors().find("VelmorWeaponStatistics->CheckWeaponAgainstLibrary: *FAILED* "
                          "Category:\\Weapons\\ Name:Gone"),
            std::string::npos);
}

TEST_F(ItemLibrariesTest, AnEntityOnlyAModHasIsFoundWhileTheModIsLoaded) {
  Put("Mods/Acme/Pack/Module.xml",
      "<Module Title=\"Pack\" EntityLibrary=\"Mods/Acme/Pack/Things.xml\"/>");
  Put("Mods/Acme/Pack/Things.xml",
      "<EntityLibrary><VelmorEntity LibraryCategory=\"\\Items\\\" LibraryName=\"Medkit\" "
      "EntityName=\"Medkit\" EntityType=\"Inventory\" Description=\"Heals\"/></EntityLibrary>");
  VelmorAvailableMod::FindAll();
  auto mod = VelmorAvailableMod::GetByIndex(1);
  ASSERT_TRUE(mod);
  EXPECT_FALSE(VelmorEntity::LoadFromLibrary("\\Items\\", "Medkit"));
  mod->LoadLibs();
  auto medkit = VelmorEntity::LoadFromLibrary("\\Items\\", "Medkit");
  ASSERT_TRUE(medkit);
  EXPECT_EQ(medkit->EntityType, VelmorEntity::ENTITYTYPE_INVENTORYITEM);
  mod->UnloadLibs();
  EXPECT_FALSE(VelmorEntity::LoadFromLibrary("\\Items\\", "Medkit"));
}

}  // namespace
}  // namespace velmor::test
