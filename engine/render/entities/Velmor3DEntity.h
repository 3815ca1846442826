#pragma once
// The common base of every engine-side object with a 3D transform (meshes, actors, cameras).
//
// Transforms of dynamic entities are interpolated between fixed logic steps: the main loop
// brackets each step with CaptureAllDynamic_Begin / CaptureAllDynamic_End, and each frame calls
// TweenAll(f) with the fraction of a step left in the accumulator, so a frame shows the previous
// step's motion. A static entity is never captured nor tweened: a change shows at once.
//
// Class-wide lists are intrusive (each entity keeps its own link, so leaving is O(1)) and never
// destroyed, so an entity released during static destruction still finds its list. The captured
// transforms live apart from the entities, in the dense tween records (Velmor3DTweenRecords.h)
// that the walks go through; DynamicList keeps the dynamic entities in the order they joined.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/entities/Velmor3DEntityMemory.h"
#include "foundation/core/InstanceList.h"
#include "foundation/tv3d65/core/CTVMathLibrary.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

namespace platform::gfx {
class TransformValues;
}

struct Velmor3DTweenKind;
struct Velmor3DTweenPoses;
struct Velmor3DTweenRecord;

class Velmor3DEntity {
  // This entity's place in the class-wide tween records while it is dynamic, else -1.
  int TweenSlot = -1;

 protected:
  // For kinds whose engine object has a scene transform: where that object keeps its transform
  // values (null: nowhere, a dead handle), as found while the tween records' TargetStamp was
  // `Stamp` (0: not found yet). Good while the stamp holds: it changes whenever any entity's
  // hold on its object is pointed elsewhere, an engine object comes or goes or a wrapper goes.
  struct KnownTransformValues {
    std::uint64_t Stamp = 0;
    platform::gfx::TransformValues* Transform = nullptr;
  };
  static_assert(sizeof(KnownTransformValues) <= velmor::entity_memory::kSideBytes);
  // Kept in the side bytes of the entity's place (Velmor3DEntityMemory.h) where it has them: a
  // move of each of many entities (of a final kind, so a direct call) then reads sixteen bytes
  // lying beside the next entity's, not a cache line of each entity. Else in the entity.
  KnownTransformValues& Known() {
    if (void* side = velmor::EntitySideBytes(this))
      return *static_cast<KnownTransformValues*>(side);
    return OwnKnown;
  }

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

  static List& StaticList();
  static List& DynamicList();
  // This entity's tween record (its kind and entity) while it is dynamic, else null (valid until
  // the next entity joins or leaves the dynamic ones).
  const Velmor3DTweenRecord* TweenState() const;
  // This entity's captured and shown transforms while it is dynamic, else null (valid as above).
  const Velmor3DTweenPoses* TweenPoses() const;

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
  // Nothing in the game calls it; it completes the class's operations.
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
  // The kind's way to its engine object, for the class-wide capture and tween walks (set by the
  // kind's constructor; null: the walks call the virtual members instead).
  void SetTweenKind(const Velmor3DTweenKind* kind);
  // The capture and tween steps of this entity alone, on its record (nothing while static).
  int CaptureBeginRecord();
  int CaptureEndRecord();
  int TweenRecord(float f);

 private:
  friend class Velmor3DTweenRecords;
  const Velmor3DTweenKind* TweenKind = nullptr;
  // The transforms of its record while it has none (static, or destroyed), given back to the
  // record it gets when it is dynamic again: a frame tweened before the next capture shows them.
  std::unique_ptr<Velmor3DTweenPoses> LeftPoses;
  // Known() of an entity whose place has no side bytes.
  KnownTransformValues OwnKnown;
  // Takes a record (starting from LeftPoses when it has them).
  void JoinTweenRecords();
  // Gives up its record, keeping its transforms in LeftPoses unless the entity goes.
  void LeaveTweenRecords(bool keepPoses);
};
