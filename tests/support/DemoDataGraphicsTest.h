#pragma once
// A started graphics engine (GraphicsTest) with the game run from the demo's own data folder, as a
// user runs it: the working folder and the engine's base folder are data/, the game holds the
// engine, and the soldiers' animation names are known. Tests of the demo's scenes derive from it.

#include <memory>
#include <string>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/level/VelmorLevel.h"
#include "tests/support/DemoData.h"
#include "tests/support/GraphicsTestSupport.h"
#include "tests/support/TempDir.h"

namespace velmor::test {

class DemoDataGraphicsTest : public GraphicsTest {
 protected:
  static std::string DemoData() { return DemoDataCopy(); }

  void SetUp() override {
    GraphicsTest::SetUp();
    Start(800, 600, 1);
    working_ = std::make_unique<WorkingFolder>(DemoData());
    VelmorGraphicsEngine::SetBaseFolder(DemoData());
    // The game's engine reference, lent without ownership.
    VelmorGame::GraphicsEngine = std::shared_ptr<VelmorGraphicsEngine>(engine_.get(), [](auto*) {});
    VelmorActor::InitAnimationNames();
  }
  void TearDown() override {
    VelmorGame::GraphicsEngine.reset();
    working_.reset();
    GraphicsTest::TearDown();
  }

  std::unique_ptr<WorkingFolder> working_;
};

// The same, with the demo's level read and made current as a mission makes it, and taken down
// after each test.
class DemoLevelGraphicsTest : public DemoDataGraphicsTest {
 protected:
  void TearDown() override {
    VelmorGame::CurrentLevel.reset();
    if (level_) level_->Destroy();
    level_.reset();
    DemoDataGraphicsTest::TearDown();
  }

  // The demo level read and made current, not yet instantiated.
  void ImportDemo() {
    level_ = VelmorLevel::ImportFromFile("Levels/Demo/Level.xml", "Levels/Demo/Demo.lua");
    EXPECT_TRUE(level_);
    VelmorGame::CurrentLevel = level_;
  }
  // Read, preloaded as a mission does (editing skips it) and instantiated in `mode` (0 keeps the
  // meshes an editor needs, 1 is play).
  VelmorLevel& LoadDemo(int mode, bool preload = true) {
    ImportDemo();
    if (preload) level_->PreloadResources(0);
    level_->Instantiate(mode);
    return *level_;
  }

  std::shared_ptr<VelmorLevel> level_;
};

}  // namespace velmor::test
