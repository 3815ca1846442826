// A shot as the player sees it: the demo mission started as `--mission` starts it, in a real
// window; the player picks the aimed shot on the HUD and clicks the raider, and the game's own
// screenshot of the frames after the rifle fires is checked against the scene: the bullet trail
// drawn where its stretch of the line from the muzzle to the impact point projects, and the muzzle
// flash drawn at the muzzle. Where each check looks comes from the scene's numbers at the moment of
// the screenshot, not from a stored picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/entities/Velmor3DLine.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/actors/VelmorActor.h"
#include "game/interface/VelmorHUD.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "game/world/particles/VelmorBulletTrail.h"
#include "game/world/particles/VelmorMuzzleFlash.h"
#include "gui/gadgets/VelmorGUIImageMapItems.h"
#include "platform/gfx/surfaces/Image.h"
#include "tests/play/PlayTestSupport.h"

namespace velmor::test {
namespace {

// The effect brushes' own colours, drawn unlit (tools/make_brush_library.py): the trail a pale
// yellow, the flash's blades orange; nothing else in the yard comes near either.
bool TrailColoured(uint32_t c) {
  const int r = static_cast<int>(RedOf(c)), g = static_cast<int>(GreenOf(c)),
            b = static_cast<int>(BlueOf(c));
  return r > 235 && g > 215 && g < 250 && g - b > 50 && b > 100;
}
bool FlashColoured(uint32_t c) {
  const int r = static_cast<int>(RedOf(c)), g = static_cast<int>(GreenOf(c)),
            b = static_cast<int>(BlueOf(c));
  return r > 235 && g > 140 && g < 200 && b < 90;
}

float DistanceToSegment(ScreenPoint p, ScreenPoint a, ScreenPoint b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float len2 = dx * dx + dy * dy;
  const float t =
      len2 > 0.0f ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// How many pixels of the square of half-size `r` around `at` pass `test`.
template <class Test>
int CountAround(const Image& image, ScreenPoint at, int r, Test test) {
  return CountWhere(
      image, Around(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)), r),
      test);
}

// The scene of the saved frame: the trail's stretch of its line, the muzzle and the two soldiers,
// all as they project.
struct ShotScene {
  ScreenPoint tail, tip, muzzle, shooter, target;
  float length = 0;
  int flashEnabled = 0;
};

class ShotViewTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    ASSERT_TRUE(DropOpeningCutscene());
  }
};

TEST_F(ShotViewTest, TheRiflesShotShowsItsTrailOnTheLineOfFireAndItsFlashAtTheMuzzle) {
  const std::string shot = out_.File("shot.png");
  int ready = 0, aimedAt = 0, clickedAt = 0, firedAt = 0, savedAt = 0;
  int mode = -1;
  ShotScene scene;
  std::shared_ptr<VelmorBulletTrail> trail;
  // Ended after 300 frames if the shot never came.
  const int code = PlayFrames({"--mission", "Missions/Demo/Mission.xml"}, 300, [&](int frames) {
    const auto& level = VelmorGame::CurrentLevel;
    const auto soldier = level ? level->GetActor("Soldier") : nullptr;
    const auto raider = level ? level->GetActor("Raider") : nullptr;
    if (ready == 0 && PlayerHasTurn()) ready = frames;
    if (ready == 0 || !soldier || !raider) return;
    // The player picks the aimed shot on the HUD...
    if (frames == ready + 5) {
      const auto button = VelmorHUD::Button(VelmorHUD::AimedShot);
      if (!button) return;
      TapAt(GadgetCentre(*button));
      aimedAt = frames;
    }
    // ...and orders the shot at the raider: the order a click on the raider gives in attack mode
    // (the raider's click target is the target indicators' concern and their own view test's).
    if (aimedAt > 0 && clickedAt == 0 && frames == aimedAt + 10) {
      mode = VelmorGame::ActionMode;
      soldier->AttackActor(raider, 0);
      clickedAt = frames;
    }
    if (clickedAt == 0 || savedAt > 0) return;
    const auto& rifle = soldier->Weapon;
    if (firedAt == 0) {
      for (const auto& t : VelmorBulletTrail::All()) {
        if (rifle && t->WeaponName == rifle->Name) trail = t;
      }
      if (trail) firedAt = frames;
    }
    // The shot's second step: the trail a unit out from the muzzle, the flash two thirds grown.
    // The screenshot is of the frame this render draws.
    if (firedAt > 0 && frames == firedAt + 1 && trail && trail->Path && rifle &&
        rifle->MuzzleFlash && rifle->MuzzleFlash->Mesh) {
      const Velmor3DLine& path = *trail->Path;
      scene.length = trail->Length;
      scene.tail = Project(path.DistanceFromStart(trail->StartDist));
      scene.tip = Project(path.DistanceFromStart(trail->StartDist + trail->Length));
      cTV_3DVECTOR muzzle;
      rifle->MuzzleFlash->Mesh->GetGlobalPosition(muzzle.x, muzzle.y, muzzle.z);
      scene.muzzle = Project(muzzle);
      scene.flashEnabled = rifle->MuzzleFlash->Mesh->Enabled;
      scene.shooter = Project({soldier->XPos, muzzle.y, soldier->ZPos});
      scene.target = Project({raider->XPos, muzzle.y, raider->ZPos});
      VelmorGame::GraphicsEngine->TakeScreenshot(shot, 3, nullptr);
      savedAt = frames;
    }
    if (savedAt > 0) VelmorGame::Terminate();
  });
  ASSERT_EQ(code, 0);
  ASSERT_GT(ready, 0) << "the player never had the turn";
  ASSERT_GT(clickedAt, 0);
  EXPECT_EQ(mode, VelmorGame::ACTIONMODE_ATTACK) << "the aimed-shot button did not take";
  ASSERT_GT(firedAt, 0) << "the soldier never fired";
  ASSERT_GT(savedAt, 0);
  EXPECT_EQ(scene.flashEnabled, 1);
  EXPECT_GT(scene.length, 0.5f);
  const Image image = ReadPng(shot);
  ASSERT_FALSE(image.Empty());
  ASSERT_EQ(image.width, kWidth);

  // The trail's stretch runs from the muzzle towards the raider: its tip is nearer the raider on
  // the screen than its tail, and it lies along the line between the two soldiers.
  auto distance = [](ScreenPoint a, ScreenPoint b) { return std::hypot(a.x - b.x, a.y - b.y); };
  const float span = distance(scene.tail, scene.tip);
  ASSERT_GT(span, 20.0f) << "the trail is too short on the screen to be seen";
  EXPECT_LT(distance(scene.tip, scene.target), distance(scene.tail, scene.target));
  const float dx = scene.target.x - scene.shooter.x, dy = scene.target.y - scene.shooter.y;
  const float across =
      std::abs((scene.tip.x - scene.shooter.x) * dy - (scene.tip.y - scene.shooter.y) * dx) /
      std::hypot(dx, dy);
  EXPECT_LT(across, 40.0f) << "the trail leaves the line of fire";

  // Drawn in its colour along its stretch, beyond the flash around the muzzle.
  int drawn = 0, samples = 0;
  for (float k = 0.45f; k <= 0.951f; k += 0.05f) {
    const ScreenPoint p{scene.tail.x + (scene.tip.x - scene.tail.x) * k,
                        scene.tail.y + (scene.tip.y - scene.tail.y) * k};
    ++samples;
    drawn += CountAround(image, p, 1, TrailColoured) > 0 ? 1 : 0;
  }
  EXPECT_GE(drawn, samples * 3 / 4) << drawn << " of " << samples << " points of the trail";
  // The flash's blades, orange, at the muzzle.
  EXPECT_GT(CountAround(image, scene.muzzle, 8, FlashColoured), 6) << "no flash at the muzzle";
  // Neither colour anywhere else on the screen.
  int strayTrail = 0, strayFlash = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const ScreenPoint p{static_cast<float>(x), static_cast<float>(y)};
      const uint32_t c = image.At(x, y);
      if (TrailColoured(c) && DistanceToSegment(p, scene.tail, scene.tip) > 15.0f) ++strayTrail;
      if (FlashColoured(c) && distance(p, scene.muzzle) > 30.0f) ++strayFlash;
    }
  }
  EXPECT_EQ(strayTrail, 0) << "trail colour away from the trail";
  EXPECT_EQ(strayFlash, 0) << "flash colour away from the muzzle";
}

}  // namespace
}  // namespace velmor::test
