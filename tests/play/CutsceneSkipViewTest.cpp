// A player skipping the demo mission's opening as soon as it starts: the sergeant's two walks end
// at once, and the window shows him where they end, in front of the door, with the game handed
// back to the player.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/entities/Velmor3DActor.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/actors/VelmorActor.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorMousePickController.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/objects/VelmorTriggerZone.h"
#include "gui/system/VelmorInterface.h"
#include "platform/gfx/surfaces/Image.h"
#include "tests/play/PlayTestSupport.h"

namespace velmor::test {
namespace {

class CutsceneSkipViewTest : public PlayTest {};

// The share of the box's pixels that are plainly blue (the player's team's paint).
double BlueShare(const platform::gfx::Image& image, const Box& box) {
  if (box.Area() == 0) return 0;
  const int n = CountWhere(image, box, [](uint32_t p) {
    return static_cast<int>(BlueOf(p)) > static_cast<int>(RedOf(p)) + 30;
  });
  return static_cast<double>(n) / box.Area();
}

// The level's soldier of that name (the catalogue's soldiers of the same name are never placed).
VelmorActor* Named(const std::string& name) {
  const auto& level = VelmorGame::CurrentLevel;
  const auto it = level ? level->ObjectList.find(name) : decltype(level->ObjectList.end()){};
  if (!level || it == level->ObjectList.end()) return nullptr;
  return dynamic_cast<VelmorActor*>(it->second.get());
}

TEST_F(CutsceneSkipViewTest, SkippingTheOpeningLeavesTheSergeantDrawnAtTheDoor) {
  const std::string shot = out_.File("skipped.png");
  int frames = 0, skippedAt = 0, shotAt = 0;
  cTV_3DVECTOR position{}, lo{}, hi{};
  Box box, startBox;
  int doorZoneTriggered = -1, doorCutscenes = 0;
  std::string pending = "unread";
  int tileX = -1, tileZ = -1, busy = -1, picksOff = -1, interfaceHidden = -1, width = 0, height = 0;
  const int code = Play({"--mission", "Missions/Demo/Mission.xml"}, [&](const std::string& part) {
    // The player's skip arrives with the step's input, as his keys and clicks do.
    if (part == "Input" && skippedAt == 0 && !VelmorCutscene::ActiveEvents().empty()) {
      VelmorCutscene::SkipToEnd();
      skippedAt = frames + 1;
      return;
    }
    if (part != "Render") return;
    if (++frames > 600) VelmorGame::Terminate();
    // The door's own cutscene would show its events again after the opening's were skipped.
    if (skippedAt != 0 && !VelmorCutscene::ActiveEvents().empty()) ++doorCutscenes;
    if (skippedAt == 0) return;
    // The game settles for a few steps after the skip, then the picture is taken.
    if (shotAt == 0 && frames >= skippedAt + 10) {
      shotAt = frames + 1;
      VelmorGame::GraphicsEngine->TakeScreenshot(shot, 3, nullptr);
      VelmorActor* soldier = Named("Soldier");
      if (!soldier || !soldier->BaseActor) return;
      soldier->GetPosition(position.x, position.y, position.z);
      if (soldier->PathNode) tileX = soldier->PathNode->MapX, tileZ = soldier->PathNode->MapZ;
      soldier->BaseActor->GetBoundingBox(lo, hi, 0);
      VelmorGraphicsEngine& engine = *VelmorGame::GraphicsEngine;
      width = engine.gWidth, height = engine.gHeight;
      box = ProjectedBox(Corners(lo, hi), width, height);
      // Where he stood before the opening: nothing of him may be left there.
      startBox = ProjectedBox(Corners({1.2f, 0.2f, 1.4f}, {1.8f, 1.4f, 2.0f}), width, height);
      busy = VelmorGame::IsBusy();
      const auto zone = VelmorGame::CurrentLevel->ObjectList.find("DoorZone");
      if (zone != VelmorGame::CurrentLevel->ObjectList.end()) {
        if (const auto* z = dynamic_cast<VelmorTriggerZone*>(zone->second.get()))
          doorZoneTriggered = z->Triggered;
      }
      pending = VelmorGame::PendingCutscene;
      picksOff = VelmorMousePickController::AllTemporarilyDisabled;
      interfaceHidden =
          VelmorCutscene::CutsceneInterface ? VelmorCutscene::CutsceneInterface->Hidden : -1;
    }
    if (shotAt != 0 && frames > shotAt) VelmorGame::Terminate();
  });
  ASSERT_EQ(code, 0);
  ASSERT_GT(skippedAt, 0) << "the opening never started";
  ASSERT_GT(shotAt, 0);

  // The walks' end: six tiles east and one south of his start tile (0, 0), one tile short of the
  // door's zone (6, 2), which is left for the player's own step.
  EXPECT_NEAR(position.x, 7.5f, 0.01f);
  EXPECT_NEAR(position.z, 2.5f, 0.01f);
  EXPECT_EQ(tileX, 6);
  EXPECT_EQ(tileZ, 1);
  // His model stands there too.
  EXPECT_NEAR(0.5f * (lo.x + hi.x), 7.5f, 0.4f) << "the model was left behind";
  EXPECT_NEAR(0.5f * (lo.z + hi.z), 2.5f, 0.4f) << "the model was left behind";
  // A cutscene's walk is no player's move: it sets off no zone, and the door's stays armed.
  EXPECT_EQ(doorZoneTriggered, 0);
  EXPECT_EQ(pending, "");
  EXPECT_EQ(doorCutscenes, 0) << "a cutscene played after the skip";
  // The game is the player's again.
  EXPECT_EQ(busy, 0);
  EXPECT_EQ(picksOff, 0) << "mouse picking was not given back";
  EXPECT_EQ(interfaceHidden, 1) << "the cutscene interface is still shown";

  const platform::gfx::Image image = ReadPng(shot);
  ASSERT_FALSE(image.Empty());
  ASSERT_GT(box.Area(), 200) << "the sergeant's end tile is not in view";
  EXPECT_GT(BlueShare(image, box), 0.15) << "no blue soldier drawn at the door";
  if (startBox.Area() > 0) {
    EXPECT_LT(BlueShare(image, startBox), 0.02) << "a soldier at his start";
  }
}

}  // namespace
}  // namespace velmor::test
