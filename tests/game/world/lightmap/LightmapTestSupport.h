#pragma once
// A copy of the demo's data folder that lightmapping may write into, with a started graphics
// engine (headless, or in a window when the test starts a display first) whose base folder and
// working folder are the copy, as the level compiler runs.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/brushes/VelmorBrushObjectLibrary.h"
#include "game/world/level/VelmorArea.h"
#include "game/world/level/VelmorLevel.h"
#include "tests/support/GraphicsTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPaths.h"

namespace velmor::test {

class DemoCopyTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    namespace fs = std::filesystem;
    const fs::path data = fs::path(VELMOR_FIXTURE_DIR).parent_path().parent_path() / "data";
    fs::copy(data, copy_.Path(), fs::copy_options::recursive);
    working_ = std::make_unique<WorkingFolder>(copy_.Path());
  }
  void TearDown() override {
    if (level_) level_->Destroy();
    level_.reset();
    VelmorGame::CurrentLevel.reset();
    VelmorGame::GraphicsEngine.reset();
    GraphicsTest::TearDown();
    working_.reset();
  }

  // Starts the engine on the copy (its brush library comes from there).
  void StartOnCopy(int width, int height) {
    engine_->Initialize(copy_.Dir(), width, height, 1, 32, 0, 1, 0, 0, nullptr, nullptr);
    started_ = true;
    VelmorGame::GraphicsEngine = std::shared_ptr<VelmorGraphicsEngine>(engine_.get(), [](auto*) {});
  }

  // The demo level read from the copy with its areas made, as the level compiler makes them.
  std::shared_ptr<VelmorLevel> LoadDemoAreas() {
    level_ = VelmorLevel::ImportFromFile("Levels/Demo/Level.xml", "");
    if (!level_) return nullptr;
    VelmorGame::CurrentLevel = level_;
    for (const auto& [name, object] : level_->ObjectList) {
      if (auto* area = dynamic_cast<VelmorArea*>(object.get())) area->Instantiate(1);
    }
    return level_;
  }

  std::shared_ptr<VelmorArea> Area(const std::string& name) { return level_->GetArea(name); }

  TempDir copy_;
  std::unique_ptr<WorkingFolder> working_;
  std::shared_ptr<VelmorLevel> level_;
};

}  // namespace velmor::test
