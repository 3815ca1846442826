/*
 * Draws small scenes through the OpenGL renderer and compares single pixels with colours known
 * beforehand. A drawing test fills the global stores, opens the frame with BeginFrame and records
 * its draws in the order they should land; EndFrameAndShoot then presents the frame and returns it
 * as a decoded image. Project finds 3D points on the screen, while 2D draws are checked at their
 * own pixel coordinates. The stores, the draw log and the active renderer are shared by the whole
 * program, so state is reset around each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/gfx/core/Device.h"
#include "platform/gfx/geometry/SceneMeshes.h"
#include "platform/gfx/surfaces/Fonts.h"
#include "platform/gfx/surfaces/Lights.h"
#include "tests/platform/gfx/gl/GlTestSupport.h"

namespace velmor::test {
namespace {

namespace gfx = platform::gfx;

// The box spans x -4 to -2 and the posed quad x 2 to 4, so the origin between them shows
// background unless the quad stayed at its bind place.
TEST_F(GlRendererTest, SceneOf3DAnd2DShowsWhereEachIsDrawn) {
  const int box = LitBox({-3, 0, 0}, SolidTexture(0xFFFF0000u));
  const int actor = TwoBoneActor(0xFF00FF00u);
  // The known pose: the hand bone carried 3 units to the right of where the quad was bound.
  gfx::ActorObject* a = gfx::ActorTable().Find(actor);
  a->boneGlobalOverrides[1] = gfx::Translation({3, 0, 0});
  a->PoseChanged();
  const int font = gfx::FontStore::Instance().CreateFromTypeface(gfx::Font::Texture, "DejaVu Sans",
                                                                 "label", 24, 0);
  gfx::Font* f = gfx::FontStore::Instance().Get(font);
  ASSERT_NE(f, nullptr);
  float textW = 0, textH = 0;
  gfx::FontStore::Measure(*f, "Velmor", textW, textH);
  // Real measures: no longer the synthetic 0.6 x size cells.
  EXPECT_GT(textW, 40);
  EXPECT_NE(textW, 6 * 14.0f);

  BeginFrame();
  gfx::RecordMeshDraw(box, *gfx::MeshTable().Find(box));
  gfx::RecordActorDraw(actor, *a);
  gfx::DrawLog::Instance().Record("Draw_FilledBox",
                                  {gfx::DrawArg::F(10), gfx::DrawArg::F(10), gfx::DrawArg::F(60),
                                   gfx::DrawArg::F(40), gfx::DrawArg::I(int(0xFFFFFF00u))});
  gfx::DrawLog::Instance().Record(
      "TextureFont_DrawText", {gfx::DrawArg::T("Velmor"), gfx::DrawArg::F(20), gfx::DrawArg::F(180),
                               gfx::DrawArg::I(-1), gfx::DrawArg::I(font)});
  gfx::Image shot = EndFrameAndShoot();
  ASSERT_EQ(shot.width, kWidth);
  ASSERT_EQ(shot.height, kHeight);

  int x = 0, y = 0;
  Project({-3, 0, 0}, x, y);
  EXPECT_TRUE(Near(shot.At(x, y), 0xFFFF0000u)) << "the lit box at " << x << "," << y;
  Project({3, 0, 0}, x, y);
  EXPECT_TRUE(Near(shot.At(x, y), 0xFF00FF00u)) << "the posed actor at " << x << "," << y;
  Project({0, 0, 0}, x, y);
  EXPECT_TRUE(Near(shot.At(x, y), kClear)) << "the bind place the pose left";
  EXPECT_TRUE(Near(shot.At(35, 25), 0xFFFFFF00u)) << "the 2D rectangle";
  EXPECT_TRUE(Near(shot.At(5, 5), kClear));
  EXPECT_TRUE(Near(shot.At(65, 25), kClear)) << "right of the rectangle";

  // The text's ink lies inside its measured box, and there is ink.
  int inkInside = 0, inkOutside = 0;
  // The band starts 20 rows above the text and at the screen's left edge, so glyphs set too high
  // or too far left count as ink outside.
  for (int py = 160; py < 235; ++py)
    for (int px = 0; px < kWidth / 2; ++px) {
      // White text blended over a background without red gives a red of 255 x coverage, so the
      // tolerance of 40 passes over edge pixels covered by less than about 16 percent.
      bool ink = !Near(shot.At(px, py), kClear, 40);
      // The measures can be fractional: a width of 70.4 becomes 70 + 1, which keeps the partly
      // covered last column, px 90, inside.
      bool inside = px >= 20 && px < 20 + int(textW) + 1 && py >= 180 && py < 180 + int(textH) + 1;
      (inside ? inkInside : inkOutside) += ink ? 1 : 0;
    }
  EXPECT_GT(inkInside, 50);
  EXPECT_EQ(inkOutside, 0);

  const gfx::GlFrameStats stats = gfx::LastGlFrameStats();
  // One call each for box, actor, rectangle and text: the six letters go out together.
  EXPECT_EQ(stats.drawCalls, 4);
  // The draw log is the stand-in's record, whatever the renderer.
  EXPECT_EQ(gfx::DrawLog::Instance().Calls().size(), 4u);
}

TEST_F(GlRendererTest, RenderSurfaceDrawnIntoShowsOnTheBox) {
  gfx::RenderTargets& targets = gfx::RenderTargets::Instance();
  const int surface = targets.Create(64, 64, false);
  ASSERT_NE(surface, 0);
  targets.Get(surface)->background = 0xFFFF00FFu;
  const int box = LitBox({0, 0, 0}, targets.Get(surface)->texture);

  BeginFrame();
  ASSERT_TRUE(targets.StartRender(surface, true));
  gfx::DrawLog::Instance().Record("Draw_FilledBox",
                                  {gfx::DrawArg::F(0), gfx::DrawArg::F(0), gfx::DrawArg::F(64),
                                   gfx::DrawArg::F(32), gfx::DrawArg::I(int(0xFF00FFFFu))});
  // Ended before the box is recorded, so that the box goes to the back buffer and does not sample
  // the surface while it is still being drawn into.
  targets.EndRender(surface);
  gfx::RecordMeshDraw(box, *gfx::MeshTable().Find(box));
  gfx::Image shot = EndFrameAndShoot();

  // The upper half of the surface is cyan, the lower half its magenta background, and the box
  // shows both the right way up.
  int x = 0, y = 0;
  Project({0, 0.5f, -1}, x, y);
  EXPECT_TRUE(Near(shot.At(x, y), 0xFF00FFFFu)) << "upper half at " << x << "," << y;
  Project({0, -0.5f, -1}, x, y);
  EXPECT_TRUE(Near(shot.At(x, y), 0xFFFF00FFu)) << "lower half at " << x << "," << y;

  // The surface read back as a texture holds what was drawn into it.
  std::string path = dir_.File("surface.png");
  ASSERT_TRUE(
      gfx::TextureStore::Instance().Save(targets.Get(surface)->texture, path, gfx::kSavePng));
  gfx::Image saved;
  std::string error;
  ASSERT_TRUE(gfx::DecodePng(ReadFile(path), saved, error)) << error;
  // Row 10 is in the cyan rectangle (rows 0 to 31) and row 50 below it, so a file written bottom
  // row first would swap the two colours and fail.
  EXPECT_TRUE(Near(saved.At(10, 10), 0xFF00FFFFu));
  EXPECT_TRUE(Near(saved.At(10, 50), 0xFFFF00FFu));
}

// The shadow pass's order: a 3D draw into a surface that has a camera of its own, ended, and then
// the frame's clear of the back buffer before anything else is drawn.
TEST_F(GlRendererTest, SurfaceWithItsOwnCameraKeepsWhatWasDrawnBeforeTheFramesClear) {
  gfx::RenderTargets& targets = gfx::RenderTargets::Instance();
  const int surface = targets.Create(64, 64, false);
  ASSERT_NE(surface, 0);
  targets.Get(surface)->background = 0xFF000000u;
  // Left of the view camera's sight, straight ahead of the surface's own camera.
  const int box = LitBox({-30, 0, 0}, SolidTexture(0xFFFF0000u));
  const int own = gfx::CameraTable().Add(std::make_unique<gfx::CameraObject>());
  gfx::CameraObject* camera = gfx::CameraTable().Find(own);
  camera->transform.SetPosition({-30, 0, -10});
  camera->nearPlane = 1;
  camera->farPlane = 100;
  targets.Get(surface)->cameraObject = own;

  BeginFrame();
  EndFrameAndShoot();
  ASSERT_TRUE(targets.StartRender(surface, true));
  gfx::RecordMeshDraw(box, *gfx::MeshTable().Find(box));
  targets.EndRender(surface);
  // This clear is meant for the back buffer; if it reached the surface, the red read back below
  // would be gone.
  BeginFrame();
  EndFrameAndShoot();

  gfx::Image seen;
  ASSERT_TRUE(gfx::ActiveRenderer().ReadSurface(surface, seen));
  ASSERT_EQ(seen.width, 64);
  EXPECT_TRUE(Near(seen.At(32, 32), 0xFFFF0000u)) << "the box in the middle of the surface";
  EXPECT_TRUE(Near(seen.At(2, 2), 0xFF000000u)) << "the surface's background in its corner";
}

TEST_F(GlRendererTest, TwoDimensionalDrawsLandInOrder) {
  // Lays out one vertex as eleven arguments: x, y, colour and eight zeros. The fan is then 3
  // leading values plus 4 x 11, 47 in all.
  auto vertex = [](float x, float y, int color) {
    std::vector<gfx::DrawArg> v{gfx::DrawArg::F(x), gfx::DrawArg::F(y), gfx::DrawArg::I(color)};
    for (int k = 0; k < 8; ++k) v.push_back(gfx::DrawArg::F(0));
    return v;
  };
  std::vector<gfx::DrawArg> fan{gfx::DrawArg::I(0), gfx::DrawArg::I(6), gfx::DrawArg::I(4)};
  const int red = int(0xFFFF0000u);
  // Only the first corner is spelled std::pair: it fixes the element type for the bare braces
  // after it. The corners go round the square in order, so the fan fills all of it.
  for (auto [x, y] : {std::pair{100.0f, 100.0f}, {200, 100}, {200, 200}, {100, 200}}) {
    auto v = vertex(x, y, red);
    fan.insert(fan.end(), v.begin(), v.end());
  }
  BeginFrame();
  gfx::DrawLog::Instance().Record("Draw_Custom", fan);
  // Drawn later, so on top of the fan.
  gfx::DrawLog::Instance().Record("Draw_FilledBox",
                                  {gfx::DrawArg::F(140), gfx::DrawArg::F(140), gfx::DrawArg::F(160),
                                   gfx::DrawArg::F(160), gfx::DrawArg::I(int(0xFF0000FFu))});
  gfx::Image shot = EndFrameAndShoot();
  EXPECT_TRUE(Near(shot.At(120, 120), 0xFFFF0000u));
  EXPECT_TRUE(Near(shot.At(150, 150), 0xFF0000FFu));
  EXPECT_TRUE(Near(shot.At(90, 150), kClear));
}

TEST_F(GlRendererTest, DeviceAnswersTheAdaptersFacts) {
  const gfx::DeviceModel& d = gfx::Device();
  // A freshly built DeviceModel still holds the default name, so a difference shows that starting
  // the renderer replaced it.
  EXPECT_NE(d.adapterName, gfx::DeviceModel().adapterName);
  EXPECT_FALSE(d.adapterName.empty());
  EXPECT_GE(d.maxTextureWidth, 1024);
}

// No fixture here, so the resets at both ends are the test's own job.
TEST(GlRendererStart, WithoutAContextStaysHeadlessAndSaysWhy) {
  platform::os::ResetPlatformState();
  // The function that makes the context current refuses, and the swap and size functions are
  // empty, so the start has to give up on the refusal alone.
  gfx::GlContext none{[] { return false; }, {}, {}};
  testing::internal::CaptureStderr();
  EXPECT_FALSE(gfx::UseOpenGlRenderer(none));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("OpenGL renderer could not start"), std::string::npos) << err;
  EXPECT_TRUE(gfx::NullRendererActive());
  platform::os::ResetPlatformState();
}

}  // namespace
}  // namespace velmor::test
