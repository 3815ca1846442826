#pragma once
// The common base of every engine-side object with a 3D transform (meshes, actors, cameras).
//
// Transforms of dynamic entities are interpolated between fixed logic steps: the main loop
// brackets each step with CaptureAllDynamic_Begin / CaptureAllDynamic_End, and each frame calls
// TweenAll(f) with the fraction of a step left in the accumulator, so a frame shows the previous
// step's motion. A static entity is never captured nor tweened: a change shows at once.
//
// Class-wide lists are intrusive (each entity keeps its own link, so leaving is O(1)) and never
// destroyed, so an entity released during static destruction still finds its list.

#include <memory>
#include <string>

#include "foundation/core/InstanceList.h"
#include "foundation/tv3d65/core/CTVMathLibrary.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

class Velmor3DEntity {
 public:
  using List = velmor::InstanceList<Velmor3DEntity>;
  using Link = velmor::ListLink<Velmor3DEntity>;

  Velmor3DEntity();
  virtual ~Velmor3DEntity();
  Velmor3DEntity(const Velmor3DEntity&) = delete;
  Velmor3DEntity& operator=(const Velmor3DEntity&) = delete;

  Link StaticLink{this};
  Link DynamicLink{this};
  int Static = 0;
  int Enabled = 1;
  // 1: the next capture must not interpolate (fresh, or just made dynamic).
  int DoNotTween = 0;
  // Rotations start as (0, 0, 1, 0), as every entity kind creates them.
  cTV_3DVECTOR TweenFrom_PositionVector;
  cTV_3DQUATERNION TweenFrom_RotationQuaternion{0, 0, 1, 0};
  cTV_3DVECTOR TweenFrom_ScaleVector;
  cTV_3DVECTOR TweenTo_PositionVector;
  cTV_3DQUATERNION TweenTo_RotationQuaternion{0, 0, 1, 0};
  cTV_3DVECTOR TweenTo_ScaleVector;
  cTV_3DVECTOR TweenResult_PositionVector;
  cTV_3DQUATERNION TweenResult_RotationQuaternion{0, 0, 1, 0};
  cTV_3DVECTOR TweenResult_ScaleVector;

  static List& StaticList();
  static List& DynamicList();

  // Flips Enabled without touching any draw list.
  virtual int ToggleEnabled();
  virtual std::string getName() = 0;
  virtual int getIndex() = 0;
  virtual int SetPosition(float x, float y, float z) = 0;
  virtual int GetPosition(float& x, float& y, float& z) = 0;
  virtual int GetGlobalPosition(float& x, float& y, float& z) = 0;
  virtual cTV_3DVECTOR GetPositionVector() = 0;
  virtual int SetScale(float x, float y, float z) = 0;
  virtual int GetScale(float& x, float& y, float& z) = 0;
  virtual cTV_3DVECTOR GetScaleVector() = 0;
  virtual int SetRotation(float x, float y, float z) = 0;
  virtual int GetRotation(float& x, float& y, float& z) = 0;
  virtual int SetRotationVector(const cTV_3DVECTOR& v) = 0;
  virtual cTV_3DVECTOR GetRotationVector() = 0;
  virtual int Turn(float x, float y, float z) = 0;
  virtual int TurnByQuatValues(float x, float y, float z, float w) = 0;
  virtual int TurnByQuat(const cTV_3DQUATERNION& q) = 0;
  virtual int TurnByAxis(float x, float y, float z, float angle) = 0;
  virtual int SetQuaternionRotations(float x, float y, float z, float w) = 0;
  virtual int SetQuaternion(const cTV_3DQUATERNION& q) = 0;
  virtual int GetQuaternionRotations(float& x, float& y, float& z, float& w) = 0;
  virtual cTV_3DQUATERNION GetQuaternion() = 0;
  virtual cTV_3DMATRIX GetMatrix() = 0;
  virtual int SetStatic();
  virtual int SetDynamic();
  virtual int SetParent(Velmor3DEntity* parent) = 0;
  // Leaves the static and dynamic lists; subclasses release their engine object first.
  virtual int Destroy(int mode, int keepBrushes);

  // Class functions called around each logic step and before each frame.
  static int CaptureAllDynamic_Begin();
  static int CaptureAllDynamic_End();
  // Returns the number of dynamic entities visited.
  static int TweenAll(float f);

  virtual int Capture_Begin() = 0;
  virtual int Capture_End() = 0;
  virtual int Tween(float f) = 0;
  virtual int Enable();
  virtual int Disable(int unused);

  // The graphics engine's maths library, or a private one while no engine has one.
  static CTVMathLibrary& Maths();

 protected:
  // The capture and tween steps shared by every kind: `Obj` reads and writes the engine object's
  // position, quaternion and (WithScale) scale; Normalise normalises both rotations before the
  // slerp.
  template <bool WithScale, class Obj>
  int CaptureBeginOn(Obj& o);
  template <bool WithScale, class Obj>
  int CaptureEndOn(Obj& o);
  template <bool WithScale, bool Normalise, class Obj>
  int TweenOn(Obj& o, float f);
};

// ---- Capture and tween on an engine object (mesh, actor or camera wrapper) ----

template <bool WithScale, class Obj>
int Velmor3DEntity::CaptureBeginOn(Obj& o) {
  if (DoNotTween == 1) {
    TweenTo_PositionVector = o.GetPosition();
    TweenTo_RotationQuaternion = o.GetQuaternion();
    if constexpr (WithScale) TweenTo_ScaleVector = o.GetScale();
  }
  TweenFrom_PositionVector = TweenTo_PositionVector;
  TweenFrom_RotationQuaternion = TweenTo_RotationQuaternion;
  if constexpr (WithScale) TweenFrom_ScaleVector = TweenTo_ScaleVector;
  // The last frame's tween overwrote the engine object: the step starts from the true state.
  o.SetPosition(TweenFrom_PositionVector.x, TweenFrom_PositionVector.y, TweenFrom_PositionVector.z);
  o.SetQuaternion(TweenFrom_RotationQuaternion);
  if constexpr (WithScale)
    o.SetScale(TweenFrom_ScaleVector.x, TweenFrom_ScaleVector.y, TweenFrom_ScaleVector.z);
  return 0;
}

template <bool WithScale, class Obj>
int Velmor3DEntity::CaptureEndOn(Obj& o) {
  TweenTo_PositionVector = o.GetPosition();
  TweenTo_RotationQuaternion = o.GetQuaternion();
  if constexpr (WithScale) TweenTo_ScaleVector = o.GetScale();
  if (DoNotTween == 1) {
    // No interpolation across a jump.
    DoNotTween = 0;
    TweenFrom_PositionVector = TweenTo_PositionVector;
    TweenFrom_RotationQuaternion = TweenTo_RotationQuaternion;
    if constexpr (WithScale) TweenFrom_ScaleVector = TweenTo_ScaleVector;
  }
  return 0;
}

template <bool WithScale, bool Normalise, class Obj>
int Velmor3DEntity::TweenOn(Obj& o, float f) {
  CTVMathLibrary& maths = Maths();
  maths.TVVec3Lerp(TweenResult_PositionVector, TweenFrom_PositionVector, TweenTo_PositionVector, f);
  const cTV_3DQUATERNION& from = TweenFrom_RotationQuaternion;
  const cTV_3DQUATERNION& to = TweenTo_RotationQuaternion;
  if (from.x == to.x && from.y == to.y && from.z == to.z && from.w == to.w) {
    // Most entities do not turn during a step: the slerp of a rotation with itself is itself.
    if constexpr (Normalise) maths.TVQuaternionNormalize(TweenTo_RotationQuaternion, to);
    TweenFrom_RotationQuaternion = to;
    TweenResult_RotationQuaternion = to;
  } else {
    if constexpr (Normalise) {
      maths.TVQuaternionNormalize(TweenFrom_RotationQuaternion, from);
      maths.TVQuaternionNormalize(TweenTo_RotationQuaternion, to);
    }
    maths.TVQuaternionSlerp(TweenResult_RotationQuaternion, from, to, f);
  }
  if constexpr (WithScale)
    maths.TVVec3Lerp(TweenResult_ScaleVector, TweenFrom_ScaleVector, TweenTo_ScaleVector, f);
  o.SetPosition(TweenResult_PositionVector.x, TweenResult_PositionVector.y,
                TweenResult_PositionVector.z);
  o.SetQuaternion(TweenResult_RotationQuaternion);
  if constexpr (WithScale)
    o.SetScale(TweenResult_ScaleVector.x, TweenResult_ScaleVector.y, TweenResult_ScaleVector.z);
  return 0;
}
