/*
 * Keeps the scene's meshes and actors in two process-wide tables and works out what drawing and
 * picking need from them. A loaded model goes through SetModel into the animator; Update advances
 * it, BoneGlobals turns the pose into matrices and Deformed turns those into posed vertices.
 * Placement, BoneGlobals and Deformed are const but refill caches in the object, keyed on versions
 * or on the transform's bits, so calls on one object must not overlap between threads. Code that
 * changes a bone override has to call PoseChanged.
 */
#include "platform/gfx/geometry/SceneMeshes.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <fstream>

#include "platform/gfx/core/Engine.h"
#include "platform/gfx/core/MemorySources.h"
#include "platform/gfx/geometry/TriangleBvh.h"
#include "platform/gfx/surfaces/Draw2D.h"
#include "platform/gfx/surfaces/Shaders.h"
#include "platform/os/Clock.h"
#include "platform/os/FileReplace.h"
#include "platform/os/PlatformState.h"
#include "platform/os/StepClock.h"

namespace platform::gfx {

// Never destroyed: meshes and actors held by the game's class-wide objects (library prototypes,
// pivots) are released at exit, after every function-local static made later is gone.
ObjectTable<MeshObject>& MeshTable() {
  static auto* table = new ObjectTable<MeshObject>(ObjectKind::Mesh);
  return *table;
}

ObjectTable<ActorObject>& ActorTable() {
  static auto* table = new ObjectTable<ActorObject>(ObjectKind::Actor);
  return *table;
}

namespace {
// The engine's shutdown empties the scene; a fresh state must too, or meshes made without an
// engine would stay in every later pick.
const os::PlatformStateReset kSceneMeshState("gfx/scene-meshes", [] {
  MeshTable().Clear();
  ActorTable().Clear();
});
}  // namespace

// The returned number is the table's id; entityId is a separate one from NewSharedId, and a pick
// reports both.
int CreateMeshObject(const std::string& name) {
  auto m = std::make_unique<MeshObject>();
  m->entityId = NewSharedId();
  return MeshTable().Add(std::move(m), name);
}

int CreateActorObject(const std::string& name) {
  auto a = std::make_unique<ActorObject>();
  a->entityId = NewSharedId();
  return ActorTable().Add(std::move(a), name);
}

// --- Meshes ----------------------------------------------------------------------------------

MeshGeometry& MeshObject::EditGeometry() {
  // Copy on write: a geometry shared with another holder is cloned first, so the edit shows in
  // this mesh alone. Ask again before each edit, as a kept reference would reach a mesh that has
  // begun to share the geometry since.
  if (geometry.use_count() > 1) SetGeometry(std::make_shared<MeshGeometry>(*geometry));
  return *geometry;
}

void MeshObject::SetGeometry(std::shared_ptr<MeshGeometry> g) {
  // Null is replaced by an empty geometry, so the other methods can dereference it without a
  // check.
  geometry.p_ = g ? std::move(g) : std::make_shared<MeshGeometry>();
  transform.Touch();
}

// Grows the list to the geometry's group count and never shrinks it, so existing settings survive.
// Growing may move the entries, which ends the life of pointers got from Group.
std::vector<GroupState>& MeshObject::Groups() {
  if (groups.size() < geometry->groupNames.size()) groups.resize(geometry->groupNames.size());
  return groups;
}

GroupState* MeshObject::Group(int group) {
  auto& g = Groups();
  return group >= 0 && group < static_cast<int>(g.size()) ? &g[group] : nullptr;
}

Mat4 MeshObject::World() const {
  return WorldMatrix(transform);
}

namespace {

// Bit for bit: a NaN that stays a NaN gives the same matrices as before, and -0 is not 0.
bool SameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
bool SameBits(const Vec3& a, const Vec3& b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}
bool SameBits(const Quat& a, const Quat& b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
}

}  // namespace

// Returns the object's own cache entry, which a later call may overwrite. The key is the local
// transform, the geometry's identity and its version.
const MeshPlacement& MeshObject::Placement() const {
  MeshPlacement& p = placement;
  // A parent can move without any change to this transform, so a parented mesh is worked out anew
  // on each call.
  const bool parented = transform.Parent().IsSet();
  const std::shared_ptr<MeshGeometry>& g = geometry.Shared();
  // When neither owner_before holds, both pointers share one control block; a different geometry
  // that happens to have the same version number therefore does not match.
  if (!parented && p.valid && SameBits(p.position, transform.Position()) &&
      SameBits(p.rotation, transform.Rotation()) && SameBits(p.scale, transform.Scale()) &&
      p.version == g->Version() && !p.geometry.owner_before(g) && !g.owner_before(p.geometry))
    return p;
  p.position = transform.Position();
  p.rotation = transform.Rotation();
  p.scale = transform.Scale();
  p.geometry = g;
  p.version = geometry->Version();
  // Left invalid under a parent, so the entry is not reused after the mesh is detached either.
  p.valid = !parented;
  p.world = World();
  p.invertible = Inverse(p.world, p.inverse);
  p.box = TransformBox(geometry->LocalBox(), p.world);
  return p;
}

// Groups without a stored state count as on: with groupCount 3 and a single state that is off,
// enabled is {0, 1, 1} and both all and none are false. With no groups at all, both are true.
GroupFilter CollisionFilter(const std::vector<GroupState>& groups, int groupCount, int testType) {
  GroupFilter f;
  // An unknown test type falls back to the default one, which also keeps the index into collision
  // in range.
  if (testType < 0 || testType >= kTestTypes) testType = kTestDefault;
  f.enabled.assign(groupCount, 1);
  int on = 0;
  for (int g = 0; g < groupCount; ++g) {
    if (g < static_cast<int>(groups.size()))
      f.enabled[g] = groups[g].collision[testType] && groups[g].enabled ? 1 : 0;
    on += f.enabled[g];
  }
  f.all = on == groupCount;
  f.none = on == 0;
  return f;
}

// --- Actors ----------------------------------------------------------------------------------

void ActorObject::SetModel(std::shared_ptr<const ModelData> m) {
  // The model is set first because Groups and the code below read it; null becomes an empty model.
  model = m ? std::move(m) : std::make_shared<ModelData>();
  animator.Reset(model);
  // Groups only adds entries, so without this the old model's switches would carry over to the new
  // one.
  groups.clear();
  Groups();
  for (std::size_t g = 0; g < groups.size(); ++g) groups[g].name = model->geometry.groupNames[g];
  // Overrides are stored by bone index, which means nothing in another skeleton.
  boneOverrides.clear();
  boneGlobalOverrides.clear();
  boneEnabled.assign(model->bones.size(), 1);
  PoseChanged();
}

// The comparison is case-sensitive, and the first of several bones with the same name wins.
int ActorObject::BoneByName(const std::string& name) const {
  for (int i = 0; i < BoneCount(); ++i)
    if (model->bones[i].name == name) return i;
  return -1;
}

std::vector<GroupState>& ActorObject::Groups() {
  if (groups.size() < model->geometry.groupNames.size()) {
    // Only the entries added now get the model's names, so the existing ones keep theirs.
    std::size_t old = groups.size();
    groups.resize(model->geometry.groupNames.size());
    for (std::size_t g = old; g < groups.size(); ++g)
      groups[g].name = model->geometry.groupNames[g];
  }
  return groups;
}

GroupState* ActorObject::Group(int group) {
  auto& g = Groups();
  return group >= 0 && group < static_cast<int>(g.size()) ? &g[group] : nullptr;
}

Mat4 ActorObject::World() const {
  return WorldMatrix(transform);
}

void ActorObject::Update() {
  if (os::StepClock::Driven()) {
    // One advance per step, never one for several: the sum of float advances depends on how
    // they are grouped, and the grouping (an update per step, or one per frame that caught up
    // several) follows the machine's load.
    const std::int64_t steps = os::StepClock::Steps();
    const auto step = static_cast<float>(os::StepClock::StepSeconds());
    // A negative lastUpdateStep makes this call just note the step. Going from 10 to 13 advances
    // three times by one step.
    if (lastUpdateStep >= 0)
      for (std::int64_t s = lastUpdateStep; s < steps; ++s) animator.Advance(step);
    lastUpdateStep = steps;
    return;
  }
  double now = os::Clock::Seconds();
  // A clock that stands still or runs back adds no time, but its reading is still stored, so the
  // next forward move counts from there.
  if (lastUpdateSeconds >= 0 && now > lastUpdateSeconds)
    animator.Advance(static_cast<float>(now - lastUpdateSeconds));
  lastUpdateSeconds = now;
}

// Needed after a change to boneOverrides, boneGlobalOverrides or boneEnabled: the caches compare
// this counter and do not look into the containers.
void ActorObject::PoseChanged() {
  ++overrideVersion_;
}

const std::vector<Mat4>& ActorObject::BoneGlobals() const {
  std::uint64_t v = animator.PoseVersion();
  if (v == cachedVersion_ && overrideVersion_ == cachedOverrideVersion_ &&
      globals_.size() == model->bones.size())
    return globals_;
  std::vector<BonePose> pose = animator.LocalPose();
  // Local overrides replace the animated pose first and still go through the parent chain; indices
  // outside the skeleton are ignored.
  for (const auto& [bone, p] : boneOverrides)
    if (bone >= 0 && bone < static_cast<int>(pose.size())) pose[bone] = p;
  globals_.assign(model->bones.size(), Mat4::Identity());
  for (std::size_t i = 0; i < model->bones.size(); ++i) {
    auto over = boneGlobalOverrides.find(static_cast<int>(i));
    // A global override beats the local one, the enable switch and the parent, and the bone's
    // children follow it.
    if (over != boneGlobalOverrides.end()) {
      globals_[i] = over->second;
      continue;
    }
    // A switched-off bone keeps its rest transform.
    Mat4 local =
        (i < boneEnabled.size() && !boneEnabled[i]) ? model->bones[i].local : PoseMatrix(pose[i]);
    int p = model->bones[i].parent;
    // Reads the parent's finished result, so parents must come before their children in the list;
    // a bone whose parent index is not lower than its own is treated as a root.
    globals_[i] = (p >= 0 && p < static_cast<int>(i)) ? local * globals_[p] : local;
  }
  cachedVersion_ = v;
  cachedOverrideVersion_ = overrideVersion_;
  return globals_;
}

bool ActorObject::AttachmentMatrix(int sub, Mat4& out) const {
  const std::vector<Mat4>& g = BoneGlobals();
  if (sub < 0 || sub >= static_cast<int>(g.size())) return false;
  // Row-vector order: bone to model space first, then the actor's world matrix. For a bad index,
  // out is left untouched.
  out = g[sub] * World();
  return true;
}

const MeshGeometry& ActorObject::Deformed() const {
  // Has to run before the key is built, because it refreshes the two cached versions the key is
  // made from.
  const std::vector<Mat4>& g = BoneGlobals();
  // Folds both counters into one key: pose 2 with override 5 gives 2000011, pose 3 with override 5
  // gives 3000014.
  std::uint64_t v = cachedVersion_ * 1000003u + cachedOverrideVersion_;
  if (deformed_ && deformedVersion_ == v) return *deformed_;
  auto d = std::make_shared<MeshGeometry>(model->geometry);
  d->skinned = false;
  if (model->geometry.skinned && !g.empty()) {
    std::vector<Mat4> skin(g.size());
    // Takes a vertex into the bone's space at bind time and out again through the bone's current
    // matrix; in the bind pose the two cancel out.
    for (std::size_t i = 0; i < g.size(); ++i) skin[i] = model->bones[i].offset * g[i];
    for (std::size_t vi = 0; vi < d->vertices.size(); ++vi) {
      const MeshVertex& src = model->geometry.vertices[vi];
      Vec3 p, n;
      float total = 0;
      for (int s = 0; s < kMaxInfluences; ++s) {
        float w = src.weights[s];
        // Skips empty slots and bone indices beyond the skeleton; total then holds just the
        // weights really used.
        if (w <= 0 || src.bones[s] >= skin.size()) continue;
        const Mat4& m = skin[src.bones[s]];
        p += TransformCoord(src.position, m) * w;
        n += TransformNormal(src.normal, m) * w;
        total += w;
      }
      // Dividing by total makes up for weights that do not add up to 1, such as 0.5 and 0.3. A
      // vertex without a usable weight keeps its rest position.
      if (total > 0) {
        d->vertices[vi].position = p / total;
        d->vertices[vi].normal = Normalize(n);
      }
    }
  }
  d->Changed();
  // Each new pose gets a new geometry object, so a reference returned earlier should not be kept
  // across a pose change.
  deformed_ = d;
  deformedVersion_ = v;
  return *deformed_;
}

// --- Drawing ---------------------------------------------------------------------------------

namespace {

// One "Mesh_Shader" / "Actor_Shader" entry per group drawn with a shader: the identity, the group,
// the effect's name, its current technique and each number parameter of up to four values as
// "name=v1,v2,..." (values set under undeclared names too, marked "?name=").
void RecordGroupShaders(const char* call, int id, const std::vector<GroupState>& groups) {
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (groups[g].shader == 0) continue;
    const Effect* fx = ShaderStore::Instance().Get(groups[g].shader);
    if (!fx) continue;
    std::vector<DrawArg> args{
        DrawArg::I(id), DrawArg::I(static_cast<int>(g)), DrawArg::T(fx->name),
        DrawArg::T(fx->technique >= 0 && fx->technique < static_cast<int>(fx->techniques.size())
                       ? fx->techniques[static_cast<std::size_t>(fx->technique)].name
                       : std::string())};
    auto add = [&](const ShaderParam& p, const char* mark) {
      if (p.values.empty() || p.values.size() > 4) return;
      std::string text = mark + p.name + "=";
      for (std::size_t k = 0; k < p.values.size(); ++k) {
        char number[32];
        // %g drops trailing zeros, so the values 1 and 0.5 are written as "name=1,0.5".
        std::snprintf(number, sizeof number, "%g", static_cast<double>(p.values[k]));
        text += (k ? "," : "") + std::string(number);
      }
      args.push_back(DrawArg::T(text));
    };
    for (const ShaderParam& p : fx->params) add(p, "");
    for (const ShaderParam& p : fx->undeclared) add(p, "?");
    DrawLog::Instance().Record(call, args);
  }
}

}  // namespace

void RecordMeshDraw(int id, MeshObject& mesh) {
  ++mesh.renderCount;
  DrawLog::Instance().Record("Mesh_Render", {DrawArg::I(id)});
  RecordGroupShaders("Mesh_Shader", id, mesh.groups);
}

void RecordActorDraw(int id, ActorObject& actor) {
  ++actor.renderCount;
  DrawLog::Instance().Record("Actor_Render", {DrawArg::I(id)});
  RecordGroupShaders("Actor_Shader", id, actor.groups);
}

// --- Files -----------------------------------------------------------------------------------

bool LoadModelSource(const std::string& path, ModelFormat format, ModelData& out,
                     std::string& error) {
  // Emptied first, so a source that cannot be opened does not leave an earlier model in out.
  out = ModelData{};
  ByteBuffer bytes;
  std::string resolved = ResolveEnginePath(path);
  if (!ReadSource(resolved, bytes, error)) {
    // ReadSource has put its reason into error, which is wrapped here; the message shows the path
    // as given, not the resolved one.
    error = "cannot open \"" + path + "\": " + error;
    return false;
  }
  std::string data(bytes.begin(), bytes.end());
  if (!ReadModel(data, format, out, error)) {
    error = "cannot read \"" + path + "\": " + error;
    return false;
  }
  return true;
}

bool SaveModelFile(const std::string& path, const ModelData& model, std::string& error) {
  std::string bytes;
  // The bytes are built completely in memory first, so a model that cannot be written leaves an
  // existing file alone.
  if (!WriteModel(model, bytes, error)) return false;
  if (!platform::os::ReplaceFile(NormalizeSlashes(path), bytes)) {
    error = "cannot write \"" + path + "\"";
    return false;
  }
  return true;
}

// --- Parenting -------------------------------------------------------------------------------

void AttachTransform(SceneTransform& t, int kindCode, int id, int sub, bool keepWorld,
                     bool removeScale) {
  // Taken before the parent changes; afterwards the same call would already include the new
  // parent.
  Mat4 world = WorldMatrix(t);
  ObjectKind kind = ParentKindFromCode(kindCode);
  t.SetParent(kind == ObjectKind::None ? ParentLink{} : ParentLink{kind, id, sub});
  if (keepWorld) {
    Mat4 parent = ParentWorldMatrix(t.Parent()), inv;
    // World is local * parent, so local is world * inverse(parent): an object at x = 10 under an
    // unturned, unscaled parent at x = 4 gets x = 6. If the parent cannot be inverted, the local
    // transform stays unchanged.
    if (Inverse(parent, inv)) t.SetLocal(world * inv);
  }
  if (removeScale && t.Parent().IsSet()) {
    // Cancel the scale the parent hands down so that the child keeps its own size.
    Vec3 s, p;
    Quat q;
    // A child scale of 3 under a parent scale of 2 becomes 1.5, which the parent brings back to 3.
    // A zero on one axis leaves the whole scale alone, as it cannot be divided out.
    if (Decompose(ParentWorldMatrix(t.Parent()), s, q, p) && s.x != 0 && s.y != 0 && s.z != 0)
      t.SetScale({t.Scale().x / s.x, t.Scale().y / s.y, t.Scale().z / s.z});
  }
}

}  // namespace platform::gfx
