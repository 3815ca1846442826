// Which way a turned soldier faces, as the player sees it: the demo mission in a real window, the
// sergeant given a turn order towards a crate. Two screenshots of the same frozen pose, one with
// his rifle drawn and one with it hidden, give the rifle's pixels; on screen the rifle lies off
// his body towards the crate, and its muzzle end is the end nearer the crate.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "game/world/objects/VelmorBaseObject.h"
#include "platform/gfx/surfaces/Image.h"
#include "tests/play/PlayTestSupport.h"

namespace velmor::test {
namespace {

class FacingViewTest : public PlayTest {};

// The standard direction of the point (x, z) seen from (fromX, fromZ).
int DirectionTowards(float fromX, float fromZ, float x, float z) {
  const float degrees = std::atan2(z - fromZ, x - fromX) * 180.0f / 3.14159265f;
  return VelmorBaseObject::GetDirectionFromAngle(degrees + 202.5f);
}

TEST_F(FacingViewTest, ASoldierTurnedTowardsACrateAimsHisRifleAtIt) {
  ASSERT_TRUE(DropOpeningCutscene());
  const std::string shown = out_.File("shown.png");
  const std::string hidden = out_.File("hidden.png");
  std::shared_ptr<VelmorActor> soldier;
  std::shared_ptr<VelmorWeapon> rifle;
  int direction = 0, ordered = -1, frozen = -1;
  ScreenPoint body, crate, muzzle, breech;
  const int code = PlayFrames({"--mission", "Missions/Demo/Mission.xml"}, 1500, [&](int frames) {
    if (!VelmorGame::CurrentLevel) return;
    if (ordered < 0 && PlayerHasTurn()) {
      soldier = VelmorGame::CurrentLevel->GetActor("Soldier");
      auto box = std::dynamic_pointer_cast<VelmorEntity>(
          VelmorGame::CurrentLevel->ObjectList.count("Crate")
              ? VelmorGame::CurrentLevel->ObjectList.at("Crate")
              : nullptr);
      if (!soldier || !box || !soldier->Weapon) {
        VelmorGame::Terminate();
        return;
      }
      rifle = soldier->Weapon;
      direction = DirectionTowards(soldier->XPos, soldier->ZPos, box->XPos, box->ZPos);
      // The turn order the Turn button and a click on the map give.
      soldier->TurnTo(direction);
      ordered = frames;
      return;
    }
    if (ordered < 0) return;
    // Turned: close on him from above and behind the map's bottom edge, camera and pose held.
    if (frozen < 0 && VelmorActorActionQueue::IsProcessing() == 0 && PlayerHasTurn()) {
      frozen = frames;
    }
    if (frozen < 0) return;
    if (frames <= frozen + 24 && VelmorGame::GameCamera) {
      VelmorGame::GameCamera->SetToAbsolutePosition(soldier->XPos, 0.0f, soldier->ZPos, 0, 0);
      VelmorGame::GameCamera->SetRadius(6.0f);
      VelmorGame::GameCamera->RadiusTarget = 6.0f;
      VelmorActor::PauseAll();
    }
    if (frames == frozen + 20) {
      auto box = VelmorGame::CurrentLevel->ObjectList.at("Crate");
      float px = 0, py = 0, pz = 0;
      rifle->Pivot->GetGlobalPosition(px, py, pz);
      body = Project(soldier->XPos, py, soldier->ZPos);
      crate = Project(box->XPos, py, box->ZPos);
      // The rifle's grip (its pivot) and its muzzle (where its flash comes out).
      breech = Project(px, py, pz);
      if (rifle->MuzzlePivot) {
        float mx = 0, my = 0, mz = 0;
        rifle->MuzzlePivot->GetGlobalPosition(mx, my, mz);
        muzzle = Project(mx, my, mz);
      }
      VelmorGame::GraphicsEngine->TakeScreenshot(shown, 3, nullptr);
    }
    if (frames == frozen + 21) rifle->BaseMesh->Disable(1);
    if (frames == frozen + 24) VelmorGame::GraphicsEngine->TakeScreenshot(hidden, 3, nullptr);
    if (frames == frozen + 26) VelmorGame::Terminate();
  });
  ASSERT_EQ(code, 0);
  ASSERT_TRUE(soldier && rifle) << "no sergeant with a rifle, or no crate";
  ASSERT_GT(frozen, 0) << "the turn never ended";
  EXPECT_EQ(soldier->StandardDirection, direction);

  const platform::gfx::Image a = ReadPng(shown);
  const platform::gfx::Image b = ReadPng(hidden);
  ASSERT_FALSE(a.Empty());
  ASSERT_FALSE(b.Empty());
  // The rifle's pixels: where the two pictures differ near the soldier.
  const int reach = 200;
  const Box near{static_cast<int>(body.x) - reach, static_cast<int>(body.y) - reach,
                 static_cast<int>(body.x) + reach, static_cast<int>(body.y) + reach};
  double sx = 0, sy = 0;
  int n = 0;
  ForEachPixel(a, near, [&](int x, int y, uint32_t c) {
    if (!Differ(c, b.At(x, y))) return;
    sx += x, sy += y;
    ++n;
  });
  ASSERT_GT(n, 40) << "the rifle is not drawn";
  const double rx = sx / n - body.x, ry = sy / n - body.y;
  const double cx = crate.x - body.x, cy = crate.y - body.y;
  const double cosine = (rx * cx + ry * cy) / (std::hypot(rx, ry) * std::hypot(cx, cy));
  // Held out in front of him, towards the crate (the crate lies within half a turn step of his
  // facing).
  EXPECT_GT(cosine, 0.5) << "rifle pixels centred at (" << sx / n << ", " << sy / n
                         << "), soldier at (" << body.x << ", " << body.y << "), crate at ("
                         << crate.x << ", " << crate.y << ")";
  // Its muzzle is nearer the crate than its grip.
  EXPECT_LT(std::hypot(muzzle.x - crate.x, muzzle.y - crate.y),
            std::hypot(breech.x - crate.x, breech.y - crate.y));
}

}  // namespace
}  // namespace velmor::test
