// A saved game holding a weapon on the ground, a corpse, an invisible actor and a trigger zone,
// each with a value of its own in every field of its element: tests/fixtures/saves/Fields, the slot
// the game's own save wrote for the mission level tests/fixtures/saves/FieldsLevel.xml. Loading it
// gives every value back, and saving it again writes the same files.
//
// The slot is loaded and the mission started straight through their loaders, without a world step
// in between: the weapon is saved exploding and would go off on the first step.
//
// To write the slot again (after a deliberate change of the format), run the tests with
// VELMOR_WRITE_SAVED_FIELDS naming the folder to write it into.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "foundation/xml/XmlDocument.h"
#include "game/actors/VelmorCorpse.h"
#include "game/actors/VelmorInvisibleActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/objects/VelmorTriggerZone.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/TestPaths.h"

namespace fs = std::filesystem;

namespace velmor::test {
namespace {

class SavedFieldsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The weapon's muzzle flash is one of the demo's meshes.
    fs::copy(Data() / "Meshes", base_.Path() / "Meshes", fs::copy_options::recursive);
  }

  static fs::path Data() {
    return fs::path(VELMOR_FIXTURE_DIR).parent_path().parent_path() / "data";
  }
  static fs::path Fixture() { return fs::path(VELMOR_FIXTURE_DIR) / "saves" / "Fields"; }
  std::string Slot() const { return DataFolder() + "Saves/Save1/"; }

  // The saved slot, loaded as the game loads slot 1.
  void LoadFixture() {
    Start();
    DrainWindowMessages();
    fs::create_directories(Slot());
    fs::copy(Fixture(), Slot(), fs::copy_options::recursive);
    VelmorGame::ReallyLoad(1, "", 0);
    ASSERT_TRUE(VelmorGame::CurrentLevel);
  }

  template <class T>
  static std::shared_ptr<T> Object(const std::string& name) {
    return std::dynamic_pointer_cast<T>(VelmorGame::CurrentLevel->ObjectList[name]);
  }

  // Every file of the fixture is in the slot with the same bytes; the description's date and time
  // are those of the save. `withGame` false leaves the game's own state (Game.xml) out.
  void ExpectSlotIsTheFixture(bool withGame = true) const {
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(Fixture())) {
      if (!entry.is_regular_file()) continue;
      ++files;
      const fs::path relative = fs::relative(entry.path(), Fixture());
      const std::string saved = Slot() + relative.generic_string();
      ASSERT_TRUE(fs::is_regular_file(saved)) << relative;
      if (relative == "Game.xml" && !withGame) continue;
      if (relative == "Description.xml") {
        const XmlDocument wanted = XmlDocument::Parse(ReadFile(entry.path().string()), "Wanted");
        const XmlDocument got = XmlDocument::Parse(ReadFile(saved), "Got");
        EXPECT_EQ(xml::Attribute(got.Root(), "MissionName"),
                  xml::Attribute(wanted.Root(), "MissionName"));
        EXPECT_EQ(xml::Attribute(got.Root(), "Date").size(), 11u);
        continue;
      }
      EXPECT_EQ(ReadFile(saved), ReadFile(entry.path().string())) << relative;
    }
    EXPECT_GT(files, 5);
  }
};

TEST_F(SavedFieldsTest, EveryFieldComesBackFromTheSavedGame) {
  LoadFixture();

  const auto weapon = Object<VelmorWeapon>("Rifle");
  ASSERT_TRUE(weapon);
  const VelmorWeapon& w = *weapon;
  EXPECT_EQ(w.CatalogueCategory, "Fixture\\Weapons\\");
  EXPECT_EQ(w.CatalogueName, "Long Rifle");
  EXPECT_EQ(w.FirearmFireSoundFilename, "Sounds/Fire.wav");
  EXPECT_EQ(w.FirearmReloadSoundFilename, "Sounds/Reload.wav");
  EXPECT_EQ(w.ExplosionSoundFilename, "Sounds/Boom.wav");
  EXPECT_EQ(w.WeaponType, VelmorWeapon::WEAPONTYPE_PROJECTILE);
  EXPECT_EQ(w.FirearmType, VelmorWeapon::FIREARMTYPE_RIFLE);
  EXPECT_EQ(w.Exploding, 1);
  EXPECT_EQ(w.EvaluateAutoShotsOnce, 1);
  EXPECT_EQ(w.Stunned, 1);
  EXPECT_EQ(w.StunTurns, 3);
  EXPECT_EQ(w.AimedAPCost, 21);
  EXPECT_EQ(w.SnapAPCost, 11);
  EXPECT_EQ(w.AutoAPCost, 17);
  EXPECT_EQ(w.MeleeAPCost, 9);
  EXPECT_EQ(w.MinimumDamage, 12);
  EXPECT_EQ(w.MaximumDamage, 31);
  EXPECT_EQ(w.Electrical, 1);
  EXPECT_EQ(w.DamageType, VelmorWeapon::DAMAGETYPE_ENERGY);
  EXPECT_EQ(w.NearAccuracy, 0.95f);
  EXPECT_EQ(w.MiddleAccuracy, 0.7f);
  EXPECT_EQ(w.FarAccuracy, 0.35f);
  EXPECT_EQ(w.NearRange, 6.0f);
  EXPECT_EQ(w.MiddleRange, 14.0f);
  EXPECT_EQ(w.FarRange, 27.0f);
  EXPECT_EQ(w.Range, 40.0f);
  EXPECT_EQ(w.BulletSpeed, 0.75f);
  EXPECT_EQ(w.CannotMiss, 1);
  EXPECT_EQ(w.TargetsAllies, 1);
  EXPECT_EQ(w.CausesNoPain, 1);
  EXPECT_EQ(w.UsesAmmo, 1);
  EXPECT_EQ(w.CurrentAmmo, 17);
  EXPECT_EQ(w.MaximumAmmo, 30);
  EXPECT_EQ(w.ReloadAPCost, 14);
  EXPECT_EQ(w.AmmoClass, "Heavy");
  EXPECT_EQ(w.NoiseRadius, 12.5f);
  EXPECT_EQ(w.NoiseVolume, 0.8f);
  EXPECT_EQ(w.AutoFireModeEnabled, 1);
  EXPECT_EQ(w.bAutoFireAbility, 1);
  EXPECT_EQ(w.MuzzleOffsetX, 0.1f);
  EXPECT_EQ(w.MuzzleOffsetY, 0.2f);
  EXPECT_EQ(w.MuzzleOffsetZ, 0.3f);
  EXPECT_EQ(w.MountOffsetX, -0.1f);
  EXPECT_EQ(w.MountOffsetY, -0.2f);
  EXPECT_EQ(w.MountOffsetZ, -0.3f);
  EXPECT_EQ(w.EjectOffsetX, 0.4f);
  EXPECT_EQ(w.EjectOffsetY, 0.5f);
  EXPECT_EQ(w.EjectOffsetZ, 0.6f);
  EXPECT_EQ(w.HasMuzzleFlash, 1);
  EXPECT_EQ(w.BulletTrailLength, 2.5f);
  EXPECT_EQ(w.HasBulletTrail, 1);
  EXPECT_EQ(w.MuzzleFlashScaleX, 1.5f);
  EXPECT_EQ(w.MuzzleFlashScaleY, 1.75f);
  EXPECT_EQ(w.MuzzleFlashScaleZ, 2.0f);
  EXPECT_EQ(w.MuzzleGroup0BrushCategory, "Flashes");
  EXPECT_EQ(w.MuzzleGroup0BrushName, "Star");
  EXPECT_EQ(w.MuzzleGroup1BrushCategory, "Flashes");
  EXPECT_EQ(w.MuzzleGroup1BrushName, "Cone");
  EXPECT_EQ(w.BulletTrailBrushCategory, "Trails");
  EXPECT_EQ(w.BulletTrailBrushName, "Tracer");
  EXPECT_EQ(w.ExplosionMeshBrushCategory, "Blasts");
  EXPECT_EQ(w.ExplosionMeshBrushName, "Fire");
  EXPECT_EQ(w.MuzzleFlashFilenameAndPath, "Meshes/Items/MuzzleFlash.x");
  EXPECT_EQ(w.MuzzleParticleEffectCategory, "Smoke");
  EXPECT_EQ(w.MuzzleParticleEffectName, "Puff");
  EXPECT_EQ(w.ImpactParticleEffectCategory, "Sparks");
  EXPECT_EQ(w.ImpactParticleEffectName, "Hit");
  EXPECT_EQ(w.TrajectoryParticleEffectCategory, "Trails");
  EXPECT_EQ(w.TrajectoryParticleEffectName, "Arc");

  const auto corpse = Object<VelmorCorpse>("Fallen");
  ASSERT_TRUE(corpse);
  EXPECT_EQ(corpse->DisplayName, "Fallen Raider");
  EXPECT_EQ(corpse->BaseActorFilenameAndPath, "Actors/Missing.tva");
  EXPECT_EQ(corpse->Direction, 3);
  EXPECT_EQ(corpse->AnimID, 12);
  EXPECT_EQ(corpse->Enabled, 1);
  EXPECT_EQ(corpse->BaseOffsetX, 0.25f);
  EXPECT_EQ(corpse->BaseOffsetY, 0.5f);
  EXPECT_EQ(corpse->BaseOffsetZ, -0.75f);
  EXPECT_EQ(corpse->BaseScale, 1.25f);
  EXPECT_EQ(corpse->ShadowScale, 1.25f);
  EXPECT_EQ(corpse->ShadowOffsetZ, -0.75f);
  EXPECT_EQ(corpse->AllOneBaseBrush, 1);
  ASSERT_EQ(corpse->BaseBrushNameInfo.size(), 1u);
  EXPECT_EQ(corpse->BaseBrushNameInfo[0], "Skin");
  EXPECT_EQ(corpse->BaseFallbackBrushCategoryInfo[0], "DevBrushes");

  const auto actor = Object<VelmorInvisibleActor>("Radio");
  ASSERT_TRUE(actor);
  EXPECT_EQ(actor->DisplayName, "Radio Voice");
  EXPECT_EQ(actor->PortraitTextureFilename, "Textures/Portrait.png");
  EXPECT_EQ(actor->PortraitU0, 0.125f);
  EXPECT_EQ(actor->PortraitV0, 0.25f);
  EXPECT_EQ(actor->PortraitU1, 0.625f);
  EXPECT_EQ(actor->PortraitV1, 0.875f);
  EXPECT_EQ(actor->CatalogueCategory, "Voices\\");
  EXPECT_EQ(actor->CatalogueName, "Radio");

  const auto zone = Object<VelmorTriggerZone>("Gate");
  ASSERT_TRUE(zone);
  EXPECT_EQ(zone->Triggered, 1);
  EXPECT_EQ(zone->DoNotDestroy, 1);
  EXPECT_EQ(zone->RepeatTrigger, 1);
  EXPECT_EQ(zone->OnUseCutsceneName, "Cutscenes/Gate.lua");
  EXPECT_EQ(zone->Cutscene, 1);
  EXPECT_EQ(zone->XScale, 2.5f);
  EXPECT_EQ(zone->YScale, 3.0f);
  EXPECT_EQ(zone->ZScale, 1.5f);
  EXPECT_EQ(zone->Enabled, 1);
}

TEST_F(SavedFieldsTest, SavingTheLoadedGameAgainWritesTheSameFiles) {
  LoadFixture();
  ASSERT_EQ(VelmorGame::Save(1, ""), 0);
  ExpectSlotIsTheFixture();
}

TEST_F(SavedFieldsTest, TheMissionLevelSavesAsTheFixture) {
  fs::create_directories(base_.Path() / "Levels" / "Fields");
  fs::copy_file(fs::path(VELMOR_FIXTURE_DIR) / "saves" / "FieldsLevel.xml",
                base_.Path() / "Levels" / "Fields" / "Level.xml");
  WriteFile(base_.File("Missions/Fields.xml"),
            "<VelmorMission Name=\"Fields\" LevelFile=\"Levels/Fields/Level.xml\" "
            "WinConditions=\"ALLDEAD\"/>");
  Start();
  DrainWindowMessages();
  ASSERT_TRUE(VelmorGame::ReallyLoadMission("Missions/Fields.xml", 0));
  // A level without areas has no tiles: the weapon is laid on a small grid of them, as an item
  // needs a tile under it to outlast the loaded game's forced end of turn.
  const auto& level = VelmorGame::CurrentLevel;
  level->PathSystem = VelmorPathSystem::Create(4, 4, 0.707f);
  for (int x = 0; x < 4; ++x) {
    for (int z = 0; z < 4; ++z) {
      level->PathSystem->SetNode(VelmorPathNode::create(x + 0.5f, 0, 0, 0, 0, 0, z + 0.5f, x, z));
    }
  }
  Object<VelmorWeapon>("Rifle")->PlaceIntoMap();
  ASSERT_EQ(VelmorGame::Save(1, ""), 0);
  if (const char* out = std::getenv("VELMOR_WRITE_SAVED_FIELDS")) {
    // The fixture is the slot once loaded and saved again, where the game's own state settles.
    VelmorGame::ReallyLoad(1, "", 0);
    ASSERT_EQ(VelmorGame::Save(1, ""), 0);
    fs::create_directories(out);
    fs::copy(Slot(), out, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  // A mission that has just started is in another action mode, its camera elsewhere.
  ExpectSlotIsTheFixture(false);
}

}  // namespace
}  // namespace velmor::test
