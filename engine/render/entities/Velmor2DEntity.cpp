/*
 * Keeps screen-space entities in shared lists, smooths their movement between logic steps and
 * draws the enabled ones in two layers. Dynamic entities go through a fixed cycle: Capture_Begin
 * before a logic step, Capture_End after it, then Tween with a fraction for each drawn frame,
 * which writes the blended values back into the live fields. Static entities are left out of that
 * cycle. Renderable entities also join a render list, which is walked once for those below the GUI
 * and once for those above it.
 */
#include "engine/render/entities/Velmor2DEntity.h"

#include "engine/render/entities/Velmor2DRenderableEntity.h"
#include "engine/render/entities/Velmor3DEntity.h"
#include "foundation/tv3d65/core/CTVMathLibrary.h"

Velmor2DEntity::Velmor2DEntity() {
  DynamicList().PushBack(DynamicLink);
  Static = 0;
  // A new entity has no earlier state to blend from, so its first captured step must snap into
  // place.
  DoNotTween = 1;
}

Velmor2DEntity::~Velmor2DEntity() = default;

Velmor2DEntity::List& Velmor2DEntity::StaticList() {
  // The list is created on first use and never deleted, so it stays valid for entities constructed
  // or destroyed during static initialization and exit.
  static List* list = new List;
  return *list;
}

Velmor2DEntity::List& Velmor2DEntity::DynamicList() {
  static List* list = new List;
  return *list;
}

int Velmor2DEntity::ToggleEnabled() {
  // The result is exactly 0 or 1, which matters because RenderLayer draws only entities whose
  // Enabled equals 1.
  Enabled = Enabled ? 0 : 1;
  return 0;
}

std::string Velmor2DEntity::getName() {
  return Name;
}

int Velmor2DEntity::SetPosition(float x, float y) {
  X = x, Y = y;
  return 0;
}

int Velmor2DEntity::GetPosition(float& x, float& y) {
  x = X, y = Y;
  return 0;
}

cTV_2DVECTOR Velmor2DEntity::GetPositionVector() {
  return {X, Y};
}

int Velmor2DEntity::SetScale(float x, float y) {
  XScale = x, YScale = y;
  return 0;
}

int Velmor2DEntity::GetScale(float& x, float& y) {
  x = XScale, y = YScale;
  return 0;
}

cTV_2DVECTOR Velmor2DEntity::GetScaleVector() {
  return {XScale, YScale};
}

int Velmor2DEntity::SetRotation(float a) {
  Angle = a;
  return 0;
}

float Velmor2DEntity::GetRotation() {
  return Angle;
}

// For example, 350 turned by 20 gives 370 and ends at 10, while 5 turned by -15 gives -10 and ends
// at 350.
int Velmor2DEntity::Turn(float a) {
  Angle += a;
  while (Angle > 360.0f) Angle -= 360.0f;
  while (Angle < 0.0f) Angle += 360.0f;
  return 0;
}

int Velmor2DEntity::SetStatic() {
  DynamicLink.Unlink();
  StaticList().PushBack(StaticLink);
  Static = 1;
  return 0;
}

int Velmor2DEntity::SetDynamic() {
  StaticLink.Unlink();
  DynamicList().PushBack(DynamicLink);
  // The captured values date from before the entity became static; without this flag it would
  // slide from that old place to its current one.
  DoNotTween = 1;
  Static = 0;
  return 0;
}

int Velmor2DEntity::Destroy() {
  DynamicLink.Unlink();
  StaticLink.Unlink();
  return 0;
}

int Velmor2DEntity::CaptureAllDynamic_Begin() {
  DynamicList().ForEach([](Velmor2DEntity& e) {
    // The link is tested again because an entity's own callback may take entities off the list
    // during the walk.
    if (e.DynamicLink.Linked()) e.Capture_Begin();
  });
  return 0;
}

int Velmor2DEntity::CaptureAllDynamic_End() {
  DynamicList().ForEach([](Velmor2DEntity& e) {
    if (e.DynamicLink.Linked()) e.Capture_End();
  });
  return 0;
}

int Velmor2DEntity::TweenAll(float f) {
  DynamicList().ForEach([f](Velmor2DEntity& e) {
    if (e.DynamicLink.Linked()) e.Tween(f);
  });
  return 0;
}

int Velmor2DEntity::Capture_Begin() {
  // The fields are not reset: logic in the step sees the values of the last drawn frame.
  if (DoNotTween == 1) {
    TweenTo_PositionVector = {X, Y};
    TweenTo_Rotation = Angle;
    TweenTo_ScaleVector = {XScale, YScale};
  }
  // The end of the previous step becomes the start of this one, so movement continues without a
  // jump.
  TweenFrom_PositionVector = TweenTo_PositionVector;
  TweenFrom_Rotation = TweenTo_Rotation;
  TweenFrom_ScaleVector = TweenTo_ScaleVector;
  return 0;
}

int Velmor2DEntity::Capture_End() {
  TweenTo_PositionVector = {X, Y};
  TweenTo_Rotation = Angle;
  TweenTo_ScaleVector = {XScale, YScale};
  // Setting the flag during a step makes a move instant: start and end become equal, so every
  // fraction gives the new place. It is cleared here, so the following step blends again.
  if (DoNotTween == 1) {
    DoNotTween = 0;
    TweenFrom_PositionVector = TweenTo_PositionVector;
    TweenFrom_Rotation = TweenTo_Rotation;
    TweenFrom_ScaleVector = TweenTo_ScaleVector;
  }
  return 0;
}

// With X captured as 10 before the step and 14 after it, f = 0.5 draws the entity at 12. X itself
// then holds 12, while the captured ends stay unchanged for the next frame's fraction.
int Velmor2DEntity::Tween(float f) {
  CTVMathLibrary& maths = Velmor3DEntity::Maths();
  maths.TVVec2Lerp(TweenResult_PositionVector, TweenFrom_PositionVector, TweenTo_PositionVector, f);
  TweenResult_Rotation = TweenFrom_Rotation + f * (TweenTo_Rotation - TweenFrom_Rotation);
  maths.TVVec2Lerp(TweenResult_ScaleVector, TweenFrom_ScaleVector, TweenTo_ScaleVector, f);
  X = TweenResult_PositionVector.X;
  Y = TweenResult_PositionVector.Y;
  Angle = TweenResult_Rotation;
  XScale = TweenResult_ScaleVector.X;
  YScale = TweenResult_ScaleVector.Y;
  return 0;
}

int Velmor2DEntity::Enable() {
  Enabled = 1;
  return 0;
}

int Velmor2DEntity::Disable(int /*unused*/) {
  Enabled = 0;
  return 0;
}

// ---- Renderable ----

Velmor2DRenderableEntity::Velmor2DRenderableEntity() {
  RenderList().PushBack(RenderLink);
  OverGUI = 0;
}

Velmor2DRenderableEntity::~Velmor2DRenderableEntity() = default;

Velmor2DRenderableEntity::RList& Velmor2DRenderableEntity::RenderList() {
  static RList* list = new RList;
  return *list;
}

int Velmor2DRenderableEntity::IsEnabled() {
  return Enabled;
}

int Velmor2DRenderableEntity::Destroy() {
  // The render list is separate from the static and dynamic lists, so it has to be left here
  // before the base class leaves the others.
  RenderLink.Unlink();
  return Velmor2DEntity::Destroy();
}

namespace {

// Returns 1 if at least one entity was drawn and 0 otherwise. Entities are drawn in list order, so
// within a layer a later one covers an earlier one where they overlap.
int RenderLayer(int overGUI) {
  int drawn = 0;
  Velmor2DRenderableEntity::RenderList().ForEach([&](Velmor2DRenderableEntity& e) {
    if (e.Enabled == 1 && e.OverGUI == overGUI) {
      e.Render(0);
      drawn = 1;
    }
  });
  return drawn;
}

}  // namespace

int Velmor2DRenderableEntity::RenderAll() {
  return RenderLayer(0);
}

int Velmor2DRenderableEntity::RenderAllOverGUI() {
  return RenderLayer(1);
}
