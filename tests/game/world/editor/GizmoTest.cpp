// The editor's transform gizmo on the demo data's widget meshes and axis brushes: its handles
// picked through the engine's mouse picks, the drag in each mode, snapping, Shift-clone and the
// widget's size on screen.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "foundation/tv3d65/core/CTVCamera.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/settings/VelmorDevPreferences.h"
#include "game/world/editor/Gizmo3D.h"
#include "gui/input/VelmorGUIKeyboard.h"
#include "gui/input/VelmorMouseState.h"
#include "gui/system/qnGUISystem.h"
#include "tests/support/DemoData.h"
#include "tests/support/GraphicsTestSupport.h"

namespace velmor::test {
namespace {

class GizmoTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    const std::string& data = DemoDataCopy();
    working_ = std::make_unique<WorkingFolder>(data);
    engine_->Initialize(data, 800, 600, 1, 32, 0, 1, 0, 0, nullptr, nullptr);
    started_ = true;
    VelmorGame::GraphicsEngine = std::shared_ptr<VelmorGraphicsEngine>(engine_.get(), [](auto*) {});
    VelmorGame::MouseState = std::make_shared<VelmorMouseState>();
    VelmorGame::DevPreferences = std::make_shared<VelmorDevPreferences>();
    qnGUISystem::ScreenWidth = 800;
    qnGUISystem::ScreenHeight = 600;
    // The editor camera straight down +z at the origin, eight units away.
    engine_->TVScene->SetCamera(0, 0, -8, 0, 0, 0);
    camera_ = engine_->TVScene->GetCamera();
    gizmo_ = Gizmo3D::create(camera_);
    crate_ = engine_->CreateBox(0.5f, 0.5f, 0.5f, 0);
    gizmo_->AttachEntity(crate_);
    gizmo_->SetPositionMode();
  }
  void TearDown() override {
    gizmo_->Destroy();
    VelmorGUIKeyboard::KeyState[Gizmo3D::kLeftShiftKey] = 0;
    VelmorGame::GraphicsEngine.reset();
    GraphicsTest::TearDown();
    working_.reset();
  }

  // One step with the mouse over the world point (or off the widget) and the buttons' changes.
  void Step(const cTV_3DVECTOR& over, int left = 0, int right = 0) {
    float sx = 0, sy = 0;
    engine_->Project3DPointTo2D(over.x, over.y, over.z, sx, sy);
    VelmorMouseState::X = static_cast<int>(std::lround(sx));
    VelmorMouseState::Y = static_cast<int>(std::lround(sy));
    VelmorMouseState& mouse = *VelmorGame::MouseState;
    mouse.MB1C = left;
    mouse.MB2C = right;
    gizmo_->Update();
  }
  // A point on a handle's head: the widget is scaled to 0.12 of the camera's distance.
  cTV_3DVECTOR Head(float x, float y, float z) const {
    float px = 0, py = 0, pz = 0;
    gizmo_->PositionWidgetMesh->GetPosition(px, py, pz);
    const float s = 0.12f * std::sqrt(px * px + py * py + (pz + 8) * (pz + 8));
    return {px + x * 0.93f * s, py + y * 0.93f * s, pz + z * 0.93f * s};
  }
  static std::string NameOf(const std::shared_ptr<VelmorBrush>& b) {
    return b ? b->CatalogueName : "(none)";
  }
  std::string Painted(int group) const {
    auto w = gizmo_->CurrentWidget();
    return w && group < static_cast<int>(w->Brush.size()) ? NameOf(w->Brush[group]) : "(none)";
  }

  std::unique_ptr<WorkingFolder> working_;
  std::shared_ptr<CTVCamera> camera_;
  std::shared_ptr<Gizmo3D> gizmo_;
  std::shared_ptr<Velmor3DMesh> crate_;
};

TEST_F(GizmoTest, TheWidgetKeepsItsScreenSizeByScalingWithTheCamerasDistance) {
  struct Case {
    float distance, scale;
  };
  for (const Case& c : {Case{8, 0.96f}, Case{16, 1.92f}, Case{2.5f, 0.3f}}) {
    engine_->TVScene->SetCamera(0, 0, -c.distance, 0, 0, 0);
    gizmo_->Update();
    float sx = 0, sy = 0, sz = 0;
    gizmo_->PositionWidgetMesh->GetScale(sx, sy, sz);
    EXPECT_NEAR(sx, c.scale, 1e-4f) << "at " << c.distance;
    EXPECT_NEAR(sz, c.scale, 1e-4f);
  }
}

TEST_F(GizmoTest, RightHoldingAHandleSnapsItsCoordinateToThePreferenceStep) {
  struct Case {
    float from, step, snapped;
  };
  for (const Case& c : {Case{2.6f, 0.5f, 2.5f}, Case{-2.8f, 0.5f, -3.0f}, Case{2.74f, 0.25f, 2.75f},
                        Case{0.49f, 1.0f, 0.0f}, Case{-0.5f, 1.0f, -1.0f}}) {
    SCOPED_TRACE(std::to_string(c.from) + " by " + std::to_string(c.step));
    VelmorGame::DevPreferences->PositionSnapX = c.step;
    crate_->SetPosition(c.from, 0, 0);
    gizmo_->AttachEntity(crate_);
    Step(Head(1, 0, 0));
    ASSERT_EQ(gizmo_->XAxisActive, 1);
    Step(Head(1, 0, 0), 0, 1);  // right button down, no movement
    EXPECT_EQ(gizmo_->XAxisHeldRight, 1);
    gizmo_->UpdateActiveAxes(0, 0);
    float x = 0, y = 0, z = 0;
    crate_->GetPosition(x, y, z);
    EXPECT_FLOAT_EQ(x, c.snapped);
    EXPECT_FLOAT_EQ(gizmo_->AttachedX, c.snapped);
    Step(Head(1, 0, 0), 0, -1);
    EXPECT_EQ(gizmo_->XAxisHeldRight, 0);
  }
}

TEST_F(GizmoTest, AScriptedDragHighlightsHoldsAndMovesTheCrateAlongTheHandle) {
  EXPECT_EQ(Painted(2), "RedAxis");
  Step(Head(1, 0, 0));
  EXPECT_EQ(gizmo_->XAxisActive, 1);
  EXPECT_EQ(gizmo_->YAxisActive, 0);
  EXPECT_EQ(Painted(2), "YellowAxis");
  Step(Head(1, 0, 0), 1);
  EXPECT_EQ(gizmo_->XAxisHeld, 1);
  // Thirty pixels right and some up: only x moves, by 0.01 a pixel (the camera is unturned).
  gizmo_->UpdateActiveAxes(30, -12);
  float x = 0, y = 0, z = 0;
  crate_->GetPosition(x, y, z);
  EXPECT_NEAR(x, 0.3f, 1e-4f);
  EXPECT_FLOAT_EQ(y, 0);
  EXPECT_FLOAT_EQ(z, 0);
  // Held, the handle stays held even with the mouse off it; released, moving off clears it.
  Step({3, 3, 0});
  EXPECT_EQ(gizmo_->XAxisActive, 1);
  Step({3, 3, 0}, -1);
  EXPECT_EQ(gizmo_->XAxisHeld, 0);
  EXPECT_EQ(gizmo_->XAxisActive, 0);
  EXPECT_EQ(Painted(2), "RedAxis");
  // The up handle moves straight with the screen's vertical.
  Step(Head(0, 1, 0));
  ASSERT_EQ(gizmo_->YAxisActive, 1);
  Step(Head(0, 1, 0), 1);
  gizmo_->UpdateActiveAxes(0, -20);
  crate_->GetPosition(x, y, z);
  EXPECT_NEAR(y, 0.2f, 1e-4f);
}

TEST_F(GizmoTest, ShiftOverAHandleClonesOnceAndTheDragMovesTheClone) {
  int clones = 0;
  std::shared_ptr<Velmor3DMesh> copy;
  gizmo_->SetClonedQNCallback([&](const std::shared_ptr<Velmor3DEntity>&) {
    ++clones;
    copy = engine_->CreateBox(0.5f, 0.5f, 0.5f, 0);
    copy->SetPosition(0, 0, 0);
    return copy;
  });
  Step(Head(1, 0, 0));
  VelmorGUIKeyboard::KeyState[Gizmo3D::kLeftShiftKey] = 1;
  gizmo_->UpdateActiveAxes(10, 0);  // no button needed; nothing moves in the cloning step
  EXPECT_EQ(clones, 1);
  EXPECT_EQ(gizmo_->PermitCloning, 0);
  EXPECT_EQ(gizmo_->AttachedEntity, copy);
  Step(Head(1, 0, 0));
  Step(Head(1, 0, 0), 1);
  gizmo_->UpdateActiveAxes(20, 0);
  EXPECT_EQ(clones, 1);
  float x = 0, y = 0, z = 0;
  copy->GetPosition(x, y, z);
  EXPECT_NEAR(x, 0.2f, 1e-4f);
  crate_->GetPosition(x, y, z);
  EXPECT_FLOAT_EQ(x, 0);
  // Off the widget and back re-arms cloning.
  Step(Head(1, 0, 0), -1);
  Step({3, 3, 0});
  EXPECT_EQ(gizmo_->PermitCloning, 1);
  // Without a callback, Shift over a handle holds it still.
  gizmo_->SetClonedQNCallback(nullptr);
  Step(Head(1, 0, 0));
  Step(Head(1, 0, 0), 1);
  gizmo_->UpdateActiveAxes(20, 0);
  copy->GetPosition(x, y, z);
  EXPECT_NEAR(x, 0.2f, 1e-4f);
}

TEST_F(GizmoTest, ScaleModeShowsUniformScaleAndScalesByTheMouse) {
  gizmo_->SetScaleMode();
  EXPECT_EQ(Painted(0), "BlueAxis");
  Step(Head(0, 1, 0));
  ASSERT_EQ(gizmo_->YAxisActive, 1);
  Step(Head(0, 1, 0), 1);
  for (int g = 0; g < 3; ++g) EXPECT_EQ(Painted(g), "YellowAxis") << "group " << g;
  gizmo_->UpdateActiveAxes(0, -10);  // up ten pixels: (1 + 0.1) times
  float sx = 0, sy = 0, sz = 0;
  crate_->GetScale(sx, sy, sz);
  EXPECT_NEAR(sx, 1.1f, 1e-4f);
  EXPECT_NEAR(sz, 1.1f, 1e-4f);
  EXPECT_NEAR(gizmo_->AttachedScale, 1.1f, 1e-4f);
  Step(Head(0, 1, 0), -1);
  EXPECT_EQ(Painted(0), "BlueAxis");
  EXPECT_EQ(Painted(2), "RedAxis");
}

}  // namespace
}  // namespace velmor::test
