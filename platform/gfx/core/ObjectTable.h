#pragma once
// Engine objects of the 3D stand-in live in tables, one per kind. The integer identity the game
// sees (the wrapper's handle: a mesh, actor, camera, light, material or texture index ...) is the
// object's key in its table:
//
// - identities start at 1 (0 means "none") and are handed out in increasing order;
// - an identity is never reused, not even after its object is destroyed, so a stale identity can
//   only ever find nothing;
// - lookups are O(1); walks visit the living objects in identity order (creation order), and an
//   object may be destroyed during a walk (the walk skips it).
//
// Every table registers itself under its kind while it exists, so code that knows only a kind and
// an identity (the binding's look-ups by name, parenting) can reach it through TableOf(kind):
//
//   ObjectTable<MeshObject>& MeshTable() {
//     static auto* t = new ObjectTable<MeshObject>(ObjectKind::Mesh);  // never destroyed
//     return *t;
//   }
//   int id = MeshTable().Add(std::make_unique<MeshObject>(), "Crate");
//
// Make the engine's tables live until the process ends, as above: wrappers kept in class-wide
// (static) variables are released during static destruction, and their release reaches the
// table; a function-local static table may already be gone by then.
//
// An object type with a member `SceneTransform transform;` takes part in parenting automatically
// (see SceneTransform.h); one that also has `bool AttachmentMatrix(int sub, Mat4& out) const` can
// give a world matrix per attachment point (an actor's bones).
//
// All access is from the main thread.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gfx/math/GfxMath.h"

namespace platform::gfx {

class SceneTransform;

enum class ObjectKind {
  None,
  Engine,
  DeviceInfo,
  Globals,
  Scene,
  CollisionResult,
  Camera,
  CameraFactory,
  Viewport,
  MathLibrary,
  LightEngine,
  Light,
  MaterialFactory,
  Material,
  Input,
  RenderSurface,
  Mesh,
  Actor,
  Physics,
  MiniMesh,
  ParticleSystem,
  Shader,
  GraphicEffect,
  TextureFactory,
  Texture,
  Screen2DImmediate,
  Screen2DText,
  Landscape,
  Atmosphere,
  AI,
  Node,
  Package,
  Path,
  GameController,
  GameControllers,
  Octree,
  BitmapParts,
  Count
};

class ObjectTableBase {
 public:
  explicit ObjectTableBase(ObjectKind kind);
  virtual ~ObjectTableBase();
  ObjectTableBase(const ObjectTableBase&) = delete;
  ObjectTableBase& operator=(const ObjectTableBase&) = delete;

  ObjectKind Kind() const { return kind_; }
  bool Contains(int id) const { return Object(id) != nullptr; }
  // Living objects.
  int Count() const { return static_cast<int>(living_.size()); }
  // The identity the next Add will hand out.
  int NextId() const { return static_cast<int>(slots_.size()) + 1; }
  // Living identities in increasing order.
  const std::vector<int>& Ids() const { return living_; }
  // The highest living identity (the object made last that still lives), or 0.
  int LastId() const { return living_.empty() ? 0 : living_.back(); }

  // Names are exact (case-sensitive) and need not be unique; the lowest living identity with the
  // name wins. An unknown name or identity gives 0 / the empty text.
  int FindByName(std::string_view name) const;
  const std::string& Name(int id) const;
  bool SetName(int id, std::string name);

  // Parenting hooks (see SceneTransform.h); null / false for kinds without a transform.
  virtual SceneTransform* TransformOf(int id) = 0;
  virtual bool AttachmentMatrix(int id, int sub, Mat4& out) const = 0;

  // Destroys one object (false when the identity names nothing) or all of them.
  virtual bool Destroy(int id) = 0;
  virtual void Clear() = 0;

  // Advances whenever an object is added or destroyed.
  std::uint64_t Changes() const { return changes_; }

  // Moves of the objects' transforms (see SceneTransform.h) are noted only once someone watches
  // them: then each object that moved enters the list once until the list is taken (TakeMoved).
  void WatchMoves() { watchMoves_ = true; }
  bool WatchingMoves() const { return watchMoves_; }
  void NoteMoved(int id) { moved_.push_back(id); }

 protected:
  // The identities that moved since the last call (some may be destroyed since); each object is
  // noted again at its next move. `out` is the caller's buffer, swapped with the table's.
  void TakeMovedIds(std::vector<int>& out) {
    out.clear();
    out.swap(moved_);
  }
  void* Object(int id) const {
    if (id < 1 || id > static_cast<int>(slots_.size())) return nullptr;
    return slots_[static_cast<std::size_t>(id - 1)];
  }
  int AddSlot(void* object, std::string name);
  void* TakeSlot(int id);

  // One pointer per identity ever handed out (null once destroyed), the living identities in
  // order, and the names that are not empty.
  std::vector<void*> slots_;
  std::vector<int> living_;
  std::map<int, std::string> names_;
  std::uint64_t changes_ = 0;
  std::vector<int> moved_;
  bool watchMoves_ = false;

 private:
  ObjectKind kind_;
};

// The table registered under a kind, or null when no table of that kind exists yet (then no
// object of that kind exists either). When several tables of one kind exist, the newest answers.
ObjectTableBase* TableOf(ObjectKind kind);

template <class T>
class ObjectTable final : public ObjectTableBase {
 public:
  explicit ObjectTable(ObjectKind kind) : ObjectTableBase(kind) {}
  ~ObjectTable() override { Clear(); }

  // Takes ownership; returns the new identity.
  int Add(std::unique_ptr<T> object, std::string name = {}) {
    T* o = object.get();
    const int id = AddSlot(object.release(), std::move(name));
    if constexpr (requires(T & t) { t.transform; })
      if (id) o->transform.SetOwner(this, id);
    return id;
  }
  template <class... Args>
  int Emplace(Args&&... args) {
    return Add(std::make_unique<T>(std::forward<Args>(args)...));
  }

  T* Find(int id) const { return static_cast<T*>(Object(id)); }

  bool Destroy(int id) override {
    void* p = TakeSlot(id);
    delete static_cast<T*>(p);
    return p != nullptr;
  }

  void Clear() override {
    std::vector<int> ids = living_;
    for (int id : ids) Destroy(id);
    moved_.clear();
  }

  // f(int id, T& object) for every living object in identity order; objects destroyed or added
  // during the walk are skipped.
  template <class F>
  void ForEach(F&& f) {
    std::vector<int> ids = living_;
    for (int id : ids)
      if (T* o = Find(id)) f(id, *o);
  }

  // The objects whose transform moved since the last call (see TakeMovedIds), each living one
  // once, ready to be noted again; `ids` is the caller's buffer.
  std::vector<int>& TakeMoved(std::vector<int>& ids) {
    TakeMovedIds(ids);
    std::erase_if(ids, [this](int id) {
      T* o = Find(id);
      if (o) o->transform.ClearNoted();
      return o == nullptr;
    });
    return ids;
  }

  SceneTransform* TransformOf(int id) override {
    if constexpr (requires(T & t) { t.transform; }) {
      T* o = Find(id);
      return o ? &o->transform : nullptr;
    } else {
      (void)id;
      return nullptr;
    }
  }

  bool AttachmentMatrix(int id, int sub, Mat4& out) const override {
    if constexpr (requires(const T& t, Mat4& m) { t.AttachmentMatrix(sub, m); }) {
      const T* o = Find(id);
      return o && o->AttachmentMatrix(sub, out);
    } else {
      (void)id, (void)sub, (void)out;
      return false;
    }
  }
};

// A process-wide counter for identities shared by several kinds (entity identities of meshes and
// actors); starts at 1, never reused.
int NewSharedId();

}  // namespace platform::gfx
