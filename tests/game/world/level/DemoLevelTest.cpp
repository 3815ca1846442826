// The demo level as the game loads it: from the data folder and from a data archive, with its
// script bound, instantiated on its tile grid, and written and read back unchanged.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/files/VelmorArchive.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInventory.h"
#include "game/actors/VelmorInvisibleActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/entities/VelmorEntityObjectLibrary.h"
#include "game/world/items/VelmorAmmunition.h"
#include "game/world/items/VelmorArmor.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMissionLevel.h"
#include "game/world/objects/VelmorTriggerZone.h"
#include "game/world/particles/VelmorParticleSystem.h"
#include "game/world/particles/VelmorParticleSystemObjectLibrary.h"
#include "game/world/prefabs/VelmorPrefab.h"
#include "tests/game/world/level/LevelTestSupport.h"
#include "tests/support/Archives.h"
#include "tests/support/Files.h"
#include "tests/support/GraphicsTestSupport.h"
#include "tests/support/Logs.h"
#include "tests/support/TempDir.h"

namespace velmor::test {
namespace {

constexpr const char* kLevel = "Levels/Demo/Level.xml";
constexpr const char* kScript = "Levels/Demo/Demo.lua";
constexpr const char* kObjects =
    "Barrel Barricade BodyArmour Campfire Crate Crate1 CrateClip DirLight1 DirLight2 Door DoorZone "
    "Floor Grenade Knife Lamp Medkit Pistol PistolClip Radio Raider Rifle RifleClip Soldier Wall";

// The game run from the demo's data folder: its working and base folder, with an empty archive set,
// on a started graphics engine (the level's effects go into its scene).
class DemoLevelTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    Start(800, 600, 1);
    engine = engine_.get();
    Enter(DemoDataFolder());
  }
  void TearDown() override {
    VelmorGame::CurrentLevel.reset();
    if (level) level->Destroy();
    level.reset();
    working.reset();
    GraphicsTest::TearDown();
  }
  void Enter(const std::string& folder) {
    // The old working folder goes back to where it came from before the new one is entered.
    working.reset();
    working = std::make_unique<WorkingFolder>(folder);
    VelmorGraphicsEngine::SetBaseFolder(folder);
    engine->Archive = std::make_shared<VelmorArchive>();
  }

  std::unique_ptr<WorkingFolder> working;
  VelmorGraphicsEngine* engine = nullptr;
  std::shared_ptr<VelmorLevel> level;
};

TEST_F(DemoLevelTest, LoadsFromTheDataFolderWithItsScriptBound) {
  // As the game starts: the particle-system library the level's weather comes from.
  VelmorParticleSystemObjectLibrary::Main().LoadLibrary();
  level = VelmorLevel::ImportFromFile(kLevel, kScript);
  ASSERT_TRUE(level);
  EXPECT_EQ(level->getName(), "Demo");
  EXPECT_EQ(Names(*level), kObjects);
  EXPECT_EQ(level->SaveFolder, "Levels/Demo");
  EXPECT_EQ(level->Compiled, 1);
  EXPECT_EQ(level->MaxMapHeight, 12.0f);
  EXPECT_EQ(level->DirLight1Y, -1.0f);
  EXPECT_EQ(level->GetEntity("Door")->OnUseEventName, "Demo_Door_OnUse");
  EXPECT_EQ(level->GetEntity("Door")->OnOpenEventName, "Demo_Door_OnOpen");
  // A crate is cover: nothing to use, and no function of the script bound to it.
  EXPECT_EQ(level->GetEntity("Crate")->IsUseable(), 0);
  EXPECT_EQ(level->GetEntity("Crate")->OnUseEventName, "");
  EXPECT_EQ(level->GetActor("Raider")->OnDieEventName, "Demo_Raider_OnDie");
  EXPECT_EQ(level->OnTurnEndEventName, "Demo_OnTurnEnd");
  auto zone = std::dynamic_pointer_cast<VelmorTriggerZone>(level->ObjectList.at("DoorZone"));
  ASSERT_TRUE(zone);
  EXPECT_EQ(zone->OnUseEventName, "Demo_DoorZone_OnUse");
  EXPECT_EQ(zone->IsActive(), 1);
  EXPECT_EQ(zone->Cutscene, 1);
  EXPECT_EQ(zone->OnUseCutsceneName, "Missions/Demo/Door.lua");
  EXPECT_TRUE(level->WeatherPS);
  auto soldier = level->GetActor("Soldier");
  ASSERT_TRUE(soldier);
  EXPECT_EQ(soldier->StandardDirection, VelmorBaseObject::STANDARDDIRECTION_UP);
  EXPECT_EQ(soldier->XPos, 1.5f);
  // Nothing in the demo is worth a warning.
  EXPECT_EQ(Log().find("**Warning**"), std::string::npos) << Log();
}

TEST_F(DemoLevelTest, InstantiatingPutsTheSoldiersOnTheirTiles) {
  level = VelmorLevel::ImportFromFile(kLevel, kScript);
  ASSERT_TRUE(level);
  // The grid's tiles find their areas in the current level, as in a loaded mission.
  VelmorGame::CurrentLevel = level;
  level->PreloadResources(0);
  level->Instantiate(1);
  EXPECT_EQ(level->Instantiated, 1);
  ASSERT_TRUE(level->PathSystem);
  // The grid compiled from the 12 x 12 floor: its first tile centre is (1.5, 1.5).
  EXPECT_EQ(level->PathSystem->MapWidth, 14);
  EXPECT_EQ(level->PathSystem->MapHeight, 14);
  // A crate's tile, (4, 5), is floor that the crate blocks while the entities are plotted.
  VelmorPathNode* crate = level->PathSystem->NodeAt(3, 4);
  ASSERT_NE(crate, nullptr);
  level->PathSystem->PlotEntities();
  EXPECT_EQ(crate->OccupiedByEntity, 1);
  EXPECT_EQ(level->PathSystem->NodeAt(4, 4)->OccupiedByEntity, 0);
  level->PathSystem->UnPlotEntities();
  EXPECT_EQ(crate->OccupiedByEntity, 0);
  for (const char* name : {"Soldier", "Raider"}) {
    auto actor = level->GetActor(name);
    ASSERT_TRUE(actor->PathNode) << name;
    EXPECT_EQ(actor->PathNode->Actor, actor);
  }
  EXPECT_EQ(level->GetActor("Soldier")->PathNode->MapX, 0);
  EXPECT_EQ(level->GetActor("Raider")->PathNode->MapZ, 9);
  EXPECT_EQ(level->GetActor("Raider")->StandardDirection, VelmorBaseObject::STANDARDDIRECTION_DOWN);
  EXPECT_EQ(level->PathSystem->NodeAt(1, 1)->Area, level->GetArea("Floor"));
  // The doorway's tile belongs to the floor, though it lies inside the wall's box too.
  EXPECT_EQ(level->PathSystem->NodeAt(6, 3)->Area, level->GetArea("Floor"));
  // A second call changes nothing.
  auto grid = level->PathSystem;
  level->Instantiate(1);
  EXPECT_EQ(level->PathSystem, grid);
  EXPECT_EQ(Errors().find("Two actors"), std::string::npos);
}

TEST_F(DemoLevelTest, TheSquadsCarryTheirItemsAndACrateHoldsAmmunition) {
  // As the game starts: the entity library the placed items refresh their values from.
  VelmorEntityObjectLibrary::Main().LoadLibrary();
  level = VelmorLevel::ImportFromFile(kLevel, kScript);
  ASSERT_TRUE(level);
  VelmorGame::CurrentLevel = level;
  level->PreloadResources(0);
  level->Instantiate(1);
  auto soldier = level->GetActor("Soldier");
  auto raider = level->GetActor("Raider");
  ASSERT_TRUE(soldier && raider);
  ASSERT_TRUE(soldier->Weapon);
  EXPECT_EQ(soldier->Weapon->getName(), "Rifle");
  EXPECT_EQ(soldier->WeaponStance, VelmorActor::WEAPONSTANCE_WEAPON2);
  ASSERT_TRUE(soldier->Armor);
  EXPECT_EQ(soldier->Armor->getName(), "BodyArmour");
  EXPECT_EQ(
      soldier->GetArmorValue(VelmorActor::HITDIRECTION_FRONT, VelmorWeapon::DAMAGETYPE_PROJECTILE),
      30);
  const char* const carried[] = {"Medkit", "RifleClip", "Grenade"};
  for (int x = 0; x < 3; ++x) EXPECT_EQ(soldier->Inventory->GetEntityName(x, 0), carried[x]);
  EXPECT_EQ(soldier->Inventory->GetEntityName(0, 1), "Knife");
  EXPECT_EQ(soldier->HasAmmunitionForCurrentWeapon(), 1);
  ASSERT_TRUE(raider->Weapon);
  EXPECT_EQ(raider->Weapon->getName(), "Pistol");
  EXPECT_EQ(raider->Inventory->GetEntityName(0, 0), "PistolClip");
  auto crate = level->GetEntity("Crate1");
  ASSERT_TRUE(crate->Inventory);
  auto clip = std::dynamic_pointer_cast<VelmorAmmunition>(crate->Inventory->GetEntity(0, 0));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Class, "Rifle");
  EXPECT_EQ(clip->Location, VelmorInventoryEntity::LOCATION_ENTITYSLOT);
  // The weapons' values come from the entity library's entries.
  EXPECT_EQ(soldier->Weapon->AimedAPCost, 24);
  EXPECT_EQ(Errors().find("CheckWeaponAgainstLibrary: *FAILED*"), std::string::npos) << Errors();
}

TEST_F(DemoLevelTest, TwoActorsOnOneTileAreReportedFromEachSide) {
  level = VelmorLevel::ImportFromFile(kLevel, kScript);
  ASSERT_TRUE(level);
  auto raider = level->GetActor("Raider");
  raider->XPos = raider->ZPos = 1.5f;
  raider->StandardDirection = 0;
  level->Instantiate(1);
  EXPECT_EQ(raider->StandardDirection, VelmorBaseObject::STANDARDDIRECTION_DOWN);
  const auto lines = ErrorLines();
  EXPECT_EQ(
      std::count(lines.begin(), lines.end(), "Two actors on the same path node:Raider and Soldier"),
      1);
  EXPECT_EQ(
      std::count(lines.begin(), lines.end(), "Two actors on the same path node:Soldier and Raider"),
      1);
}

TEST_F(DemoLevelTest, LoadsTheSameFromAnArchive) {
  auto fromDisk = VelmorLevel::ImportFromFile(kLevel, kScript);
  ASSERT_TRUE(fromDisk);

  // The demo level packed as the data archive of the Levels folder, in a program folder that holds
  // nothing else.
  PakEntries entries;
  const std::filesystem::path demo = std::filesystem::path(DemoDataFolder()) / "Levels/Demo";
  for (const auto& file : std::filesystem::recursive_directory_iterator(demo)) {
    if (!file.is_regular_file()) continue;
    const std::string name =
        "Levels/Demo/" + std::filesystem::relative(file.path(), demo).generic_string();
    entries.emplace_back(name, ReadFile(file.path().string()));
  }
  TempDir program;
  WritePak(program.File("Levels.pak"), entries);
  Enter(program.Dir());
  engine->Archive->AttachArchive("Levels.pak");

  level = VelmorLevel::ImportFromFile(kLevel, kScript);
  ASSERT_TRUE(level) << Errors();
  EXPECT_EQ(Names(*level), kObjects);
  for (const auto& [name, object] : fromDisk->ObjectList) {
    ExpectSameBase(*object, *level->ObjectList.at(name));
  }
  EXPECT_EQ(level->GetEntity("Door")->OnUseEventName, "Demo_Door_OnUse");
  level->Instantiate(1);
  ASSERT_TRUE(level->PathSystem);
  EXPECT_TRUE(level->GetActor("Soldier")->PathNode);
  fromDisk->Destroy();
}

TEST_F(DemoLevelTest, SavedByTheGameAndReadBackItIsTheSameLevel) {
  VelmorParticleSystemObjectLibrary::Main().LoadLibrary();
  level = VelmorLevel::ImportFromFile(kLevel, kScript);
  ASSERT_TRUE(level);
  // The demo holds every kind of object a level file names, weather included.
  EXPECT_TRUE(std::dynamic_pointer_cast<VelmorPrefab>(level->ObjectList.at("Barricade")));
  EXPECT_TRUE(std::dynamic_pointer_cast<VelmorParticleSystem>(level->ObjectList.at("Campfire")));
  EXPECT_TRUE(std::dynamic_pointer_cast<VelmorInvisibleActor>(level->ObjectList.at("Radio")));
  ASSERT_TRUE(level->WeatherPS);
  TempDir out;
  Enter(out.Dir());
  // The game's save writes the level through the mission's level writer.
  ASSERT_EQ(missionlevel::SaveToFile(*level, "Saves/Level.xml"), 0);
  auto read = VelmorLevel::ImportFromFile("Saves/Level.xml", "");
  ASSERT_TRUE(read);
  EXPECT_EQ(Names(*read), kObjects);
  for (const auto& [name, object] : level->ObjectList) {
    VelmorBaseObject& original = *object;
    VelmorBaseObject& copy = *read->ObjectList.at(name);
    EXPECT_EQ(typeid(copy).name(), typeid(original).name()) << name;
    ExpectSameBase(original, copy);
  }
  EXPECT_EQ(read->WeatherPSCategory, "\\Weather\\");
  EXPECT_EQ(read->WeatherPSName, "Rain");
  EXPECT_EQ(read->AmbientBlue, level->AmbientBlue);
  EXPECT_EQ(read->WindVectorX, level->WindVectorX);
  auto barricade = std::dynamic_pointer_cast<VelmorPrefab>(read->ObjectList.at("Barricade"));
  ASSERT_TRUE(barricade);
  EXPECT_EQ(barricade->ObjectList.count("BarricadeCrate"), 1u);
  auto campfire = std::dynamic_pointer_cast<VelmorParticleSystem>(read->ObjectList.at("Campfire"));
  ASSERT_TRUE(campfire);
  EXPECT_EQ(campfire->EmitterList.size(), 1u);
  auto radio = std::dynamic_pointer_cast<VelmorInvisibleActor>(read->ObjectList.at("Radio"));
  ASSERT_TRUE(radio);
  EXPECT_EQ(radio->DisplayName, "Radio Operator");
  // Every attribute and child of every object survives: the level read back writes the same file.
  ASSERT_EQ(missionlevel::SaveToFile(*read, "Again/Level.xml"), 0);
  EXPECT_EQ(ReadFile(out.File("Again/Level.xml")), ReadFile(out.File("Saves/Level.xml")));
  read->Destroy();
}

}  // namespace
}  // namespace velmor::test
