// Every file the game ships, read as the game reads it: the libraries, the missions and their
// levels (and each level as a saved game writes and reads it again), and the demo mod with its
// descriptor, libraries and mission. A data mistake is reported
// with a "**Warning**" line, so the shipped data must give none: a warning here is either a
// mistake in data/ (mend its generator in tools/) or a reader that does not know an attribute it
// reads by hand.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/VelmorArchive.h"
#include "engine/render/brushes/VelmorBrushObjectLibrary.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/actors/VelmorActorObjectLibrary.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/content/VelmorAvailableMod.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/entities/VelmorEntityObjectLibrary.h"
#include "game/world/items/VelmorInventoryEntity.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "game/world/particles/VelmorParticleSystemObjectLibrary.h"
#include "game/world/prefabs/VelmorPrefabObjectLibrary.h"
#include "tests/support/GraphicsTestSupport.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/Logs.h"
#include "tests/support/TempDir.h"

namespace velmor::test {
namespace {

class ShippedDataTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    Start(800, 600, 1);
    working = std::make_unique<WorkingFolder>(DemoDataFolder());
    VelmorGraphicsEngine::SetBaseFolder(DemoDataFolder());
    engine_->Archive = std::make_shared<VelmorArchive>();
    // The game's engine, which the items load their inventory pictures through (not owned here).
    VelmorGame::GraphicsEngine = std::shared_ptr<VelmorGraphicsEngine>(engine_.get(), [](auto*) {});
  }
  void TearDown() override {
    VelmorGame::GraphicsEngine.reset();
    VelmorGame::CurrentLevel.reset();
    for (auto& level : levels) level->Destroy();
    levels.clear();
    working.reset();
    GraphicsTest::TearDown();
  }

  // The mission as the game starts one: read, its level loaded, preloaded and instantiated.
  void Play(const std::string& file) {
    SCOPED_TRACE(file);
    auto mission = VelmorMission::ImportFromFile(file);
    ASSERT_TRUE(mission);
    auto level = mission->LoadLevel("");
    ASSERT_TRUE(level);
    levels.push_back(level);
    VelmorGame::CurrentLevel = level;
    level->PreloadResources(0);
    level->Instantiate(1);
    // As a saved game writes the level and reads it back: what the game writes, it reads.
    ASSERT_EQ(level->SaveToFile("Saved/Level.xml", ""), 0);
    auto saved = VelmorLevel::ImportFromFile("Saved/Level.xml", mission->AccompanyingScriptFile);
    ASSERT_TRUE(saved);
    saved->Destroy();
    std::filesystem::remove_all(DemoDataFolder() + "Saved");
    level->Destroy();
    levels.pop_back();
    VelmorGame::CurrentLevel.reset();
  }

  std::unique_ptr<WorkingFolder> working;
  std::vector<std::shared_ptr<VelmorLevel>> levels;
};

TEST_F(ShippedDataTest, EveryLibraryMissionLevelAndModReadsWithoutAWarning) {
  // Every library, the editor's too.
  VelmorBrushObjectLibrary::Main().LoadLibrary();
  VelmorParticleSystemObjectLibrary::Main().LoadLibrary();
  VelmorAreaObjectLibrary::Main().LoadLibrary();
  VelmorPrefabObjectLibrary::Main().LoadLibrary();
  VelmorEntityObjectLibrary::Main().LoadLibrary();
  VelmorInvisibleActorObjectLibrary::Main().LoadLibrary();
  VelmorActorObjectLibrary::Main().LoadLibrary();

  std::vector<std::string> missions;
  for (const auto& folder : std::filesystem::directory_iterator(DemoDataFolder() + "Missions")) {
    missions.push_back("Missions/" + folder.path().filename().string() + "/Mission.xml");
  }
  ASSERT_GE(missions.size(), 3u);
  for (const std::string& mission : missions) Play(mission);

  VelmorAvailableMod::FindAll();
  VelmorAvailableMod::LogHeldLines();
  ASSERT_GE(VelmorAvailableMod::Count(), 1);
  for (int i = 1; i <= VelmorAvailableMod::Count(); ++i) {
    auto mod = VelmorAvailableMod::GetByIndex(i);
    mod->LoadLibs();
    Play(mod->GetMissionFilename());
    mod->UnloadLibs();
  }

  std::vector<std::string> warnings;
  for (const std::string& line : LogLines()) {
    if (line.find("Warning") != std::string::npos) warnings.push_back(line);
  }
  EXPECT_EQ(warnings, std::vector<std::string>()) << Log();
}

// An inventory picture that is not there would only show as an empty slot: the item says so, once,
// naming the attribute and the file, and still loads.
TEST_F(ShippedDataTest, AMissingInventoryPictureIsReportedOnce) {
  VelmorEntityObjectLibrary::Main().LoadLibrary();
  for (int copy = 0; copy < 2; ++copy) {
    auto medkit = VelmorEntity::LoadFromLibrary("\\Items\\Equipment\\", "Medkit");
    ASSERT_TRUE(medkit);
    auto* item = dynamic_cast<VelmorInventoryEntity*>(medkit.get());
    ASSERT_NE(item, nullptr);
    item->InventoryImageName = "Textures/Items/Gone.png";
    medkit->PreloadResources(0);
    EXPECT_EQ(medkit->Preloaded, 1);
    medkit->Destroy();
  }
  std::vector<std::string> warnings;
  for (const std::string& line : LogLines()) {
    if (line.find("Warning") != std::string::npos) warnings.push_back(line);
  }
  EXPECT_EQ(warnings, std::vector<std::string>{
                          "**Warning** - item \\Items\\Equipment\\Medkit \"Medkit\": attribute "
                          "InventoryImageName names a picture that is not there "
                          "(Textures/Items/Gone.png); the inventory shows none"});
}

}  // namespace
}  // namespace velmor::test
