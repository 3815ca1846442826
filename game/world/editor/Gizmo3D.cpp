/*
 * Drives an on-screen widget that edits one attached entity or level object. Update sizes the
 * widgets and turns mouse picks and button changes into active (highlighted) and held flags for
 * each axis; UpdateActiveAxes then reads those flags to clone or drag. Mode selects the widget and
 * the kind of drag, while AttachmentMode decides which of the two attachment pointers counts.
 * Results gather in the Attached fields, and an attached entity is also changed on the spot.
 */
#include "game/world/editor/Gizmo3D.h"

#include <cmath>

#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/entities/Velmor3DEntity.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/tv3d65/core/CTVCamera.h"
#include "foundation/tv3d65/core/CTVCollisionResult.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "foundation/win32/Utility.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/content/VelmorLibraryIndex.h"
#include "game/shell/settings/VelmorDevPreferences.h"
#include "game/world/objects/VelmorBaseObject.h"
#include "gui/input/VelmorGUIKeyboard.h"
#include "gui/input/VelmorMouseState.h"

// Refilled by InitBrushes on each create and emptied by the reset registered below. PaintAxis
// skips a brush that is null.
std::shared_ptr<VelmorBrush> Gizmo3D::BlueAxis, Gizmo3D::GreenAxis, Gizmo3D::RedAxis,
    Gizmo3D::YellowAxis;

namespace {

const velmor::ClassStateReset kGizmoBrushes("Gizmo3D", velmor::StateLayer::Game, [] {
  Gizmo3D::BlueAxis.reset();
  Gizmo3D::GreenAxis.reset();
  Gizmo3D::RedAxis.reset();
  Gizmo3D::YellowAxis.reset();
});

// Widget groups: 0 is the Z handle, 1 the Y handle, 2 the X handle.
constexpr int kGroupZ = 0, kGroupY = 1, kGroupX = 2;

VelmorGraphicsEngine* Engine() {
  // The game's own engine is preferred; the global one serves when the game holds none.
  return VelmorGame::GraphicsEngine ? VelmorGame::GraphicsEngine.get()
                                    : VelmorGraphicsEngine::Get();
}

// The snap steps of the developer preferences (their defaults while none are loaded).
void SnapSteps(float& x, float& y, float& z) {
  // A named local, because the reference below may bind to it and must stay valid until the steps
  // are read.
  const VelmorDevPreferences defaults;
  const VelmorDevPreferences& p =
      VelmorGame::DevPreferences ? *VelmorGame::DevPreferences : defaults;
  x = p.PositionSnapX;
  y = p.PositionSnapY;
  z = p.PositionSnapZ;
}

}  // namespace

int Gizmo3D::InitBrushes() {
  BlueAxis = VelmorBrushLibraryIndex::GetBrush("DevBrushes", "BlueAxis");
  GreenAxis = VelmorBrushLibraryIndex::GetBrush("DevBrushes", "GreenAxis");
  RedAxis = VelmorBrushLibraryIndex::GetBrush("DevBrushes", "RedAxis");
  YellowAxis = VelmorBrushLibraryIndex::GetBrush("DevBrushes", "YellowAxis");
  return 0;
}

std::shared_ptr<Gizmo3D> Gizmo3D::create(const std::shared_ptr<CTVCamera>& camera) {
  InitBrushes();
  auto gizmo = std::make_shared<Gizmo3D>();
  gizmo->ColRes = CTVCollisionResult::create();
  if (VelmorGraphicsEngine* engine = Engine()) {
    // The position and scale widgets load the same model file under different names, so both modes
    // show the same handles.
    gizmo->PositionWidgetMesh = engine->LoadMesh("Dev/MoveWidget.tvm", "PositionWidget", 1, 1);
    gizmo->ScaleWidgetMesh = engine->LoadMesh("Dev/MoveWidget.tvm", "MoveWidget", 1, 1);
    gizmo->RotationWidgetMesh = engine->LoadMesh("Dev/RotateWidget.tvm", "RotateWidget", 1, 1);
  }
  // Each widget is hidden here because the Disable call below acts only on the current mode's
  // widget, and a new gizmo has no mode yet.
  gizmo->ForEachWidget([](Velmor3DMesh& w) { w.Disable(1); });
  gizmo->Disable();
  gizmo->Camera = camera;
  gizmo->SetPosition(0, 0, 0);
  return gizmo;
}

int Gizmo3D::SetClonedVelmorCallback(decltype(ClonedVelmorCallback) callback) {
  ClonedVelmorCallback = std::move(callback);
  return 0;
}

int Gizmo3D::SetClonedQNCallback(decltype(ClonedQNCallback) callback) {
  ClonedQNCallback = std::move(callback);
  return 0;
}

int Gizmo3D::Destroy() {
  // The meshes are destroyed while the pointers still reach them; only then are the pointers
  // dropped.
  ForEachWidget([](Velmor3DMesh& w) { w.Destroy(1, 0); });
  PositionWidgetMesh.reset();
  RotationWidgetMesh.reset();
  ScaleWidgetMesh.reset();
  Camera.reset();
  return 0;
}

std::shared_ptr<Velmor3DMesh> Gizmo3D::CurrentWidget() const {
  switch (Mode) {
    case MODE_POSITION:
      return PositionWidgetMesh;
    case MODE_ROTATION:
      return RotationWidgetMesh;
    case MODE_SCALE:
      return ScaleWidgetMesh;
    default:
      return nullptr;
  }
}

void Gizmo3D::ForEachWidget(const std::function<void(Velmor3DMesh&)>& f) {
  // Covers hidden widgets as well, so position and scale stay in step and a mode change opens the
  // new widget in the right place. Widgets that were not loaded are skipped.
  for (const auto& w : {PositionWidgetMesh, RotationWidgetMesh, ScaleWidgetMesh}) {
    if (w) f(*w);
  }
}

int Gizmo3D::OpenMode(int mode) {
  // Must come before Mode changes, since CurrentWidget looks the old widget up by Mode.
  DisableCurrentMode();
  Mode = mode;
  if (auto w = CurrentWidget()) {
    w->EnableCollision(-1, 3);
    w->Enable();
    w->EnableOverlay(1);
  }
  // Gives the handles their own colours again, clearing any highlight left from the last time this
  // widget was open.
  PaintGroups();
  ScaleByCamera();
  return 0;
}

int Gizmo3D::SetPositionMode() {
  return OpenMode(MODE_POSITION);
}
int Gizmo3D::SetRotationMode() {
  return OpenMode(MODE_ROTATION);
}
int Gizmo3D::SetScaleMode() {
  return OpenMode(MODE_SCALE);
}

int Gizmo3D::DisableCurrentMode() {
  if (auto w = CurrentWidget()) {
    w->DisableCollision(-1, 3);
    w->Disable(1);
    w->DisableOverlay();
  }
  // Mode itself is left unchanged, which lets the attach methods close the widget and reopen the
  // same mode afterwards.
  return Mode;
}

int Gizmo3D::Disable() {
  DisableCurrentMode();
  Mode = MODE_DISABLE;
  return 0;
}

int Gizmo3D::AttachEntity(const std::shared_ptr<Velmor3DEntity>& entity) {
  // A mode is remembered only when something was attached before; on a first attachment the widget
  // is neither closed nor reopened here.
  const int remembered = AttachmentMode != ATTACHMENT_NONE ? DisableCurrentMode() : MODE_DISABLE;
  AttachmentMode = ATTACHMENT_QN;
  AttachedEntity = entity;
  // A null entity leaves AttachmentMode at ATTACHMENT_QN, so users of the attachment must test the
  // pointer as well as the mode.
  if (!entity) return 0;
  FitToNewEntity();
  // Reopening follows the fit because OpenMode rescales by the distance from the camera to the
  // widget's new place.
  if (remembered >= MODE_POSITION && remembered <= MODE_SCALE) OpenMode(remembered);
  return 0;
}

int Gizmo3D::AttachVelmorObject(const std::shared_ptr<VelmorBaseObject>& object) {
  const int remembered = AttachmentMode != ATTACHMENT_NONE ? DisableCurrentMode() : MODE_DISABLE;
  AttachmentMode = ATTACHMENT_VELMOR;
  AttachedVelmorObject = object;
  if (!object) {
    // Unlike AttachEntity, a null object ends the attachment and the mode altogether.
    AttachmentMode = ATTACHMENT_NONE;
    Mode = MODE_DISABLE;
    return 0;
  }
  FitToNewEntity();
  if (remembered >= MODE_POSITION && remembered <= MODE_SCALE) OpenMode(remembered);
  return 0;
}

int Gizmo3D::AttachVelmorSound(const std::shared_ptr<VelmorBaseObject>& /*object*/) {
  return 0;
}

int Gizmo3D::RemoveAttached() {
  // Mode and the open widget are left alone; with nothing attached, UpdateActiveAxes returns
  // before any drag.
  AttachmentMode = ATTACHMENT_NONE;
  AttachedEntity.reset();
  AttachedVelmorObject.reset();
  return 0;
}

int Gizmo3D::FitToNewEntity() {
  float x = 0, y = 0, z = 0;
  if (AttachmentMode == ATTACHMENT_QN && AttachedEntity) {
    AttachedEntity->GetGlobalPosition(x, y, z);
  } else if (AttachmentMode == ATTACHMENT_VELMOR && AttachedVelmorObject) {
    AttachedVelmorObject->GetGlobalPosition(x, y, z);
  } else {
    return 0;
  }
  // The base is taken off because SetAttachedEntityPosition adds it back: a global x of 12 with a
  // base of 2 passes 10 and stores 12.
  return SetAttachedEntityPosition(x - BaseX, y - BaseY, z - BaseZ);
}

void Gizmo3D::PaintAxis(int group, bool highlighted) {
  auto w = CurrentWidget();
  if (!w) return;
  // A group other than Z or Y gets the red brush, so callers should pass only the three known
  // groups.
  const std::shared_ptr<VelmorBrush>& own =
      group == kGroupZ ? BlueAxis : (group == kGroupY ? GreenAxis : RedAxis);
  const std::shared_ptr<VelmorBrush>& brush = highlighted ? YellowAxis : own;
  if (brush) w->Paint(brush, group, 0);
}

int Gizmo3D::PaintGroups() {
  for (int g : {kGroupZ, kGroupY, kGroupX}) PaintAxis(g, false);
  return 0;
}

int Gizmo3D::SetPosition(float x, float y, float z) {
  ForEachWidget([&](Velmor3DMesh& w) { w.SetPosition(x, y, z); });
  // Sets the offset used by the attached position methods. The stored attached position is not
  // recomputed.
  BaseX = x, BaseY = y, BaseZ = z;
  return 0;
}

int Gizmo3D::ResetPosition() {
  const float x = BaseX + AttachedX, y = BaseY + AttachedY, z = BaseZ + AttachedZ;
  ForEachWidget([&](Velmor3DMesh& w) { w.SetPosition(x, y, z); });
  return 0;
}

int Gizmo3D::SetScale(float x, float y, float z) {
  ForEachWidget([&](Velmor3DMesh& w) { w.SetScale(x, y, z); });
  return 0;
}

int Gizmo3D::GetAttachedEntityPosition(float& x, float& y, float& z) const {
  // Undoes the offset added by SetAttachedEntityPosition: a stored 12 with a base of 2 gives 10.
  x = AttachedX - BaseX, y = AttachedY - BaseY, z = AttachedZ - BaseZ;
  return 0;
}

int Gizmo3D::SetAttachedEntityPosition(float x, float y, float z) {
  AttachedX = x + BaseX, AttachedY = y + BaseY, AttachedZ = z + BaseZ;
  ForEachWidget([&](Velmor3DMesh& w) { w.SetPosition(AttachedX, AttachedY, AttachedZ); });
  return 0;
}

int Gizmo3D::GetAttachedEntityScale(float& s) const {
  s = AttachedScale;
  return 0;
}

int Gizmo3D::SetAttachedEntityScale(float s) {
  // Only records the value; the attached thing is not rescaled. The rotation setter works the same
  // way.
  AttachedScale = s;
  return 0;
}

int Gizmo3D::GetAttachedEntityRotation(float& x, float& y, float& z, float& w) const {
  x = AttachedQX, y = AttachedQY, z = AttachedQZ, w = AttachedQW;
  return 0;
}

int Gizmo3D::SetAttachedEntityRotation(float x, float y, float z, float w) {
  AttachedQX = x, AttachedQY = y, AttachedQZ = z, AttachedQW = w;
  return 0;
}

int Gizmo3D::Update() {
  // Sizing comes before the picking so that the handles are tested at the size for this step.
  ScaleByCamera();
  return UpdateHighlightedAndHeldAxes();
}

int Gizmo3D::ScaleByCamera() {
  if (!Camera || !PositionWidgetMesh) return 0;
  const cTV_3DVECTOR eye = Camera->GetPosition();
  float x = 0, y = 0, z = 0;
  PositionWidgetMesh->GetPosition(x, y, z);
  // Scale grows with distance, which keeps the widget about the same size on screen: 10 units away
  // gives 1.2 and 50 gives 6. One widget's position is enough, as they all move together.
  const float s = 0.12f * eye.Minus({x, y, z}).Length();
  return SetScale(s, s, s);
}

bool Gizmo3D::AnyHeld() const {
  return XAxisHeld || YAxisHeld || ZAxisHeld || XAxisHeldRight || YAxisHeldRight || ZAxisHeldRight;
}

int Gizmo3D::UpdateHighlightedAndHeldAxes() {
  auto w = CurrentWidget();
  if (!w) return 0;
  const VelmorMouseState* mouse = VelmorGame::MouseState.get();
  // A change of 1 is treated as a press and -1 as a release; without a mouse state neither
  // happens.
  const int leftChange = mouse ? mouse->MB1C : 0, rightChange = mouse ? mouse->MB2C : 0;
  // In scale mode the two other handles light up with the held one: the scale is uniform.
  auto showUniform = [&](int heldGroup, bool on) {
    if (Mode != MODE_SCALE) return;
    for (int g : {kGroupZ, kGroupY, kGroupX}) {
      if (g != heldGroup) PaintAxis(g, on);
    }
  };
  // The members are references, so the loops below write straight to the gizmo's own flags.
  struct Axis {
    int& active;
    int& held;
    int& heldRight;
    int group;
  };
  Axis axes[] = {{XAxisActive, XAxisHeld, XAxisHeldRight, kGroupX},
                 {YAxisActive, YAxisHeld, YAxisHeldRight, kGroupY},
                 {ZAxisActive, ZAxisHeld, ZAxisHeldRight, kGroupZ}};
  for (Axis& a : axes) {
    // A release needs only the held flag, while a press also needs the handle to be active. That
    // flag comes from an earlier step's pick, since picking happens further down.
    if (rightChange == -1 && a.heldRight) {
      a.heldRight = 0;
      // The other handles stay lit while the left button still holds this one.
      if (!a.held) showUniform(a.group, false);
    } else if (rightChange == 1 && a.active) {
      a.heldRight = 1;
      showUniform(a.group, true);
    }
    if (leftChange == -1 && a.held) {
      a.held = 0;
      if (!a.heldRight) showUniform(a.group, false);
    } else if (leftChange == 1 && a.active) {
      a.held = 1;
      showUniform(a.group, true);
    }
  }
  // No picking during a hold, so the handle stays active even when the mouse slides off it.
  if (AnyHeld()) return 0;

  int picked = -1;
  if (VelmorGraphicsEngine* engine = Engine()) {
    // A pick the engine does not make (the mouse off the screen) must not leave the last one's
    // answer behind: it counts as a pick that hits nothing.
    ColRes = CTVCollisionResult::create();
    engine->MousePickTo(ColRes, 1, 3);
    const auto mesh = ColRes->IsCollision() == 1 ? ColRes->GetCollisionMesh() : nullptr;
    // Only the current mode's widget counts, and an index of 0 is never matched.
    if (mesh && w->getIndex() != 0 && mesh->GetMeshIndex() == w->getIndex()) {
      picked = ColRes->GetCollisionGroup();
    }
  }
  const bool knownHandle = picked == kGroupX || picked == kGroupY || picked == kGroupZ;
  if (knownHandle) {
    Axis* hit = nullptr;
    for (Axis& a : axes) {
      if (a.group == picked) hit = &a;
    }
    // The pointer is set here, because knownHandle means one of the three axes has the picked
    // group.
    if (!hit->active) {
      hit->active = 1;
      PaintAxis(hit->group, true);
      for (Axis& a : axes) {
        if (&a == hit || !a.active) continue;
        a.active = 0;
        PaintAxis(a.group, false);
      }
      // Moving onto a different handle allows another clone; staying on the same one does not.
      PermitCloning = 1;
    }
    return 0;
  }
  // Nothing was hit, so the highlight is removed and cloning is allowed again.
  for (Axis& a : axes) {
    if (!a.active) continue;
    a.active = 0;
    PaintAxis(a.group, false);
  }
  PermitCloning = 1;
  return 0;
}

int Gizmo3D::UpdateActiveAxes(float dx, float dy) {
  const bool attached = (AttachmentMode == ATTACHMENT_QN && AttachedEntity) ||
                        (AttachmentMode == ATTACHMENT_VELMOR && AttachedVelmorObject);
  if (!attached || !AnyActive()) return 0;
  // Cloning needs only a highlighted handle, not a pressed button. The step that passes this test
  // never drags; once a clone is made, later steps with Shift still down fall through to Drag and
  // act on the clone.
  if (VelmorGUIKeyboard::KeyState[kLeftShiftKey] != 0 && PermitCloning == 1) {
    if (AttachmentMode == ATTACHMENT_VELMOR && ClonedVelmorCallback) {
      PermitCloning = 0;
      auto clone = ClonedVelmorCallback(AttachedVelmorObject);
      // Position mode attaches in full so that the widget moves to the clone. In the other modes
      // only the pointer is swapped, and the widget stays where it is.
      if (Mode == MODE_POSITION) {
        AttachVelmorObject(clone);
      } else {
        AttachedVelmorObject = clone;
      }
    } else if (AttachmentMode == ATTACHMENT_QN && ClonedQNCallback) {
      PermitCloning = 0;
      auto clone = ClonedQNCallback(AttachedEntity);
      if (Mode == MODE_POSITION) {
        AttachEntity(clone);
      } else {
        AttachedEntity = clone;
      }
    }
    return 0;
  }
  Drag(dx, dy);
  return 0;
}

void Gizmo3D::Drag(float dx, float dy) {
  VelmorGraphicsEngine* engine = Engine();
  if (!engine || !Camera) return;
  // Mouse movement is measured in the camera's frame; turning it by the view makes a drag follow
  // what the user sees.
  const cTV_3DQUATERNION view = Camera->GetQuaternion();
  auto toWorld = [&](const cTV_3DVECTOR& v) { return engine->TFormVectorcTV(v, &view, nullptr); };

  if (Mode == MODE_POSITION && PositionWidgetMesh) {
    const cTV_3DVECTOR m =
        toWorld({dx * MouseMovementScaleRatio, -dy * MouseMovementScaleRatio, 0});
    cTV_3DVECTOR p;
    PositionWidgetMesh->GetPosition(p.x, p.y, p.z);
    if (XAxisHeld) p.x += m.x;
    // The vertical handle uses the mouse directly, so camera tilt has no effect on it: a dy of 30
    // lowers y by 0.3.
    if (YAxisHeld) p.y -= dy * MouseMovementScaleRatio;
    if (ZAxisHeld) p.z += m.z;
    float sx = 1, sy = 1, sz = 1;
    SnapSteps(sx, sy, sz);
    // The right button alone snaps the coordinate without following the mouse; with both buttons
    // held it moves first and snaps after. The rotation and scale branches do not read these
    // flags.
    if (XAxisHeldRight) p.x = SnapToMultiple(p.x, sx);
    if (YAxisHeldRight) p.y = SnapToMultiple(p.y, sy);
    if (ZAxisHeldRight) p.z = SnapToMultiple(p.z, sz);
    ForEachWidget([&](Velmor3DMesh& w) { w.SetPosition(p.x, p.y, p.z); });
    if (AttachmentMode == ATTACHMENT_QN && AttachedEntity) {
      AttachedEntity->SetPosition(p.x, p.y, p.z);
    }
    // Stored without adding the base, because the widget's position already includes it.
    AttachedX = p.x, AttachedY = p.y, AttachedZ = p.z;
  } else if (Mode == MODE_ROTATION) {
    const cTV_3DVECTOR m =
        toWorld({dx * MouseRotationScaleRatio, -dy * MouseRotationScaleRatio, 0});
    struct Turn {
      int held;
      cTV_3DVECTOR axis;
      float angle;
    };
    // Each handle has its own axis and source of movement: X turns about z, Y about x and Z about
    // y. A dy of 10 on the Y handle gives an angle of -2.
    const Turn turns[] = {{XAxisHeld, {0, 0, 1}, -m.x},
                          {YAxisHeld, {1, 0, 0}, -dy * MouseRotationScaleRatio},
                          {ZAxisHeld, {0, 1, 0}, m.z}};
    cTV_3DQUATERNION result{};
    if (AttachmentMode == ATTACHMENT_QN && AttachedEntity) {
      for (const Turn& t : turns) {
        if (!t.held) continue;
        // The axis is transformed again for every turn, since an earlier turn in this loop changes
        // the entity's orientation.
        const cTV_3DVECTOR a = engine->TFormVector(t.axis, nullptr, AttachedEntity.get());
        AttachedEntity->TurnByAxis(a.x, a.y, a.z, t.angle);
      }
      result = AttachedEntity->GetQuaternion();
    } else if (AttachmentMode == ATTACHMENT_VELMOR && AttachedVelmorObject) {
      VelmorBaseObject& o = *AttachedVelmorObject;
      float qx = 0, qy = 0, qz = 0, qw = 1;
      // The orientation is saved because the object is turned only to compute the result and is
      // put back below.
      o.GetQuaternionRotations(qx, qy, qz, qw);
      for (const Turn& t : turns) {
        if (!t.held) continue;
        const cTV_3DVECTOR a = VelmorGame::TFormVector(t.axis, nullptr, &o);
        o.TurnByAxis(a.x, a.y, a.z, t.angle);
      }
      result = o.GetQuaternion();
      // The object ends as it began; the new orientation is left in the AttachedQ fields, so the
      // drag builds up only if the owner applies it each step.
      o.SetQuaternionRotations(qx, qy, qz, qw);
    }
    AttachedQX = result.x, AttachedQY = result.y, AttachedQZ = result.z, AttachedQW = result.w;
  } else if (Mode == MODE_SCALE) {
    const cTV_3DVECTOR m = toWorld(
        {dx * MouseScalingScaleRatio, -dy * MouseScalingScaleRatio, -dy * MouseScalingScaleRatio});
    float sx = 1, sy = 1, sz = 1;
    if (AttachmentMode == ATTACHMENT_QN && AttachedEntity) {
      AttachedEntity->GetScale(sx, sy, sz);
    } else if (AttachedVelmorObject) {
      AttachedVelmorObject->GetScale(sx, sy, sz);
    }
    // One factor goes to all three axes of an entity; for a level object only AttachedScale
    // changes.
    auto apply = [&](float s) {
      AttachedScale = s;
      if (AttachmentMode == ATTACHMENT_QN && AttachedEntity) AttachedEntity->SetScale(s, s, s);
    };
    // The drag multiplies the current scale, so large and small things respond in proportion: a
    // scale of 2 with m.x at 0.1 becomes 2.2.
    if (XAxisHeld) apply(sx = (1 + m.x) * sx);
    if (YAxisHeld) apply(sy = (1 + m.y) * sy);
    if (ZAxisHeld) apply(sz = (1 + m.z) * sz);
  }
}
