// docs/MODDING.md's examples, loaded as the game loads them: every fenced block that names a file
// ("```xml file=PATH", "```lua file=PATH") is written there in a copy of data/, the level item
// ("```xml level-item") goes into a copy of the demo level, and each is read through the game's
// own readers: the mod through the mod list, its first mission through the mission reader, the
// level script and the victory script through the level and its script machine.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "game/script/named/VelmorNamedSwitch.h"
#include "game/shell/content/VelmorAvailableMod.h"
#include "game/world/items/VelmorAmmunition.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "tests/support/DemoDataGraphicsTest.h"
#include "tests/support/Files.h"
#include "tests/support/Logs.h"
#include "tests/support/TestPaths.h"

namespace velmor::test {
namespace {

namespace fs = std::filesystem;

// The fenced blocks of a Markdown text by their info string after the language ("file=PATH" or a
// word), with the language kept in front: {"xml file=Mods/.../Module.xml", text}.
std::map<std::string, std::string> FencedBlocks(const std::string& markdown) {
  std::map<std::string, std::string> blocks;
  std::istringstream in(markdown);
  std::string line, info, text;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.rfind("```", 0) == 0) {
      if (inside) {
        blocks[info] = text;
      } else {
        info = line.substr(3);
        text.clear();
      }
      inside = !inside;
    } else if (inside) {
      text += line + "\n";
    }
  }
  return blocks;
}

class ModdingGuideTest : public DemoLevelGraphicsTest {
 protected:
  void SetUp() override {
    DemoLevelGraphicsTest::SetUp();
    const fs::path source = fs::path(VELMOR_FIXTURE_DIR).parent_path().parent_path();
    blocks_ = FencedBlocks(ReadFile((source / "docs/MODDING.md").string()));
    for (const auto& [info, text] : blocks_) {
      const std::size_t at = info.find(" file=");
      if (at == std::string::npos) continue;
      const std::string path = info.substr(at + 6);
      fs::create_directories(fs::path(DemoData() + path).parent_path());
      WriteFile(DemoData() + path, text);
      written_.push_back(path);
    }
  }
  void TearDown() override {
    mission_.reset();
    VelmorAvailableMod::ClearAll();
    // The demo data's copy serves the whole test program: what the guide added goes again.
    for (const std::string& path : written_) fs::remove(DemoData() + path);
    fs::remove_all(DemoData() + "Mods/Guide");
    fs::remove(DemoData() + "Levels/Demo/GuideLevel.xml");
    DemoLevelGraphicsTest::TearDown();
  }

  std::map<std::string, std::string> blocks_;
  std::vector<std::string> written_;
  std::shared_ptr<VelmorMission> mission_;
};

TEST_F(ModdingGuideTest, EveryExampleIsThereToLoad) {
  for (const char* info :
       {"xml file=Mods/Guide/Yard/Module.xml", "xml file=Mods/Guide/Yard/Missions/Start.xml",
        "xml level-item", "lua file=Levels/Demo/Guide.lua",
        "lua file=Levels/Demo/GuideVictory.lua"}) {
    EXPECT_EQ(blocks_.count(info), 1u) << info;
  }
  EXPECT_EQ(blocks_.size(), 5u) << "a new example needs its check here";
}

// The mod is found in its folder and Play's mission is its first mission, which the mission reader
// reads as the guide's table says.
TEST_F(ModdingGuideTest, TheModAndItsFirstMissionLoad) {
  VelmorAvailableMod::FindAll();
  std::shared_ptr<VelmorAvailableMod> mod;
  for (int i = 1; i <= VelmorAvailableMod::Count(); ++i) {
    auto m = VelmorAvailableMod::GetByIndex(i);
    if (m && m->Namespace == "Guide" && m->FolderName == "Yard") mod = m;
  }
  ASSERT_TRUE(mod);
  EXPECT_EQ(mod->Title, "Yard Raid");
  EXPECT_EQ(mod->Author, "A. Modder");
  EXPECT_EQ(mod->GetMissionFilename(), "Mods/Guide/Yard/Missions/Start.xml");

  mission_ = VelmorMission::ImportFromFile(mod->GetMissionFilename());
  ASSERT_TRUE(mission_);
  EXPECT_EQ(mission_->Name, "Yard Raid");
  EXPECT_EQ(mission_->LevelFile, "Levels/Demo/Level.xml");
  EXPECT_EQ(mission_->WinConditions, VelmorMission::WINCONDITION_ALLOPPONENTSDEAD);
  EXPECT_EQ(mission_->DifficultyLevel, 2);
  EXPECT_EQ(mission_->RetainInventory, 1);
  EXPECT_EQ(mission_->DoNotRetainList, std::vector<std::string>{"Recruit"});
  for (const std::string& file : {mission_->LevelFile, mission_->AccompanyingScriptFile,
                                  mission_->OnLoadScript, mission_->OnStartScript}) {
    EXPECT_TRUE(fs::is_regular_file(DemoData() + file)) << file;
  }
}

// The item the guide adds to the demo level is read with the level, a whole record of its own, in
// the pack of the soldier it names.
TEST_F(ModdingGuideTest, TheLevelItemLoadsIntoTheSoldiersPack) {
  std::string level = ReadFile(DemoData() + "Levels/Demo/Level.xml");
  level.insert(level.rfind("</VelmorLevel>"), blocks_.at("xml level-item"));
  WriteFile(DemoData() + "Levels/Demo/GuideLevel.xml", level);
  level_ = VelmorLevel::ImportFromFile("Levels/Demo/GuideLevel.xml", "Levels/Demo/Demo.lua");
  ASSERT_TRUE(level_);
  auto clip = std::dynamic_pointer_cast<VelmorAmmunition>(level_->ObjectList["GuideClip"]);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Capacity, 30);
  EXPECT_EQ(clip->Location, VelmorInventoryEntity::LOCATION_INVENTORYSLOT);
  EXPECT_EQ(clip->LocationInventoryActorName, "Soldier");
  EXPECT_EQ(clip->LocationXIndex, 1);
  EXPECT_EQ(clip->LocationYIndex, 1);
  EXPECT_TRUE(level_->GetActor("Soldier"));
}

// The level script's functions are bound by the level's name; with scripted win conditions the
// victory script runs in the level's machine and answers the mission's victory test.
TEST_F(ModdingGuideTest, TheLevelScriptIsBoundByTheLevelsNameAndTheVictoryScriptAnswers) {
  mission_ = VelmorMission::ImportFromFile("Mods/Guide/Yard/Missions/Start.xml");
  ASSERT_TRUE(mission_);
  mission_->AccompanyingScriptFile = "Levels/Demo/Guide.lua";
  mission_->WinConditions = VelmorMission::WINCONDITION_SCRIPT;
  mission_->WinConditionScript = "Levels/Demo/GuideVictory.lua";
  level_ = mission_->LoadLevel("");
  ASSERT_TRUE(level_);
  VelmorGame::CurrentLevel = level_;
  EXPECT_EQ(level_->GetEntity("Door")->OnUseEventName, "Demo_Door_OnUse");
  EXPECT_EQ(level_->OnTurnEndEventName, "Demo_OnTurnEnd");
  EXPECT_EQ(mission_->CheckVictoryConditions(), 0);
  VelmorNamedSwitch::SetSwitchState("DemoDoorOpened", 1);
  EXPECT_EQ(mission_->CheckVictoryConditions(), 1);
}

}  // namespace
}  // namespace velmor::test
