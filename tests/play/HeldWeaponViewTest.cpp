// What the player sees of a soldier's weapon: the demo mission as `--mission` starts it, in a real
// window, with the camera close on the player's soldier. Two screenshots of the same frozen pose,
// one with the rifle drawn and one with it hidden, differ only where the rifle hangs: at the hand
// bone its kind names, where the scene's numbers project it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/entities/Velmor3DActor.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/tv3d65/geometry/CTVActor.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/mission/VelmorMission.h"
#include "platform/gfx/surfaces/Image.h"
#include "tests/play/PlayTestSupport.h"

namespace velmor::test {
namespace {

class HeldWeaponViewTest : public PlayTest {};

TEST_F(HeldWeaponViewTest, TheSoldiersRifleIsDrawnWhereItsHandBoneHoldsIt) {
  const std::string shown = out_.File("shown.png");
  const std::string hidden = out_.File("hidden.png");
  std::shared_ptr<VelmorWeapon> rifle;
  int bone = -1;
  cTV_3DVECTOR bonePosition, pivotPosition;
  float mountLength = -1.0f;
  Box weaponBox;
  float handX = 0, handY = 0;
  const int code = PlayFrames({"--mission", "Missions/Demo/Mission.xml"}, 400, [&](int frames) {
    // The yard as the first turn finds it, without the opening cutscene's camera sweep.
    if (VelmorGame::CurrentMission && VelmorGame::CurrentMission->Started == 0)
      VelmorGame::CurrentMission->OnStartCutscene.clear();
    VelmorActor* soldier = nullptr;
    for (VelmorActor* actor : VelmorActor::AllActors) {
      if (actor->Team == VelmorActor::TEAM_GOODIES && actor->Weapon && actor->BaseActor) {
        soldier = actor;
      }
    }
    // Close on the soldier, camera and pose held still so that the two pictures differ only by
    // the rifle (whatever the start of the turn asks of them meanwhile).
    if (frames >= 40 && frames <= 64 && soldier && VelmorGame::GameCamera) {
      VelmorGame::GameCamera->SetToAbsolutePosition(soldier->XPos, 0.0f, soldier->ZPos, 0, 0);
      VelmorGame::GameCamera->SetRadius(4.0f);
      VelmorGame::GameCamera->RadiusTarget = 4.0f;
      VelmorActor::PauseAll();
    }
    if (frames == 60 && soldier) {
      rifle = soldier->Weapon;
      int set = -1;
      bone = soldier->WeaponBone(*rifle, 1, set);
      // How far from the bone the mount set and the rifle's own offset put its pivot.
      const auto& m = soldier->WeaponMounts[0][static_cast<std::size_t>(std::max(set, 0))];
      mountLength = std::hypot(m.OffsetX + rifle->MountOffsetX, m.OffsetY + rifle->MountOffsetY,
                               m.OffsetZ + rifle->MountOffsetZ);
      bonePosition = soldier->BaseActor->TVActorHandle->GetBonePosition(bone, 0);
      rifle->Pivot->GetGlobalPosition(pivotPosition.x, pivotPosition.y, pivotPosition.z);
      cTV_3DVECTOR lo, hi;
      rifle->BaseMesh->GetBoundingBox(lo, hi, 0);
      weaponBox = ProjectedBounds(Corners(lo, hi));
      const ScreenPoint hand = Project(bonePosition);
      handX = hand.x, handY = hand.y;
      VelmorGame::GraphicsEngine->TakeScreenshot(shown, 3, nullptr);
    }
    if (frames == 61 && rifle) rifle->BaseMesh->Disable(1);
    if (frames == 64) VelmorGame::GraphicsEngine->TakeScreenshot(hidden, 3, nullptr);
    if (frames == 66) VelmorGame::Terminate();
  });
  ASSERT_EQ(code, 0);
  ASSERT_TRUE(rifle) << "the player's soldier holds no weapon";
  EXPECT_EQ(rifle->FirearmType, VelmorWeapon::FIREARMTYPE_RIFLE);
  ASSERT_GT(bone, 0) << "no bone for the rifle";
  // The rifle's pivot hangs on the bone, its offsets away from it.
  EXPECT_GT(mountLength, 0.0f);
  EXPECT_NEAR(std::hypot(pivotPosition.x - bonePosition.x, pivotPosition.y - bonePosition.y,
                         pivotPosition.z - bonePosition.z),
              mountLength, 0.01f);
  EXPECT_GT(pivotPosition.y, 0.5f) << "held at hand height, not at the feet";

  const Image a = ReadPng(shown);
  const Image b = ReadPng(hidden);
  ASSERT_FALSE(a.Empty());
  ASSERT_FALSE(b.Empty());
  ASSERT_GE(a.width, kWidth);
  ASSERT_GE(b.width, kWidth);
  ASSERT_GT(weaponBox.x1 - weaponBox.x0, 10) << "the rifle is too small to judge on screen";
  // The hand that holds it is inside the rifle's box on screen.
  EXPECT_TRUE(weaponBox.Holds(static_cast<int>(handX), static_cast<int>(handY), 2))
      << "hand at " << handX << "," << handY << "; rifle box " << weaponBox.x0 << ","
      << weaponBox.y0 << " - " << weaponBox.x1 << "," << weaponBox.y1;

  // Around the rifle (the HUD elsewhere may change meanwhile), the pictures differ where the
  // rifle is: enough pixels, and nearly all of them inside its box.
  const int around = 60;
  int changed = 0, inside = 0;
  for (int y = std::max(0, weaponBox.y0 - around); y < std::min(kHeight, weaponBox.y1 + around);
       ++y) {
    for (int x = std::max(0, weaponBox.x0 - around); x < std::min(kWidth, weaponBox.x1 + around);
         ++x) {
      if (!Differ(a.At(x, y), b.At(x, y))) continue;
      ++changed;
      inside += weaponBox.Holds(x, y, 2) ? 1 : 0;
    }
  }
  EXPECT_GT(changed, 40) << "the rifle is not drawn";
  EXPECT_GE(inside, changed * 9 / 10)
      << changed - inside << " of " << changed << " changed pixels lie outside the rifle's box";
}

}  // namespace
}  // namespace velmor::test
