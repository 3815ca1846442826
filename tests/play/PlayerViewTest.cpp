// What the player sees: the game started on the demo mission as `--mission` starts it, in a real
// window, and its own `--screenshot` checked against the scene. What each check expects comes from
// the scene's numbers (where the soldiers' boxes and the floor project at the moment of the
// screenshot), not from a stored picture. The game's own step then hides the areas once the camera
// no longer sees them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/entities/Velmor3DActor.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/settings/VelmorGameSettings.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/level/VelmorArea.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "platform/gfx/surfaces/Image.h"
#include "tests/play/PlayTestSupport.h"

namespace velmor::test {
namespace {

// What a box of the screenshot holds: the share of pixels unlike the cleared background, the mean
// of blue minus red over its pixels, and the mean and spread of its brightness.
struct Contents {
  double drawn = 0, blueOverRed = 0, luma = 0, lumaSpread = 0;
};

Contents Measure(const Image& image, const Box& box, uint32_t background) {
  Contents c;
  const double n = box.Area();
  if (n == 0) return c;
  double sum = 0, sumSq = 0;
  ForEachPixel(image, box, [&](int, int, uint32_t p) {
    if (ColourDistance(p, background) > 12) c.drawn += 1;
    c.blueOverRed += static_cast<double>(BlueOf(p)) - static_cast<double>(RedOf(p));
    const double l = Luma(p);
    sum += l;
    sumSq += l * l;
  });
  c.drawn /= n;
  c.blueOverRed /= n;
  c.luma = sum / n;
  c.lumaSpread = std::sqrt(std::max(0.0, sumSq / n - c.luma * c.luma));
  return c;
}

// The scene as the screenshot's frame drew it: each soldier's team and projected box, and the
// projected boxes of a stretch of open floor and of a crate's face in the sun and one in shadow.
struct Scene {
  int width = 0, height = 0;
  std::vector<std::pair<int, Box>> soldiers;
  Box floor, sunlitFace, shadedFace;
  Box castShadow, openFloor;
};

class PlayerViewTest : public PlayTest {};

TEST_F(PlayerViewTest, TheDemoMissionShowsItsPaintedLitSoldiersOnTexturedFloor) {
  const std::string shot = out_.File("shot.png");
  Scene scene;
  int frames = 0, visibleAreas = 0, occludedAway = 0;
  std::string mission;
  const int code =
      Play({"--mission", "Missions/Demo/Mission.xml", "--screenshot", shot},
           [&](const std::string& part) {
             if (part != "Render") return;
             ++frames;
             // The reachable-tile overlay the turn opens with would tint the floor whose light
             // is measured: the player has switched it off in the options, as a player may.
             if (frames == 1) VelmorGameSettings::DisableTileMesh();
             // The yard as the first turn finds it: the mission's opening cutscene, which would
             // still be sweeping the camera at the screenshot, is the cutscene tests' concern.
             if (VelmorGame::CurrentMission && VelmorGame::CurrentMission->Started == 0)
               VelmorGame::CurrentMission->OnStartCutscene.clear();
             // The first turn opens on the player's soldier; the player then moves the camera
             // back over the yard, so that both squads are in the picture.
             if (frames == 40 && VelmorGame::GameCamera) {
               VelmorGame::GameCamera->SetToAbsolutePosition(6.0f, 0.0f, 6.0f, 0, 0);
               // Zoomed out as the mouse wheel does: the radius and the value it eases to.
               VelmorGame::GameCamera->SetRadius(15.0f);
               VelmorGame::GameCamera->RadiusTarget = 15.0f;
             }
             // The switch asks for the screenshot after the 60th frame; the 61st is the one saved.
             if (frames == 61) {
               VelmorGraphicsEngine& engine = *VelmorGame::GraphicsEngine;
               scene.width = engine.gWidth;
               scene.height = engine.gHeight;
               if (VelmorGame::CurrentMission) mission = VelmorGame::CurrentMission->Name;
               for (const char* name : {"Floor", "Wall"}) {
                 auto area =
                     VelmorGame::CurrentLevel ? VelmorGame::CurrentLevel->GetArea(name) : nullptr;
                 visibleAreas += area && area->IsOccluded() == 0 ? 1 : 0;
               }
               for (VelmorActor* actor : VelmorActor::AllActors) {
                 if (!actor->BaseActor) continue;
                 cTV_3DVECTOR lo, hi;
                 actor->BaseActor->GetBoundingBox(lo, hi, 0);
                 scene.soldiers.emplace_back(
                     actor->Team, ProjectedBox(Corners(lo, hi), scene.width, scene.height));
               }
               // Open floor beside the player's soldier, and two faces of the crate at (4.5, 5.5)
               // (0.8 a side): its top, which the sun (its light points to (-0.5, -1, -0.3))
               // lights, and its face towards the camera (z 5.1), which the sun does not reach.
               scene.floor = ProjectedBox(Corners({2.2f, 0.0f, 2.2f}, {3.8f, 0.0f, 3.4f}),
                                          scene.width, scene.height);
               scene.sunlitFace = ProjectedBox(Corners({4.3f, 0.8f, 5.35f}, {4.7f, 0.8f, 5.65f}),
                                               scene.width, scene.height);
               scene.shadedFace = ProjectedBox(Corners({4.3f, 0.2f, 5.1f}, {4.7f, 0.55f, 5.1f}),
                                               scene.width, scene.height);
               // The crate's cast shadow: its top edge (0.8 up) falls 0.4 towards -x and 0.24
               // towards -z, so the floor just beyond its -x side lies in it; the same stretch of
               // tiles one tile nearer the camera is in the sun.
               scene.castShadow = ProjectedBox(Corners({3.78f, 0.0f, 5.2f}, {3.98f, 0.0f, 5.5f}),
                                               scene.width, scene.height);
               scene.openFloor = ProjectedBox(Corners({3.78f, 0.0f, 4.2f}, {3.98f, 0.0f, 4.5f}),
                                              scene.width, scene.height);
             }
             // Then the camera turns to an empty stretch beyond the level: the game's step hides
             // the areas it no longer sees.
             if (frames == 62 && VelmorGame::GameCamera) {
               VelmorGame::GameCamera->SetToAbsolutePosition(200.0f, 0.0f, 200.0f, 0, 0);
             }
             if (frames == 65) {
               for (const char* name : {"Floor", "Wall"}) {
                 auto area =
                     VelmorGame::CurrentLevel ? VelmorGame::CurrentLevel->GetArea(name) : nullptr;
                 occludedAway += area && area->IsOccluded() == 1 ? 1 : 0;
               }
             }
             if (frames == 66 || frames > 400) VelmorGame::Terminate();
           });
  ASSERT_EQ(code, 0);
  ASSERT_EQ(frames, 66);
  EXPECT_EQ(visibleAreas, 2) << "an area in view was hidden";
  EXPECT_EQ(occludedAway, 2) << "the areas out of view were not hidden";
  EXPECT_FALSE(mission.empty()) << "the mission was not loaded";

  const Image image = ReadPng(shot);
  ASSERT_FALSE(image.Empty());
  EXPECT_EQ(image.width, kWidth);
  EXPECT_EQ(image.height, kHeight);
  EXPECT_EQ(scene.width, kWidth);
  EXPECT_EQ(scene.height, kHeight);
  const uint32_t background = image.At(0, 0);

  // Both teams' soldiers stand in sight, drawn over most of their boxes, each in its team's hue.
  ASSERT_EQ(scene.soldiers.size(), 2u);
  double blueTeam = 0, redTeam = 0;
  for (const auto& [team, box] : scene.soldiers) {
    SCOPED_TRACE("team " + std::to_string(team));
    ASSERT_GT(box.Area(), 200) << "the soldier is not in view";
    const Contents c = Measure(image, box, background);
    // A soldier holding a rifle in its idle pose reaches out with both arms, so its body covers
    // less of its box than one standing with empty hands; a soldier against the black beyond the
    // floor shows exactly that share.
    EXPECT_GT(c.drawn, 0.4);
    (team == 1 ? blueTeam : redTeam) = c.blueOverRed;
  }
  EXPECT_GT(blueTeam, redTeam + 20.0) << "the two teams' soldiers look alike";

  // The floor is textured: its brightness varies well beyond a flat fill's.
  ASSERT_GT(scene.floor.Area(), 400);
  const Contents floor = Measure(image, scene.floor, background);
  EXPECT_GT(floor.drawn, 0.95);
  EXPECT_GT(floor.lumaSpread, 6.0);

  // The same wood is brighter where the sun falls on it than on the face in its own shadow.
  ASSERT_GT(scene.sunlitFace.Area(), 50);
  ASSERT_GT(scene.shadedFace.Area(), 50);
  const Contents sunlit = Measure(image, scene.sunlitFace, background);
  const Contents shaded = Measure(image, scene.shadedFace, background);
  EXPECT_GT(sunlit.luma, shaded.luma * 1.25) << sunlit.luma << " in the sun, " << shaded.luma;

  // The crate casts its shadow on the floor: the shadow map is drawn from the sun and read back
  // where the floor is drawn.
  ASSERT_GT(scene.castShadow.Area(), 30);
  ASSERT_GT(scene.openFloor.Area(), 30);
  const Contents inShadow = Measure(image, scene.castShadow, background);
  const Contents inSun = Measure(image, scene.openFloor, background);
  EXPECT_GT(inSun.luma, inShadow.luma * 1.25) << inSun.luma << " in the sun, " << inShadow.luma;
}

}  // namespace
}  // namespace velmor::test
