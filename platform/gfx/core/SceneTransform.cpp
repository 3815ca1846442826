#include "platform/gfx/core/SceneTransform.h"

#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace platform::gfx {

void TransformValues::NoteMove() {
  static_assert(
      std::is_standard_layout_v<TransformValues> && offsetof(TransformValues, position_) == 0 &&
          offsetof(TransformValues, rotation_) == 12 && offsetof(TransformValues, scale_) == 28 &&
          offsetof(TransformValues, scale_) + sizeof(Vec3) == kValueBytes,
      "ValueBytes: position, rotation and scale side by side");
  noted_ = true;
  owner_->NoteMoved(ownerId_);
}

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

// The pool of transform values: blocks that are never freed or moved, handed out in order, and the
// places of transforms that went, taken again first. Never destroyed and never set back with the
// class-wide state: living objects' transforms are in it.
class TransformValuesPool {
 public:
  static TransformValuesPool& Get() {
    static auto* pool = new TransformValuesPool;
    return *pool;
  }
  // A place holding a fresh transform's values.
  TransformValues* Take() {
    TransformValues* v = nullptr;
    if (!free_.empty()) {
      v = free_.back();
      free_.pop_back();
      ASAN_UNPOISON_MEMORY_REGION(v, sizeof(TransformValues));
    } else {
      if (used_ == kBlock) {
        blocks_.push_back(Block{std::unique_ptr<TransformValues[]>(new TransformValues[kBlock]),
                                std::make_unique<std::uint64_t[]>(kBlock)});
        for (std::size_t k = 0; k < kBlock; ++k)
          blocks_.back().values[k].lastChange_ = &blocks_.back().changes[k];
        used_ = 0;
      }
      v = &blocks_.back().values[used_++];
    }
    v->position_ = {};
    v->rotation_ = Quat::Identity();
    v->scale_ = {1, 1, 1};
    *v->lastChange_ = 0;
    v->owner_ = nullptr;
    v->ownerId_ = 0;
    v->noted_ = false;
    return v;
  }
  // Under the address sanitizer a given-back place reads as freed memory until it is taken again,
  // as the values would if each transform owned them (its change count stays readable: walks may
  // look at a stale one before they find their cached place gone).
  void GiveBack(TransformValues* v) {
    free_.push_back(v);
    ASAN_POISON_MEMORY_REGION(v, sizeof(TransformValues));
  }

 private:
  // 64 KiB of values: few allocations, and a block's values share its pages.
  static constexpr std::size_t kBlock = 1024;
  struct Block {
    std::unique_ptr<TransformValues[]> values;
    std::unique_ptr<std::uint64_t[]> changes;
  };
  std::vector<Block> blocks_;
  std::size_t used_ = kBlock;
  std::vector<TransformValues*> free_;
};

SceneTransform::SceneTransform() : values_(TransformValuesPool::Get().Take()) {}

SceneTransform::SceneTransform(const SceneTransform& other)
    : values_(TransformValuesPool::Get().Take()), parent_(other.parent_) {
  values_->position_ = other.Position();
  values_->rotation_ = other.Rotation();
  values_->scale_ = other.Scale();
}

SceneTransform& SceneTransform::operator=(const SceneTransform& other) {
  if (this == &other) return *this;
  values_->position_ = other.Position();
  values_->rotation_ = other.Rotation();
  values_->scale_ = other.Scale();
  parent_ = other.parent_;
  values_->Moved();
  return *this;
}

SceneTransform::~SceneTransform() {
  ++changeCount_;
  if (values_->owner_) ++lifeCount_;
  TransformValuesPool::Get().GiveBack(values_);
}

bool SceneTransform::SetLocal(const Mat4& m) {
  Vec3 s, p;
  Quat q;
  if (!Decompose(m, s, q, p)) return false;
  values_->position_ = p, values_->rotation_ = q, values_->scale_ = s;
  values_->Moved();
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
