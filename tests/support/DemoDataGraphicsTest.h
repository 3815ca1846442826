#pragma once
// A started graphics engine (GraphicsTest) with the game run from the demo's own data folder, as a
// user runs it: the working folder and the engine's base folder are data/, the game holds the
// engine, and the soldiers' animation names are known. Tests of the demo's scenes derive from it.

#include <memory>
#include <string>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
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

}  // namespace velmor::test
