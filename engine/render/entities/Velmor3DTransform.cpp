/*
 * Moves, turns, scales and tweens meshes, actors and cameras with one set of templates, whose
 * differences come from the rules in R. Position, scale and quaternion calls first try
 * KnownValues, a remembered pointer to the scene transform, and otherwise go through the engine
 * object's own methods. Turns are all reduced to a quaternion and meet in TurnByQuat. For
 * tweening, the constructor registers kTweenKind, whose functions reach, read and write the pose
 * of an entity. Without an engine object, setters do nothing and getters return defaults.
 */
#include "engine/render/entities/Velmor3DTransform.h"

#include "engine/render/entities/Velmor3DActor.h"
#include "engine/render/entities/Velmor3DCamera.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/tv3d65/core/CTVCamera.h"
#include "foundation/tv3d65/core/CTVMathLibrary.h"
#include "foundation/tv3d65/geometry/CTVActor.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"

namespace {

// Meshes and actors hand out their scene transform; cameras normalise what they are given.
template <class O>
constexpr bool kHasTransform = requires(O& o) {
  o.Transform();
};

}  // namespace

// K: the kind, B: its base, O: its engine object, R: its rules.

template <class K, class B, class O, Velmor3DTransformRules R>
inline bool Velmor3DTransform<K, B, O, R>::KnownValues(platform::gfx::TransformValues*& values) {
  // An object that normalises what it is given must be given it through its setters.
  if constexpr (kHasTransform<O> && !R.ObjectNormalisesRotation) {
    // This has to stay a reference: FindValues refills the same record, and the new Transform is
    // read through it two lines below.
    const auto& known = this->Known();
    if (known.Stamp != Velmor3DTweenRecords::TargetStamp() && !FindValues()) return false;
    values = known.Transform;
    return true;
  }
  (void)values;
  return false;
}

// Apart from KnownValues and out of line: a move of many entities runs the few instructions of
// the known case alone, so the processor has the moves of more entities in flight at once (each
// waits on its entity's memory).
template <class K, class B, class O, Velmor3DTransformRules R>
bool Velmor3DTransform<K, B, O, R>::FindValues() {
  if constexpr (kHasTransform<O>) {
    O* o = Object();
    if (!o) return false;
    // The present stamp is stored with the pointer, so the next call skips this search until the
    // stamp moves on. With no object nothing is recorded, and the next call searches again.
    this->Known() = {Velmor3DTweenRecords::TargetStamp(), o->Transform()};
    return true;
  }
  return false;
}

template <class K, class B, class O, Velmor3DTransformRules R>
int Velmor3DTransform<K, B, O, R>::SetPosition(float x, float y, float z) {
  if (platform::gfx::TransformValues * v; KnownValues(v)) {
    if (v) v->SetPosition({x, y, z});
    return 0;
  }
  if (O* o = Object()) o->SetPosition(x, y, z);
  return 0;
}

template <class K, class B, class O, Velmor3DTransformRules R>
int Velmor3DTransform<K, B, O, R>::GetPosition(float& x, float& y, float& z) {
  cTV_3DVECTOR v = GetPositionVector();
  x = v.x, y = v.y, z = v.z;
  return 0;
}

template <class K, class B, class O, Velmor3DTransformRules R>
int Velmor3DTransform<K, B, O, R>::GetWorldPosition(float& x, float& y, float& z) {
  O* o = Object();
  cTV_3DVECTOR v = o ? o->GetWorldPosition(cTV_3DVECTOR{}) : cTV_3DVECTOR{};
  x = v.x, y = v.y, z = v.z;
  return 0;
}

template <class K, class B, class O, Velmor3DTransformRules R>
cTV_3DVECTOR Velmor3DTransform<K, B, O, R>::GetPositionVector() {
  if (platform::gfx::TransformValues * v; KnownValues(v))
    return v ? FromGfx(v->Position()) : cTV_3DVECTOR{};
  O* o = Object();
  return o ? o->GetPosition() : cTV_3DVECTOR{};
}

template <class K, class B, class O, Velmor3DTransformRules R>
int Velmor3DTransform<K, B, O, R>::SetScale(float x, float y, float z) {
  if constexpr (R.Scale) {
    if (platform::gfx::TransformValues * v; KnownValues(v)) {
      if (v) v->SetScale({x, y, z});
      return 0;
    }
    if (O* o = Object()) o->SetScale(x, y, z);
  }
  return 0;
}

template <class K, class B, class O, Velmor3DTransformRules R>
int Velmor3DTransform<K, B, O, R>::GetScale(float& x, float& y, float& z) {
  // For a kind without scale the three arguments keep whatever the caller had in them, whereas
  // GetScaleVector returns a default vector. Callers should initialise them.
  if constexpr (R.Scale) {
    cTV_3DVECTOR v = GetScaleVector();
    x = v.x, y = v.y, z = v.z;
  }
  return 0;
}

template <class K, class B, class O, Velmor3DTransformRules R>
cTV_3DVECTOR Velmor3DTransform<K, B, O, R>::GetScaleVector() {
  if constexpr (R.Scale) {
    if (platform::gfx::TransformValues * v; KnownValues(v))
      return v ? FromGfx(v->Scale()) : cTV_3DVECTOR{};
    O* o = Object();
    return o ? o->GetScale() : cTV_3DVECTOR{};
  }
  return {};
}

template <class K, class B, class O, Velmor3DTransformRules R>
int Velmor3DTransform<K, B, O, R>::SetRotation(float x, float y, float z) {
  // Always goes through the object, since the scene values take a quaternion and the object does
  // the conversion from angles.
  if (O* o = Object()) o->SetRotation(x, y, z);
  return 0;
}

template <class K, class B, class O, Velmor3DTransformRules R>
int Velmor3DTransform<K, B, O, R>::GetRotation(float& x, float& y, float& z) {
  cTV_3DVECTOR v;
  // Kinds with this rule derive the angles from the quaternion, so they need not equal the angles
  // last passed to SetRotation. GetRotationVector always asks the object, and can therefore give
  // other angles for the same rotation.
  if constexpr (R.RotationFromQuaternion) {
    VelmorGraphicsEngine::QuatToEuler(GetQuaternion(), v);
  } else {
    v = GetRotationVector();
  }
  x = v.x, y = v.y, z = v.z;
  return 0;
}

template <class K, class B, class O, Velmor3DTransformRules R>
int Velmor3DTransform<K, B, O, R>::SetRotationVector(const cTV_3DVECTOR& v) {
  return SetRotation(v.x, v.y, v.z);
}

template <class K, class B, class O, Velmor3DTransformRules R>
cTV_3DVECTOR Velmor3DTransform<K, B, O, R>::GetRotationVector() {
  O* o = Object();
  return o ? o->GetRotation() : cTV_3DVECTOR{};
}

template <class K, class B, class O, Velmor3DTransformRules R>
int Velmor3DTransform<K, B, O, R>::Turn(float x, float y, float z) {
  cTV_3DQUATERNION t;
  // The library takes yaw, pitch, roll, so y comes first, then x, then z.
  Velmor3DEntity::Maths().TVQuaternionRotationYawPitchRoll(t, y, x, z);
  return TurnByQuat(t);
}

template <class K, class B, class O, Velmor3DTransformRules R>
int Velmor3DTransform<K, B, O, R>::TurnByQuatValues(float x, float y, float z, float w) {
  cTV_3DQUATERNION t{x, y, z, w};
  // Normalises the caller's turn in place for kinds that ask for it; TurnByQuat normalises the
  // combined result in any case.
  if constexpr (R.NormaliseTurnValues) Velmor3DEntity::Maths().TVQuaternionNormalize(t, t);
  return TurnByQuat(t);
}

template <class K, class B, class O, Velmor3DTransformRules R>
int Velmor3DTransform<K, B, O, R>::TurnByQuat(const cTV_3DQUATERNION& q) {
  O* o = Object();
  if (!o) return 0;
  CTVMathLibrary& maths = Velmor3DEntity::Maths();
  cTV_3DQUATERNION result;
  // The turn is the left operand and the present rotation the right; swapping them would turn
  // about different axes. The result is normalised so that rounding does not build up over many
  // turns. A turn of {0, 0, 0, 2} on an unrotated object gives {0, 0, 0, 2}, which becomes {0, 0,
  // 0, 1}: no turn.
  maths.TVQuaternionMultiply(result, q, o->GetQuaternion());
  maths.TVQuaternionNormalize(result, result);
  o->SetQuaternion(result);
  return 0;
}

template <class K, class B, class O, Velmor3DTransformRules R>
int Velmor3DTransform<K, B, O, R>::TurnByAxis(float x, float y, float z, float angle) {
  cTV_3DQUATERNION t;
  Velmor3DEntity::Maths().TVQuaternionRotationAxis(t, cTV_3DVECTOR{x, y, z}, angle);
  return TurnByQuat(t);
}

template <class K, class B, class O, Velmor3DTransformRules R>
int Velmor3DTransform<K, B, O, R>::SetQuaternionRotations(float x, float y, float z, float w) {
  return SetQuaternion(cTV_3DQUATERNION{x, y, z, w});
}

template <class K, class B, class O, Velmor3DTransformRules R>
int Velmor3DTransform<K, B, O, R>::SetQuaternion(const cTV_3DQUATERNION& q) {
  if (platform::gfx::TransformValues * v; KnownValues(v)) {
    if (v) v->SetRotation(ToGfx(q));
    return 0;
  }
  if (O* o = Object()) o->SetQuaternion(q);
  return 0;
}

template <class K, class B, class O, Velmor3DTransformRules R>
int Velmor3DTransform<K, B, O, R>::GetQuaternionRotations(float& x, float& y, float& z, float& w) {
  cTV_3DQUATERNION q = GetQuaternion();
  x = q.x, y = q.y, z = q.z, w = q.w;
  return 0;
}

template <class K, class B, class O, Velmor3DTransformRules R>
cTV_3DQUATERNION Velmor3DTransform<K, B, O, R>::GetQuaternion() {
  if (platform::gfx::TransformValues * v; KnownValues(v))
    return v ? FromGfx(v->Rotation()) : cTV_3DQUATERNION{0, 0, 0, 1};
  O* o = Object();
  // Without an object the result is the identity rotation and not all zeros, so that it remains a
  // valid rotation for callers that convert or multiply it.
  return o ? o->GetQuaternion() : cTV_3DQUATERNION{0, 0, 0, 1};
}

template <class K, class B, class O, Velmor3DTransformRules R>
const Velmor3DTweenKind Velmor3DTransform<K, B, O, R>::kTweenKind{
    // Reach is offered only where KnownValues may also use the transform directly. Other kinds get
    // a null there and are served by ReadPose and WritePose alone, so that their object's setters
    // see each write.
    kHasTransform<O> && !R.ObjectNormalisesRotation ? &Reach : nullptr, &ReadPose, &WritePose,
    R.Scale, R.NormaliseTween};

template <class K, class B, class O, Velmor3DTransformRules R>
Velmor3DTransform<K, B, O, R>::Velmor3DTransform() {
  this->SetTweenKind(&kTweenKind);
}

template <class K, class B, class O, Velmor3DTransformRules R>
bool Velmor3DTransform<K, B, O, R>::Reach(Velmor3DEntity& entity, Velmor3DTweenTarget& target) {
  // The cast is valid because the table holding this function is registered by the constructor of
  // K's own base, so the entity is a K.
  O* o = static_cast<K&>(entity).EngineObject();
  if (!o) return false;
  if constexpr (kHasTransform<O>) {
    platform::gfx::TransformValues* values = o->Transform();
    // Still the same values (objects came or went elsewhere): what the record saw of them still
    // says whether they changed. A place handed to another transform gets a new last change.
    const std::uint64_t seen = values && values == target.Transform ? target.Seen : 0;
    // An object whose transform is null is still recorded with the present stamp, with no
    // last-change place and seen 0. Only a missing object makes the function fail, leaving target
    // untouched.
    target = {values, values ? values->LastChangePlace() : nullptr,
              Velmor3DTweenRecords::TargetStamp(), seen};
  }
  return true;
}

template <class K, class B, class O, Velmor3DTransformRules R>
bool Velmor3DTransform<K, B, O, R>::ReadPose(Velmor3DEntity& entity, Velmor3DPose& pose) {
  O* o = static_cast<K&>(entity).EngineObject();
  if (!o) return false;
  pose.Position = o->GetPosition();
  pose.Rotation = o->GetQuaternion();
  if constexpr (R.Scale) pose.Scale = o->GetScale();
  return true;
}

template <class K, class B, class O, Velmor3DTransformRules R>
bool Velmor3DTransform<K, B, O, R>::WritePose(Velmor3DEntity& entity, const Velmor3DPose& pose,
                                              unsigned parts, Velmor3DPose& shown) {
  O* o = static_cast<K&>(entity).EngineObject();
  if (!o) return false;
  // Only the parts named in the mask are written, and only those fields of shown change; the rest
  // keep the caller's values.
  if (parts & Velmor3DTweenKind::kPosition) {
    o->SetPosition(pose.Position.x, pose.Position.y, pose.Position.z);
    shown.Position = pose.Position;
  }
  if (parts & Velmor3DTweenKind::kRotation) {
    o->SetQuaternion(pose.Rotation);
    // A normalising object may hold something other than what it was given, so its rotation is
    // read back: a written {0, 0, 0, 2} comes back as {0, 0, 0, 1}. This keeps shown equal to what
    // ReadPose would return.
    shown.Rotation = R.ObjectNormalisesRotation ? o->GetQuaternion() : pose.Rotation;
  }
  if constexpr (R.Scale) {
    if (parts & Velmor3DTweenKind::kScale) {
      o->SetScale(pose.Scale.x, pose.Scale.y, pose.Scale.z);
      shown.Scale = pose.Scale;
    }
  }
  return true;
}

template <class K, class B, class O, Velmor3DTransformRules R>
int Velmor3DTransform<K, B, O, R>::Capture_Begin() {
  // The base class depends on a template parameter, so its members are found only through this->.
  return this->CaptureBeginRecord();
}

template <class K, class B, class O, Velmor3DTransformRules R>
int Velmor3DTransform<K, B, O, R>::Capture_End() {
  return this->CaptureEndRecord();
}

template <class K, class B, class O, Velmor3DTransformRules R>
int Velmor3DTransform<K, B, O, R>::Tween(float f) {
  return this->TweenRecord(f);
}

// The mesh header declares this instantiation extern, so its members are compiled here and nowhere
// else; removing the line would break linking. A further kind needs its own line, with its engine
// object's full type included above.
template class Velmor3DTransform<Velmor3DMesh, Velmor3DRenderableEntity, CTVMesh,
                                 kMeshTransformRules>;
template class Velmor3DTransform<Velmor3DActor, Velmor3DRenderableEntity, CTVActor,
                                 kActorTransformRules>;
template class Velmor3DTransform<Velmor3DCamera, Velmor3DEntity, CTVCamera, kCameraTransformRules>;
