#include "platform/gfx/core/SceneTransform.h"

namespace platform::gfx {

namespace {

constexpr int kMaxDepth = 64;

bool WorldOf(ObjectKind kind, int id, int sub, Mat4& out, int depth);

Mat4 ParentWorld(const ParentLink& p, int depth) {
  Mat4 m;
  if (p.IsSet() && depth < kMaxDepth && WorldOf(p.kind, p.id, p.sub, m, depth + 1)) return m;
  return Mat4::Identity();
}

bool WorldOf(ObjectKind kind, int id, int sub, Mat4& out, int depth) {
  ObjectTableBase* table = TableOf(kind);
  if (!table || !table->Contains(id)) return false;
  if (sub >= 0 && table->AttachmentMatrix(id, sub, out)) return true;
  SceneTransform* t = table->TransformOf(id);
  if (!t) return false;
  out = t->Local() * ParentWorld(t->Parent(), depth);
  return true;
}

}  // namespace

SceneTransform::SceneTransform(const SceneTransform& other)
    : position_(other.position_),
      rotation_(other.rotation_),
      scale_(other.scale_),
      parent_(other.parent_) {}

SceneTransform& SceneTransform::operator=(const SceneTransform& other) {
  if (this == &other) return *this;
  position_ = other.position_;
  rotation_ = other.rotation_;
  scale_ = other.scale_;
  parent_ = other.parent_;
  Moved();
  return *this;
}

bool SceneTransform::SetLocal(const Mat4& m) {
  Vec3 s, p;
  Quat q;
  if (!Decompose(m, s, q, p)) return false;
  position_ = p, rotation_ = q, scale_ = s;
  Moved();
  return true;
}

ObjectKind ParentKindFromCode(int code) {
  switch (code) {
    case 1:
      return ObjectKind::Mesh;
    case 2:
      return ObjectKind::Actor;
    case 3:
      return ObjectKind::Camera;
    case 4:
      return ObjectKind::Node;
    default:
      return ObjectKind::None;
  }
}

Mat4 WorldMatrix(const SceneTransform& t) {
  return t.Local() * ParentWorld(t.Parent(), 0);
}

bool WorldMatrixOf(ObjectKind kind, int id, int sub, Mat4& out) {
  return WorldOf(kind, id, sub, out, 0);
}

Mat4 ParentWorldMatrix(const ParentLink& parent) {
  return ParentWorld(parent, 0);
}

}  // namespace platform::gfx
