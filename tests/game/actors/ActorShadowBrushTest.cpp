// The soldiers' shadow models in the demo level wear the dynamic-shadow brush (as brush and as
// fallback) when they are placed with dynamic lighting on, and get it again when the player
// switches dynamic lighting on in the graphics settings with the level loaded.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/brushes/VelmorBrushObjectLibrary.h"
#include "engine/render/effects/VelmorShadowMappingSystem.h"
#include "engine/render/entities/Velmor3DActor.h"
#include "engine/render/graphics/VelmorEngineCaps.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/content/VelmorLibraryIndex.h"
#include "game/shell/settings/VelmorGraphicsSettings.h"
#include "game/world/level/VelmorLevel.h"
#include "tests/support/DemoDataGraphicsTest.h"

namespace velmor::test {
namespace {

class ActorShadowBrushTest : public DemoDataGraphicsTest {
 protected:
  void SetUp() override {
    DemoDataGraphicsTest::SetUp();
    VelmorBrushObjectLibrary::Main().LoadLibrary();
    VelmorEngineCaps::PSVersion = VelmorEngineCaps::VSVersion = 3.0f;
    // The brush the game sets up when dynamic shadows start; a copy of the library's, so that it
    // cannot be mistaken for the shadow caster the brush entries paint.
    auto caster = VelmorBrushLibraryIndex::GetBrush("EngineBrushes", "ActorShadowCasterBrush");
    ASSERT_TRUE(caster);
    dynamicShadow_ = caster->Clone();
    ASSERT_TRUE(dynamicShadow_);
    VelmorShadowMappingSystem::ActorShadowCasterBrush = dynamicShadow_;
  }
  void TearDown() override {
    VelmorGame::CurrentLevel.reset();
    if (level_) level_->Destroy();
    level_.reset();
    VelmorShadowMappingSystem::ActorShadowCasterBrush.reset();
    VelmorGraphicsSettings::ResetToDefaults();
    VelmorEngineCaps::PSVersion = VelmorEngineCaps::VSVersion = 0.0f;
    DemoDataGraphicsTest::TearDown();
  }

  // The demo level made current, preloaded and instantiated for play, as a mission does it.
  std::vector<VelmorActor*> PlaceDemo() {
    level_ = VelmorLevel::ImportFromFile("Levels/Demo/Level.xml", "Levels/Demo/Demo.lua");
    EXPECT_TRUE(level_);
    std::vector<VelmorActor*> soldiers;
    if (!level_) return soldiers;
    VelmorGame::CurrentLevel = level_;
    level_->PreloadResources(0);
    level_->Instantiate(1);
    for (auto& [name, object] : level_->ObjectList) {
      if (auto* actor = dynamic_cast<VelmorActor*>(object.get())) soldiers.push_back(actor);
    }
    EXPECT_FALSE(soldiers.empty());
    return soldiers;
  }

  // Every group of the model wears `brush` (as brush, or as fallback brush).
  static bool WearsAllOver(const std::vector<std::shared_ptr<VelmorBrush>>& groups,
                           const std::shared_ptr<VelmorBrush>& brush) {
    if (groups.empty()) return false;
    for (const auto& b : groups) {
      if (b != brush) return false;
    }
    return true;
  }

  std::shared_ptr<VelmorBrush> dynamicShadow_;
  std::shared_ptr<VelmorLevel> level_;
};

TEST_F(ActorShadowBrushTest, PlacedWithDynamicLightingOnTheShadowModelWearsTheDynamicShadowBrush) {
  VelmorGraphicsSettings::EnableDynamicLighting();
  for (VelmorActor* soldier : PlaceDemo()) {
    ASSERT_TRUE(soldier->ShadowActor) << soldier->getName();
    EXPECT_TRUE(WearsAllOver(soldier->ShadowActor->Brush, dynamicShadow_)) << soldier->getName();
    EXPECT_TRUE(WearsAllOver(soldier->ShadowActor->FallbackBrush, dynamicShadow_))
        << soldier->getName();
    // The body keeps its uniform.
    ASSERT_TRUE(soldier->BaseActor);
    EXPECT_FALSE(WearsAllOver(soldier->BaseActor->Brush, dynamicShadow_)) << soldier->getName();
  }
}

TEST_F(ActorShadowBrushTest, SwitchingDynamicLightingOnRepaintsTheShadowModels) {
  VelmorGraphicsSettings::DisableDynamicLighting();
  const std::vector<VelmorActor*> soldiers = PlaceDemo();
  for (VelmorActor* soldier : soldiers) {
    ASSERT_TRUE(soldier->ShadowActor) << soldier->getName();
    // Without dynamic lighting the shadow model keeps the caster and its plain fallback.
    EXPECT_FALSE(WearsAllOver(soldier->ShadowActor->Brush, dynamicShadow_)) << soldier->getName();
    EXPECT_FALSE(WearsAllOver(soldier->ShadowActor->FallbackBrush, dynamicShadow_))
        << soldier->getName();
  }
  // The graphics options' switch, with the level loaded.
  VelmorGraphicsSettings::EnableDynamicLighting();
  for (VelmorActor* soldier : soldiers) {
    EXPECT_EQ(soldier->bUseFallbackMaterials, 0) << soldier->getName();
    EXPECT_TRUE(WearsAllOver(soldier->ShadowActor->Brush, dynamicShadow_)) << soldier->getName();
    EXPECT_TRUE(WearsAllOver(soldier->ShadowActor->FallbackBrush, dynamicShadow_))
        << soldier->getName();
  }
}

}  // namespace
}  // namespace velmor::test
