// Using a door, in the demo and in Outpost, as the level's own script answers it: the closed door
// opens (its doorway free) and is offered for use no more. Outpost's crates, which a use would
// leave as they are, are not offered for use at all.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/files/VelmorArchive.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorLevel.h"
#include "tests/game/world/level/LevelTestSupport.h"
#include "tests/support/GraphicsTestSupport.h"
#include "tests/support/TempDir.h"

namespace velmor::test {
namespace {

class DoorUseTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    Start(800, 600, 1);
    const std::string folder = DemoDataFolder();
    working_ = std::make_unique<WorkingFolder>(folder);
    VelmorGraphicsEngine::SetBaseFolder(folder);
    engine_->Archive = std::make_shared<VelmorArchive>();
  }
  void TearDown() override {
    VelmorGame::CurrentLevel.reset();
    if (level_) level_->Destroy();
    level_.reset();
    working_.reset();
    GraphicsTest::TearDown();
  }
  // The level loaded and instantiated as the game's current one.
  VelmorLevel& Load(const std::string& name) {
    level_ = VelmorLevel::ImportFromFile("Levels/" + name + "/Level.xml",
                                         "Levels/" + name + "/" + name + ".lua");
    EXPECT_TRUE(level_);
    VelmorGame::CurrentLevel = level_;
    level_->PreloadResources(0);
    level_->Instantiate(1);
    return *level_;
  }
  // The door used by the soldier: open, and no longer useable.
  void ExpectOpensOnUse(VelmorLevel& level, const std::string& door, const std::string& soldier) {
    SCOPED_TRACE(door);
    const auto entity = level.GetEntity(door);
    ASSERT_TRUE(entity);
    EXPECT_EQ(entity->IsUseable(), 1);
    EXPECT_EQ(entity->IsOpen(), 0);
    entity->Use(level.GetActor(soldier));
    EXPECT_EQ(entity->IsOpen(), 1);
    EXPECT_EQ(entity->IsUseable(), 0);
  }

  std::unique_ptr<WorkingFolder> working_;
  std::shared_ptr<VelmorLevel> level_;
};

TEST_F(DoorUseTest, TheDemosDoorOpensWhenUsed) {
  VelmorLevel& level = Load("Demo");
  ExpectOpensOnUse(level, "Door", "Soldier");
}

TEST_F(DoorUseTest, OutpostsDoorsOpenWhenUsedAndItsCratesAreNotOfferedForUse) {
  VelmorLevel& level = Load("Outpost");
  ExpectOpensOnUse(level, "BarracksDoor", "Hale");
  ExpectOpensOnUse(level, "HutDoor", "Hale");
  int crates = 0;
  for (int i = 1;; ++i) {
    const auto crate = level.GetEntity("Crate" + std::to_string(i));
    if (!crate) break;
    ++crates;
    EXPECT_EQ(crate->IsUseable(), 0) << crate->getName();
  }
  EXPECT_GT(crates, 5);
}

}  // namespace
}  // namespace velmor::test
