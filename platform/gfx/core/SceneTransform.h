#pragma once
// Transforms and parenting of scene objects (meshes, actors, cameras, nodes).
//
// Conventions of platform/gfx (see GfxMath.h): left-handed, +x right, +y up, +z forward; row
// vectors times row-major matrices (p' = p * M; the translation sits in row 3); a local matrix is
// Scale * Rotation * Translation; a child's world matrix is its local matrix times its parent's
// world matrix. Quaternions are (x, y, z, w); angles are radians inside platform/gfx.
//
// A parent is named by kind and identity (and an attachment point `sub`, such as an actor's bone).
// Any ObjectTable whose object type has a `SceneTransform transform;` member can be a parent; an
// object type with `bool AttachmentMatrix(int sub, Mat4& out) const` gives the world matrix of an
// attachment point itself (out: world matrix; false: use the parent's own world matrix). A parent
// that no longer exists counts as none; parent chains longer than 64 (cycles) are cut there.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/gfx/core/ObjectTable.h"
#include "platform/gfx/math/GfxMath.h"

namespace platform::gfx {

struct ParentLink {
  ObjectKind kind = ObjectKind::None;
  int id = 0;
  int sub = -1;
  bool IsSet() const { return kind != ObjectKind::None && id != 0; }
};

class SceneTransform;
class TransformValuesPool;

// The values of one scene transform. They live in a class-wide pool of fixed blocks, not in the
// object that owns the transform, so that the transforms of objects made one after another lie
// side by side: a walk over many objects' transforms (the entity system's) reads a stream instead
// of one scattered object after another. A transform's values keep their place until it goes, so
// a cache may hold their address while SceneTransform::LifeCount stays the same.
//
// Written only through the setters, so that the table holding the object hears of every move: a
// cache over the table's objects (the scene's pick tree) then looks at what moved instead of at
// every object.
class alignas(64) TransformValues {
 public:
  // A place in the pool, not a value: copies would share its LastChange place.
  TransformValues(const TransformValues&) = delete;
  TransformValues& operator=(const TransformValues&) = delete;
  ~TransformValues() = default;

  const Vec3& Position() const { return position_; }
  const Quat& Rotation() const { return rotation_; }
  const Vec3& Scale() const { return scale_; }
  // Position, rotation and scale lie first, side by side, in that order: ten floats, 40 bytes (held
  // in SceneTransform.cpp), so that a walk over many transforms compares and copies them at once.
  static constexpr std::size_t kValueBytes = 40;
  const void* ValueBytes() const { return this; }
  // The change count at this transform's last change (or its adoption by a table, so an adopted
  // transform's is never 0): it holds what it held while this stays the same.
  std::uint64_t LastChange() const { return *lastChange_; }
  // Where LastChange is kept: apart from the values, densely (eight bytes per transform), so that
  // a walk that only asks whether many transforms changed reads little. Fixed while this lives.
  const std::uint64_t* LastChangePlace() const { return lastChange_; }
  void SetPosition(const Vec3& p) {
    position_ = p;
    Moved();
  }
  void SetRotation(const Quat& q) {
    rotation_ = q;
    Moved();
  }
  void SetScale(const Vec3& s) {
    scale_ = s;
    Moved();
  }
  // Position, rotation and scale at once from ten floats laid out as ValueBytes, as one change.
  void SetValueBytes(const void* bytes) {
    const auto* b = static_cast<const unsigned char*>(bytes);
    std::memcpy(&position_, b, sizeof position_);
    std::memcpy(&rotation_, b + sizeof position_, sizeof rotation_);
    std::memcpy(&scale_, b + sizeof position_ + sizeof rotation_, sizeof scale_);
    Moved();
  }
  // The parts given (not null) at once, as one change: a walk that moves and turns many objects
  // counts each object's change once instead of once per part. At least one part is given.
  void SetParts(const Vec3* position, const Quat* rotation, const Vec3* scale) {
    if (position) position_ = *position;
    if (rotation) rotation_ = *rotation;
    if (scale) scale_ = *scale;
    Moved();
  }

 private:
  friend class SceneTransform;
  friend class TransformValuesPool;
  // Only the pool makes values, each with its place for LastChange.
  TransformValues() = default;
  inline void Moved();
  // Hands the move to the watching owner: out of line, so that the many moves no table watches
  // run only the few instructions of the check.
  [[gnu::noinline]] void NoteMove();

  Vec3 position_;
  Quat rotation_;
  Vec3 scale_{1, 1, 1};
  std::uint64_t* lastChange_ = nullptr;
  ObjectTableBase* owner_ = nullptr;
  int ownerId_ = 0;
  bool noted_ = false;  // in the owner's list of moved objects already
};

// A scene object's transform: its values (see TransformValues) and its parent.
class SceneTransform {
 public:
  SceneTransform();
  // The values only: a copy belongs to no table object until its table adopts it.
  SceneTransform(const SceneTransform& other);
  // The values only; the object assigned to counts as moved.
  SceneTransform& operator=(const SceneTransform& other);
  // An object that goes changes what its identity reads as.
  ~SceneTransform();

  // Advances at every change of any transform, at every adoption by a table and at every
  // transform's end: a cache of what objects show stays good while the count stays the same.
  // Never set back (an old count must never look current again), so no class-state reset.
  static std::uint64_t ChangeCount() { return changeCount_; }
  // Advances whenever a table adopts a transform or an adopted one goes, not at moves: a cache of
  // where objects' transforms live stays good while the count stays the same. Never set back.
  static std::uint64_t LifeCount() { return lifeCount_; }
  std::uint64_t LastChange() const { return values_->LastChange(); }

  // Where this transform's values live (the same place until it goes).
  TransformValues& Values() { return *values_; }
  const TransformValues& Values() const { return *values_; }

  const Vec3& Position() const { return values_->Position(); }
  const Quat& Rotation() const { return values_->Rotation(); }
  const Vec3& Scale() const { return values_->Scale(); }
  const ParentLink& Parent() const { return parent_; }
  void SetPosition(const Vec3& p) { values_->SetPosition(p); }
  void SetRotation(const Quat& q) { values_->SetRotation(q); }
  void SetScale(const Vec3& s) { values_->SetScale(s); }
  void SetParent(const ParentLink& p) {
    parent_ = p;
    values_->Moved();
  }

  Mat4 Local() const { return Compose(Scale(), Rotation(), Position()); }
  // Takes position, rotation and scale from a local matrix (false: a zero scale; unchanged).
  bool SetLocal(const Mat4& m);

  // Counts as moved without a change of its own values (the geometry it places was replaced).
  void Touch() { values_->Moved(); }

  // Set by ObjectTable when it adopts the object: moves are noted in that table from then on.
  void SetOwner(ObjectTableBase* table, int id) {
    *values_->lastChange_ = ++changeCount_;
    ++lifeCount_;
    values_->owner_ = table;
    values_->ownerId_ = id;
    values_->noted_ = false;
  }
  // Called by the table once it handed the move on.
  void ClearNoted() { values_->noted_ = false; }

 private:
  friend class TransformValues;

  TransformValues* values_;
  ParentLink parent_;
  inline static std::uint64_t changeCount_ = 0;
  inline static std::uint64_t lifeCount_ = 0;
};

void TransformValues::Moved() {
  *lastChange_ = ++SceneTransform::changeCount_;
  if (owner_ && !noted_ && owner_->WatchingMoves()) NoteMove();
}

// The kind that the engine's parent-type numbers name: 1 mesh, 2 actor, 3 camera, 4 node; others
// none.
ObjectKind ParentKindFromCode(int code);

Mat4 WorldMatrix(const SceneTransform& t);
// World matrix of an object by kind and identity (and attachment point); false when unknown.
bool WorldMatrixOf(ObjectKind kind, int id, int sub, Mat4& out);
// The parent's world matrix (identity when there is no parent).
Mat4 ParentWorldMatrix(const ParentLink& parent);

}  // namespace platform::gfx
