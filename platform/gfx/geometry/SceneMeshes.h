#pragma once
// Meshes and actors of the 3D stand-in as scene objects: a transform (with parenting), shared
// geometry, per-group state (painting, enable, collision switches) and, for actors, the skeleton,
// the animation timeline and the posed geometry.
//
// Duplicates share the geometry (and its BVH) until one of them edits it: EditGeometry copies it
// first. Per-group state is per object, so each duplicate is painted and switched on its own.
//
// Conventions of platform/gfx (see GfxMath.h): left-handed, row vectors, radians.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/core/ObjectTable.h"
#include "platform/gfx/core/SceneTransform.h"
#include "platform/gfx/geometry/ActorAnimation.h"
#include "platform/gfx/geometry/MeshGeometry.h"
#include "platform/gfx/geometry/ModelFile.h"

namespace platform::gfx {

// Collision test types (the engine's numbering); a group's switch is kept per test type.
inline constexpr int kTestDefault = 0;
inline constexpr int kTestBoundingBox = 1;
inline constexpr int kTestBoundingSphere = 2;
inline constexpr int kTestAccurate = 3;
inline constexpr int kTestHitboxes = 4;
inline constexpr int kTestTypes = 5;

// Object types of picks and collision results (bit values; 0 in a query means all).
inline constexpr int kObjectMesh = 1;
inline constexpr int kObjectLandscape = 2;
inline constexpr int kObjectActor = 8;

struct GroupState {
  bool enabled = true;
  std::array<std::uint8_t, kTestTypes> collision{1, 1, 1, 1, 1};
  std::string name;  // actors rename groups per object
  // Painting as stored by the binding; the renderers read it.
  std::map<int, int> textures;  // layer -> texture identity (0 none)
  int material = 0;
  int shader = 0;
  int shaderFlag = 0;
  int blendMode = 0, blendSource = 0, blendDest = 0;
  int alphaTest = 0, alphaRef = 0, alphaDepthWrite = 1;
  int lightingMode = 0;
  int cullMode = 0;
  int shadowCast = 0;
  int renderOrder = 0;
  int textureModEnable = 0;
  Mat4 textureMod;
  float texModTranslateU = 0, texModTranslateV = 0, texModScaleU = 1, texModScaleV = 1;
  float texModRotation = 0;
  int color = -1;
};

// Where a mesh stood when its world matrix, inverse and world box were last worked out: picks
// reuse them until the transform or the geometry changes. Parented meshes are never cached (their
// parent may move without them). Compared by value, not by the moves the table notes: this cache
// is asked for only the few meshes a pick reaches.
struct MeshPlacement {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
  std::weak_ptr<const MeshGeometry> geometry;  // compared by identity, so never a reused address
  std::uint64_t version = 0;
  bool valid = false;
  bool invertible = false;
  Mat4 world;
  Mat4 inverse;
  Box box;
};

// A mesh's geometry, shared by duplicates; read like the shared pointer it holds. It is replaced
// only through MeshObject::SetGeometry, which counts as a move of the mesh (see SceneTransform.h),
// so that caches placing the mesh hear of it.
class MeshGeometryRef {
 public:
  MeshGeometry* operator->() const { return p_.get(); }
  MeshGeometry& operator*() const { return *p_; }
  MeshGeometry* get() const { return p_.get(); }
  long use_count() const { return p_.use_count(); }
  const std::shared_ptr<MeshGeometry>& Shared() const { return p_; }
  friend bool operator==(const MeshGeometryRef& a, const MeshGeometryRef& b) {
    return a.p_ == b.p_;
  }
  template <class U>
  operator std::shared_ptr<U>() const {  // NOLINT(google-explicit-constructor): reads as a pointer
    return p_;
  }

 private:
  friend struct MeshObject;
  std::shared_ptr<MeshGeometry> p_ = std::make_shared<MeshGeometry>();
};

struct MeshObject {
  SceneTransform transform;
  MeshGeometryRef geometry;
  bool enabled = true;
  // Beside the transform, so that a pick's walk over many meshes reads few cache lines of each.
  mutable MeshPlacement placement;
  std::vector<GroupState> groups;
  int entityId = 0;
  bool visible = true;
  std::string tag;
  int userData = 0;
  int meshFormat = 0;
  int lightingMode = 0;
  int cullMode = 0;
  int shadowCast = 0;
  int overlay = 0;
  int billboardType = 0;
  int textureClamping = 0;
  int collisionUVSet = 0;
  int frustumCulling = 1;
  int boundingBoxShown = 0;
  int attachMode = 0;
  int renderCount = 0;  // times drawn, for the null renderer and tests
  std::string fileName;

  // The geometry for editing: a shared one is copied first.
  MeshGeometry& EditGeometry();
  // Replaces the geometry (null: a new empty one).
  void SetGeometry(std::shared_ptr<MeshGeometry> g);
  // The world matrix, its inverse (invertible false: none) and the world box of the geometry,
  // worked out again only when the mesh moved or its geometry changed since the last call.
  const MeshPlacement& Placement() const;
  // Per-group state sized to the geometry's group count.
  std::vector<GroupState>& Groups();
  GroupState* Group(int group);
  Mat4 World() const;
};

// A collision switch table per test type, indexed by group; all groups on gives no filter.
struct GroupFilter {
  std::vector<std::uint8_t> enabled;
  bool all = true;
  bool none = false;
  const std::vector<std::uint8_t>* Get() const { return all ? nullptr : &enabled; }
};
GroupFilter CollisionFilter(const std::vector<GroupState>& groups, int groupCount, int testType);

struct ActorObject {
  SceneTransform transform;
  std::shared_ptr<const ModelData> model = std::make_shared<ModelData>();
  ActorAnimator animator;
  std::vector<GroupState> groups;
  int entityId = 0;
  bool enabled = true;
  bool visible = true;
  std::string tag;
  int userData = 0;
  int actorMode = 0;
  int lightingMode = 0;
  int cullMode = 0;
  int shadowCast = 0;
  int overlay = 0;
  int blendMode = 0, blendSource = 0, blendDest = 0;
  int alphaTest = 0, alphaRef = 0, alphaDepthWrite = 1;
  int boundingBoxShown = 0;
  int attachMode = 0;
  float maxUpdateFrequency = 0;
  int renderCount = 0;
  std::string fileName;
  // Hand-set bone transforms, replacing the animated local pose of those bones.
  std::map<int, BonePose> boneOverrides;
  // Whole bone world matrices set from outside (model space), replacing the computed ones.
  std::map<int, Mat4> boneGlobalOverrides;
  std::vector<std::uint8_t> boneEnabled;
  // Seconds of the process clock at the last Update (negative: none yet).
  double lastUpdateSeconds = -1;
  // The loop's step count at the last Update while a loop drives the step clock (negative: none
  // yet).
  std::int64_t lastUpdateStep = -1;

  void SetModel(std::shared_ptr<const ModelData> m);
  // Reworks the model in place (its keys or vertices; the same bones, clips and groups): the
  // animation ranges, the playing state and the groups' painting stay. A shared model is copied
  // first, so duplicates keep theirs.
  template <class Edit>
  void EditModel(Edit edit) {
    auto copy = std::make_shared<ModelData>(*model);
    edit(*copy);
    model = copy;
    animator.ReplaceModel(std::move(copy));
    PoseChanged();
  }
  int BoneCount() const { return static_cast<int>(model->bones.size()); }
  int BoneByName(const std::string& name) const;
  std::vector<GroupState>& Groups();
  GroupState* Group(int group);
  Mat4 World() const;
  // Advances the timeline by the time since the last Update: whole loop steps once a loop drives
  // the step clock, the process clock's seconds before.
  void Update();
  // Bone matrices in model space for the current pose (cached per pose).
  const std::vector<Mat4>& BoneGlobals() const;
  // World matrix of bone `sub` (parenting hook of the object tables).
  bool AttachmentMatrix(int sub, Mat4& out) const;
  // The posed geometry in the actor's own (model) space, cached per pose.
  const MeshGeometry& Deformed() const;
  void PoseChanged();

 private:
  mutable std::uint64_t cachedVersion_ = 0;
  mutable std::uint64_t overrideVersion_ = 1, cachedOverrideVersion_ = 0;
  mutable std::vector<Mat4> globals_;
  mutable std::uint64_t deformedVersion_ = 0;
  mutable std::shared_ptr<MeshGeometry> deformed_;
};

ObjectTable<MeshObject>& MeshTable();
ObjectTable<ActorObject>& ActorTable();

// A new mesh or actor in its table (with a fresh entity identity); returns its identity.
int CreateMeshObject(const std::string& name);
int CreateActorObject(const std::string& name);

// A mesh or actor drawn this frame: counted on the object and entered in the frame's draw log
// ("Mesh_Render" / "Actor_Render" with the identity) for the null renderer and tests.
void RecordMeshDraw(int id, MeshObject& mesh);
void RecordActorDraw(int id, ActorObject& actor);

// Reads a model through the engine's search folders and memory sources, in the format the caller
// took from the file's extension (see ReadModel). False with a message when the source is missing
// or unreadable, or its content does not match that format.
bool LoadModelSource(const std::string& path, ModelFormat format, ModelData& out,
                     std::string& error);
// Writes a model as glTF binary through a temporary file renamed over the target.
bool SaveModelFile(const std::string& path, const ModelData& model, std::string& error);

// Parenting helpers shared by meshes and actors: attach to (kind code, identity, sub) keeping the
// world transform when asked, optionally dropping the inherited scale.
void AttachTransform(SceneTransform& t, int kindCode, int id, int sub, bool keepWorld,
                     bool removeScale);

}  // namespace platform::gfx
