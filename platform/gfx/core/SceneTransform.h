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

#include "platform/gfx/core/ObjectTable.h"
#include "platform/gfx/math/GfxMath.h"

namespace platform::gfx {

struct ParentLink {
  ObjectKind kind = ObjectKind::None;
  int id = 0;
  int sub = -1;
  bool IsSet() const { return kind != ObjectKind::None && id != 0; }
};

struct SceneTransform {
  Vec3 position;
  Quat rotation;
  Vec3 scale{1, 1, 1};
  ParentLink parent;

  Mat4 Local() const { return Compose(scale, rotation, position); }
  // Takes position, rotation and scale from a local matrix (false: a zero scale; unchanged).
  bool SetLocal(const Mat4& m);
};

// The kind that the engine's parent-type numbers name: 1 mesh, 2 actor, 3 camera, 4 node; others
// none.
ObjectKind ParentKindFromCode(int code);

Mat4 WorldMatrix(const SceneTransform& t);
// World matrix of an object by kind and identity (and attachment point); false when unknown.
bool WorldMatrixOf(ObjectKind kind, int id, int sub, Mat4& out);
// The parent's world matrix (identity when there is no parent).
Mat4 ParentWorldMatrix(const ParentLink& parent);

}  // namespace platform::gfx
