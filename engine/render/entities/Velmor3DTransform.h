#pragma once
// The transform and rotation members of the 3D entity kinds, written once over the engine object a
// kind wraps (CTVMesh, CTVActor, CTVCamera). A kind derives from
// Velmor3DTransform<Kind, Base, Obj, Rules> and hands it its engine object through a
// private EngineObject() (friend of the transform); while a kind has no engine object every member
// does nothing and answers the zero value (the identity rotation for a quaternion). The capture
// and tween steps run on the entity's tween record (Velmor3DTweenRecords.h), which reaches the
// engine object through the kind's read and write functions.
//
// The members are defined once in Velmor3DTransform.cpp, which instantiates the three kinds: the
// engine object types stay forward-declared in the kinds' headers. They override the entity's
// members directly, so a call costs one virtual call, and none through a pointer to a kind (the
// kinds are final).

#include "engine/render/entities/Velmor3DEntity.h"
#include "engine/render/entities/Velmor3DTweenRecords.h"

// Where the kinds differ.
struct Velmor3DTransformRules {
  // Set/GetScale reach the engine object; without, they do nothing and the scale reads as zero
  // (the capture and tween steps then leave scale alone too).
  bool Scale = true;
  // The tween normalises both rotations before the slerp.
  bool NormaliseTween = true;
  // TurnByQuatValues normalises the quaternion it is given before turning by it.
  bool NormaliseTurnValues = false;
  // GetRotation answers the Euler angles of the quaternion, not the engine object's own angles.
  bool RotationFromQuaternion = false;
  // The engine object normalises the quaternion it is set to (the capture reads it back).
  bool ObjectNormalisesRotation = false;
};

inline constexpr Velmor3DTransformRules kMeshTransformRules{.NormaliseTurnValues = true,
                                                            .RotationFromQuaternion = true};
inline constexpr Velmor3DTransformRules kActorTransformRules{.NormaliseTween = false};
inline constexpr Velmor3DTransformRules kCameraTransformRules{.Scale = false,
                                                              .ObjectNormalisesRotation = true};

template <class Kind, class Base, class Obj, Velmor3DTransformRules Rules>
class Velmor3DTransform : public Base {
 public:
  Velmor3DTransform();
  int SetPosition(float x, float y, float z) override;
  int GetPosition(float& x, float& y, float& z) override;
  cTV_3DVECTOR GetPositionVector() override;
  int SetScale(float x, float y, float z) override;
  int GetScale(float& x, float& y, float& z) override;
  cTV_3DVECTOR GetScaleVector() override;
  int SetRotation(float x, float y, float z) override;
  int GetRotation(float& x, float& y, float& z) override;
  // Nothing in the game calls it; it completes the class's operations.
  int SetRotationVector(const cTV_3DVECTOR& v) override;
  cTV_3DVECTOR GetRotationVector() override;
  int Turn(float x, float y, float z) override;
  int TurnByQuatValues(float x, float y, float z, float w) override;
  int TurnByQuat(const cTV_3DQUATERNION& q) override;
  int TurnByAxis(float x, float y, float z, float angle) override;
  int SetQuaternionRotations(float x, float y, float z, float w) override;
  int SetQuaternion(const cTV_3DQUATERNION& q) override;
  int GetQuaternionRotations(float& x, float& y, float& z, float& w) override;
  cTV_3DQUATERNION GetQuaternion() override;
  int Capture_Begin() override;
  int Capture_End() override;
  int Tween(float f) override;

 protected:
  // The engine object's origin in world space; a kind that offers it makes it public.
  int GetWorldPosition(float& x, float& y, float& z);

 private:
  Obj* Object() { return static_cast<Kind*>(this)->EngineObject(); }
  // For kinds whose engine object has a scene transform: its values (null for a dead handle), kept
  // beside the entity while they are good (Known()), so a move or a read need not visit the
  // wrapper, its table or the engine object (false: the entity has no engine object, or its kind
  // no scene transform; go through the object).
  bool KnownValues(platform::gfx::TransformValues*& values);
  // KnownValues when the stamp has changed: finds the values again (false: no engine object).
  [[gnu::noinline]] bool FindValues();
  // The kind's way to its engine object for the class-wide capture and tween walks.
  static bool Reach(Velmor3DEntity& entity, Velmor3DTweenTarget& target);
  static bool ReadPose(Velmor3DEntity& entity, Velmor3DPose& pose);
  static bool WritePose(Velmor3DEntity& entity, const Velmor3DPose& pose, unsigned parts,
                        Velmor3DPose& shown);
  static const Velmor3DTweenKind kTweenKind;
};
