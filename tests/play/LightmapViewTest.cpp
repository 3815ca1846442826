// The demo level baked by the level compiler's command, then played as a player plays it with the
// dynamic lighting switched off (the areas wear their fallback surfaces, which carry the baked
// light) and no shadow map: in the game's own screenshot, the doorway's floor is darker in the
// corners by the jambs, against the middle of the doorway, than the same picture shows with the
// floor's plain fallback surface. The player skips the mission's opening cutscene first, which
// would otherwise take the camera.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/brushes/VelmorBrushObjectLibrary.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/level/VelmorArea.h"
#include "game/world/level/VelmorLevel.h"
#include "platform/gfx/surfaces/Image.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/support/LevelCompiler.h"

namespace velmor::test {
namespace {

// The inside (a pixel in from its edges) of the projection of a floor rectangle.
Box FloorBox(float x0, float z0, float x1, float z1, int width, int height) {
  float sx0 = 1e9f, sy0 = 1e9f, sx1 = -1e9f, sy1 = -1e9f;
  for (float x : {x0, x1}) {
    for (float z : {z0, z1}) {
      const ScreenPoint s = Project(x, 0, z);
      sx0 = std::min(sx0, s.x), sy0 = std::min(sy0, s.y);
      sx1 = std::max(sx1, s.x), sy1 = std::max(sy1, s.y);
    }
  }
  auto clampTo = [](float v, int hi) { return std::clamp(static_cast<int>(v), 0, hi); };
  return {clampTo(sx0 + 1, width), clampTo(sy0 + 1, height), clampTo(sx1 - 1, width),
          clampTo(sy1 - 1, height)};
}

double MeanLuma(const Image& image, const Box& box) {
  double sum = 0;
  ForEachPixel(image, box, [&](int, int, uint32_t p) { sum += Luma(p); });
  return box.Area() > 0 ? sum / box.Area() : 0.0;
}

class LightmapViewTest : public PlayTest {};

// The mean brightness of the strips by the jambs over that of the middle strip.
double FootOverOpen(const Image& image, const std::vector<Box>& foot,
                    const std::vector<Box>& open) {
  double f = 0, o = 0;
  for (std::size_t i = 0; i < foot.size(); ++i) {
    f += MeanLuma(image, foot[i]);
    o += MeanLuma(image, open[i]);
  }
  return o > 0 ? f / o : 0.0;
}

TEST_F(LightmapViewTest, TheBakedDemoDarkensTheDoorwayFloorByTheJambs) {
  const std::string log = out_.File("compile.txt");
  ASSERT_EQ(RunLevelCompiler(base_.Dir(),
                             {"--lightmaps", "--threads", "2", "Levels/Demo/Level.xml"}, log),
            0)
      << ReadFile(log);

  const std::string shot = out_.File("shot.png"), plainShot = out_.File("plain.png");
  std::vector<Box> foot, open;
  // The frame on which the view is set up: a few steps after the player's skip.
  int frames = 0, baked = 0, setUp = 0;
  const int code = Play(
      {"--mission", "Missions/Demo/Mission.xml", "--screenshot", shot},
      [&](const std::string& part) {
        // The player skips the mission's opening cutscene, which would hold the camera.
        if (part == "Input" && setUp == 0 && !VelmorCutscene::ActiveEvents().empty()) {
          VelmorCutscene::SkipToEnd();
          setUp = frames + 10;
          return;
        }
        if (part != "Render") return;
        ++frames;
        VelmorLevel* level = VelmorGame::CurrentLevel.get();
        if (setUp == 0) {
          if (frames > 400) VelmorGame::Terminate();
          return;
        }
        if (frames == setUp && level) {
          baked = level->LightmapsCompiled;
          // Dynamic lighting off: the areas wear their fallback surfaces, with the baked light.
          level->DisableDynamicLighting();
          // And no shadow map: the sun's shadow of the wall lies on its foot on this side.
          level->DisableDynamicShadows();
          // Close to the wall's foot, on the open side.
          if (VelmorGame::GameCamera) {
            VelmorGame::GameCamera->SetToAbsolutePosition(7.5f, 0.0f, 3.8f, 0, 0);
            VelmorGame::GameCamera->SetRadius(3.0f);
          }
        }
        if (frames == setUp + 31) {
          const int w = VelmorGame::GraphicsEngine->gWidth, h = VelmorGame::GraphicsEngine->gHeight;
          // In front of the wall's face (z 4.4) between the doorway's jambs (x 7 and 8): the
          // strips by the jambs, and the same strip in the middle.
          for (float x : {7.02f, 7.85f}) {
            foot.push_back(FloorBox(x, 4.26f, x + 0.13f, 4.4f, w, h));
            open.push_back(FloorBox(7.435f, 4.26f, 7.565f, 4.4f, w, h));
          }
        }
        // Then the same view with the floor's plain fallback surface, as the control.
        if (frames == setUp + 32 && level) {
          auto plain = std::dynamic_pointer_cast<VelmorBrush>(
              VelmorBrushObjectLibrary::Main().GetObjectFromLibrary("\\Surfaces\\", "FloorFB"));
          if (auto floor = level->GetArea("Floor"); floor && plain)
            floor->PaintFallback(plain, 0, 0);
          VelmorGame::GraphicsEngine->TakeScreenshot(plainShot, 3, nullptr);
        }
        if (frames == setUp + 34 || frames > 400) VelmorGame::Terminate();
      });
  ASSERT_EQ(code, 0);
  ASSERT_GT(setUp, 0) << "the opening cutscene never started";
  ASSERT_EQ(frames, setUp + 34);
  EXPECT_EQ(baked, 1);
  const Image image = ReadPng(shot), plainImage = ReadPng(plainShot);
  ASSERT_FALSE(image.Empty());
  ASSERT_FALSE(plainImage.Empty());
  for (std::size_t i = 0; i < foot.size(); ++i) {
    ASSERT_GT(foot[i].Area(), 40) << "the wall's foot is not in view";
    ASSERT_GT(open[i].Area(), 40);
  }
  const double bakedRatio = FootOverOpen(image, foot, open);
  const double plainRatio = FootOverOpen(plainImage, foot, open);
  // The baked light is all that differs between the two pictures, and it darkens the strips by
  // the jambs against the middle of the doorway (measured: 1.32 against 1.38).
  EXPECT_LT(bakedRatio, plainRatio - 0.02) << "baked " << bakedRatio << ", plain " << plainRatio;
}

}  // namespace
}  // namespace velmor::test
