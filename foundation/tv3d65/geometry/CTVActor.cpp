/*
 * Drives animated, skinned actors in the scene as a thin layer over engine objects kept in a
 * table. Methods look their object up by handle at each call and, when there is none, do nothing
 * or return a neutral value. The model data can be shared between actors, while hand-set bone
 * poses, animation state, group state and placement belong to the single actor. Code that changes
 * bones or normals here ends with PoseChanged, since the bone matrices and the deformed geometry
 * depend on them. In a frame, Update advances the actor and Render records its draw, updating
 * first if asked.
 */
#include "foundation/tv3d65/geometry/CTVActor.h"

#include <algorithm>
#include <cmath>

#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "foundation/tv3d65/geometry/TVGeometrySupport.h"
#include "foundation/tv3d65/surfaces/CTVShader.h"
#include "platform/gfx/core/Engine.h"
#include "platform/gfx/geometry/Picking.h"
#include "platform/gfx/geometry/SceneMeshes.h"

namespace gfx = platform::gfx;
using tvgeo::ForGroups;

namespace {

// The pointer is fetched anew in each method and not stored, because destroying the actor would
// leave a stored one dangling. Null means that the handle has no actor.
gfx::ActorObject* A(TVHandle h) {
  return gfx::ActorTable().Find(h);
}

// Common part of the three load methods. The new model is installed whether or not reading
// succeeded, so after a failure the previous model is gone as well; the caller learns of it from
// the result 0 and the log.
int Load(TVHandle h, const std::string& file, gfx::ModelFormat format) {
  gfx::ActorObject* a = A(h);
  if (!a) return 0;
  auto model = std::make_shared<gfx::ModelData>();
  std::string error;
  bool ok = gfx::LoadModelSource(file, format, *model, error);
  if (!ok) gfx::EngineLog::Add("Actor load failed: " + error);
  a->SetModel(model);
  a->fileName = file;
  // The same reset as in ResetTime: the stored time belongs to the model that was just replaced.
  a->lastUpdateSeconds = -1;
  return ok ? 1 : 0;
}

// The bone's current local pose (animation or hand-set).
gfx::BonePose CurrentLocal(const gfx::ActorObject& a, int bone) {
  // A hand-set pose takes precedence over the animation, so successive edits of a bone build on
  // each other. A bone beyond the end of the sampled pose gets a default pose.
  auto it = a.boneOverrides.find(bone);
  if (it != a.boneOverrides.end()) return it->second;
  std::vector<gfx::BonePose> pose = a.animator.LocalPose();
  return bone < static_cast<int>(pose.size()) ? pose[bone] : gfx::BonePose{};
}

// Has to pass before a bone number is used as an index or stored as an override. With 20 bones, 0
// to 19 are valid.
bool ValidBone(const gfx::ActorObject& a, int bone) {
  return bone >= 0 && bone < a.BoneCount();
}

// A relative turn is combined with the present rotation and made unit again, so that rounding
// errors do not build up over many small turns. Otherwise q replaces the rotation completely.
void Rotate(gfx::ActorObject& a, const gfx::Quat& q, int relative) {
  a.transform.SetRotation(relative ? gfx::Normalize(q * a.transform.Rotation()) : q);
}

// The part of a clip between two key frames, starting at frame 0.
gfx::AnimationClip CutClip(const gfx::AnimationClip& clip, const std::string& name, float start,
                           float end) {
  // With keys at frames 0, 10 and 20, a cut from 5 to 15 is 10 frames long. Its keys are at 0
  // (sampled halfway between the first two), 5 (the old key 10) and 10 (sampled halfway between
  // the last two).
  gfx::AnimationClip out;
  out.name = name;
  out.lengthFrames = end - start;
  // One routine for all three kinds of track; mix supplies the blending, linear for positions and
  // scales and spherical for rotations.
  auto cut = [&](const auto& keys, auto mix) {
    using K = std::decay_t<decltype(keys[0])>;
    std::vector<K> r;
    // An empty track stays empty. The sampling below reads the first and last key and needs at
    // least one.
    if (keys.empty()) return r;
    // Relies on keys sorted by frame. Before the first and after the last key the value is held,
    // so a range reaching past the clip gets no invented motion.
    auto sample = [&](float f) {
      if (f <= keys.front().frame) return keys.front().value;
      if (f >= keys.back().frame) return keys.back().value;
      for (std::size_t i = 1; i < keys.size(); ++i)
        if (f <= keys[i].frame) {
          // The first key at or after f ends the segment. For f = 15 between keys at 10 and 20 the
          // weight is 5 / 10 = 0.5.
          float span = keys[i].frame - keys[i - 1].frame;
          return mix(keys[i - 1].value, keys[i].value,
                     span > 0 ? (f - keys[i - 1].frame) / span : 0);
        }
      return keys.back().value;
    };
    // A key is always placed at frame 0, because the original may have none exactly at start.
    r.push_back({0, sample(start)});
    // The strict comparisons leave out keys lying on start or end; the two sampled keys already
    // stand for them, and a second key at the same frame would result.
    for (const K& k : keys)
      if (k.frame > start && k.frame < end) r.push_back({k.frame - start, k.value});
    // An empty range keeps just the key at frame 0 instead of getting two there.
    if (end > start) r.push_back({end - start, sample(end)});
    return r;
  };
  auto lerp = [](const gfx::Vec3& a, const gfx::Vec3& b, float t) { return gfx::Lerp(a, b, t); };
  auto slerp = [](const gfx::Quat& a, const gfx::Quat& b, float t) { return gfx::Slerp(a, b, t); };
  for (const gfx::BoneTrack& t : clip.tracks) {
    gfx::BoneTrack c;
    // The bone number is taken over unchanged, which holds because WithRanges copies the complete
    // bone list in its order.
    c.bone = t.bone;
    c.position = cut(t.position, lerp);
    c.rotation = cut(t.rotation, slerp);
    c.scale = cut(t.scale, lerp);
    out.tracks.push_back(std::move(c));
  }
  return out;
}

// Null when the range does not exist or its clip number is not in the model. The pointer leads
// into the actor's model and must not be used after that model is replaced.
const gfx::AnimationClip* ClipOf(const gfx::ActorObject& a, int range) {
  const gfx::AnimationRange* r = a.animator.Range(range);
  if (!r || r->clip < 0 || r->clip >= static_cast<int>(a.model->clips.size())) return nullptr;
  return &a.model->clips[r->clip];
}

// The model with its geometry, bones and the chosen animations as clips of their own.
gfx::ModelData WithRanges(const gfx::ActorObject& a, int only, bool geometry) {
  // A negative only selects all ranges. Without geometry the group name list is empty and the
  // renaming loop does not run; with it, names given through SetGroupName are written and not
  // those from the file.
  gfx::ModelData m;
  if (geometry) m.geometry = a.model->geometry;
  for (std::size_t g = 0; g < a.groups.size() && g < m.geometry.groupNames.size(); ++g)
    m.geometry.groupNames[g] = a.groups[g].name;
  m.bones = a.model->bones;
  for (int id = 0; id < a.animator.RangeCount(); ++id) {
    if (only >= 0 && id != only) continue;
    // Range may return null for an id below RangeCount. ClipOf checks for that itself, so r can be
    // tested after the call.
    const gfx::AnimationRange* r = a.animator.Range(id);
    const gfx::AnimationClip* clip = ClipOf(a, id);
    if (!r) continue;
    // A range without a clip is still written, with its name and length but no tracks, so it is
    // not lost from the list.
    if (clip)
      m.clips.push_back(CutClip(*clip, r->name, r->start, r->end));
    else
      m.clips.push_back({r->name, r->end - r->start, {}});
  }
  return m;
}

}  // namespace

// Takes the handle as an argument instead of reading it from a wrapper, which lets create store
// this function in Internal_Destroy.
int CTVActor::Internal_DestroyBM(TVHandle handle) {
  gfx::ActorTable().Destroy(handle);
  return 0;
}

std::shared_ptr<CTVActor> CTVActor::create() {
  auto w = std::make_shared<CTVActor>();
  w->WrapperHandle = gfx::CreateActorObject("");
  w->Internal_Destroy = &CTVActor::Internal_DestroyBM;
  return w;
}

int CTVActor::SetPath(const std::shared_ptr<CTVPath>&) {
  return 0;
}
int CTVActor::SetPathSpeed(float, float, int) {
  return 0;
}

// The format comes from the path, and the two numbers are not used. The leading :: is needed,
// since plain Load would find this member and not the helper above.
int CTVActor::Load(const std::string& file, int, int) {
  return ::Load(WrapperHandle, file, gfx::FormatOfPath(file));
}
// Reads the file as GLB whatever its extension says, so a file of another kind has to go through
// Load or LoadXFile.
int CTVActor::LoadTVA(const std::string& file, int, int) {
  return ::Load(WrapperHandle, file, gfx::ModelFormat::kGlb);
}
int CTVActor::LoadXFile(const std::string& file, int, int) {
  return ::Load(WrapperHandle, file, gfx::ModelFormat::kX);
}

// Saves the actor's ranges, each cut to a clip of its own, and not the original clips, so frames
// outside every range are not in the file. Returns 1 only if the file was written.
int CTVActor::SaveTVA(const std::string& file) {
  auto* a = A(WrapperHandle);
  if (!a) return 0;
  std::string error;
  if (!gfx::SaveModelFile(file, WithRanges(*a, -1, true), error)) {
    gfx::EngineLog::Add("Actor save failed: " + error);
    return 0;
  }
  return 1;
}

int CTVActor::SetAnimationID(int animation) {
  if (auto* a = A(WrapperHandle)) a->animator.SetAnimation(animation);
  return 0;
}

int CTVActor::PlayAnimation(float speed) {
  if (auto* a = A(WrapperHandle)) a->animator.Play(speed);
  return 0;
}

int CTVActor::StopAnimation() {
  if (auto* a = A(WrapperHandle)) a->animator.Stop();
  return 0;
}

int CTVActor::PauseAnimation() {
  if (auto* a = A(WrapperHandle)) a->animator.Pause();
  return 0;
}

int CTVActor::BlendAnimationTo(int animation, float seconds) {
  if (auto* a = A(WrapperHandle)) a->animator.BlendTo(animation, seconds);
  return 0;
}

// A may give null here and is passed on unchecked, so the tvgeo helpers have to accept a null
// object. The other methods that forward to tvgeo depend on this too.
int CTVActor::SetMaterial(int material, int group) {
  return tvgeo::SetMaterial(A(WrapperHandle), material, group);
}

int CTVActor::GetMaterial(int group) {
  return tvgeo::GetMaterial(A(WrapperHandle), group);
}

int CTVActor::Update() {
  if (auto* a = A(WrapperHandle)) a->Update();
  return 0;
}

// The update does not depend on enabled: a disabled actor asked to update still goes through its
// animation, and only the draw is left out.
int CTVActor::Render(int update) {
  if (auto* a = A(WrapperHandle)) {
    if (update) a->Update();
    if (a->enabled) gfx::RecordActorDraw(WrapperHandle, *a);
  }
  return 0;
}

int CTVActor::SetIndex(int) {
  return 0;
}
// The index of an actor is its handle, and 0 if the handle no longer leads to an actor.
int CTVActor::GetIndex() {
  return A(WrapperHandle) ? WrapperHandle : 0;
}

// Angles are in degrees, with y as yaw, x as pitch and z as roll. The override stores a whole
// pose, so starting from CurrentLocal keeps the bone's translation and scale while the rotation
// changes.
int CTVActor::SetBoneRotation(int bone, float x, float y, float z, int relative) {
  auto* a = A(WrapperHandle);
  if (!a || !ValidBone(*a, bone)) return 0;
  gfx::BonePose p = CurrentLocal(*a, bone);
  gfx::Quat q = gfx::QuatFromYawPitchRoll(gfx::ToRadians(y), gfx::ToRadians(x), gfx::ToRadians(z));
  // Since CurrentLocal returns an earlier override, relative turns add up: two calls with 10
  // degrees about y turn the bone by 20.
  p.rotation = relative ? gfx::Normalize(q * p.rotation) : q;
  a->boneOverrides[bone] = p;
  a->PoseChanged();
  return 0;
}

// Works like SetBoneRotation, but takes the rotation from a matrix. The translation row has no
// effect, because a quaternion cannot hold it.
int CTVActor::SetBoneRotationMatrix(int bone, const cTV_3DMATRIX& matrix, int relative) {
  auto* a = A(WrapperHandle);
  if (!a || !ValidBone(*a, bone)) return 0;
  gfx::BonePose p = CurrentLocal(*a, bone);
  gfx::Quat q = gfx::QuatFromMatrix(ToGfx(matrix));
  p.rotation = relative ? gfx::Normalize(q * p.rotation) : q;
  a->boneOverrides[bone] = p;
  a->PoseChanged();
  return 0;
}

// Rotation and scale are kept from the current pose. If the bone is at (1, 0, 0), a relative call
// with (2, 0, 0) gives (3, 0, 0), an absolute one (2, 0, 0).
int CTVActor::SetBoneTranslation(int bone, float x, float y, float z, int relative) {
  auto* a = A(WrapperHandle);
  if (!a || !ValidBone(*a, bone)) return 0;
  gfx::BonePose p = CurrentLocal(*a, bone);
  p.translation = relative ? p.translation + gfx::Vec3{x, y, z} : gfx::Vec3{x, y, z};
  a->boneOverrides[bone] = p;
  a->PoseChanged();
  return 0;
}

// The scale is always absolute; repeated calls replace each other and do not multiply.
int CTVActor::SetBoneScale(int bone, float x, float y, float z) {
  auto* a = A(WrapperHandle);
  if (!a || !ValidBone(*a, bone)) return 0;
  gfx::BonePose p = CurrentLocal(*a, bone);
  p.scale = {x, y, z};
  a->boneOverrides[bone] = p;
  a->PoseChanged();
  return 0;
}

// Kept in its own map beside the local poses, so a pose set earlier through SetBoneRotation and
// the like stays stored.
int CTVActor::SetBoneGlobalMatrix(int bone, const cTV_3DMATRIX& matrix) {
  auto* a = A(WrapperHandle);
  if (!a || !ValidBone(*a, bone)) return 0;
  a->boneGlobalOverrides[bone] = ToGfx(matrix);
  a->PoseChanged();
  return 0;
}

// With local set, the matrix is relative to the actor, not to the parent bone. Otherwise the
// actor's world matrix is applied after it, on the right because vectors are rows. An invalid bone
// gives the identity.
cTV_3DMATRIX CTVActor::GetBoneMatrix(int bone, int local) {
  auto* a = A(WrapperHandle);
  if (!a || !ValidBone(*a, bone)) return FromGfx(gfx::Mat4::Identity());
  gfx::Mat4 m = a->BoneGlobals()[bone];
  return FromGfx(local ? m : m * a->World());
}

// An invalid bone gives (0, 0, 0), which looks the same as a bone at the origin; check the number
// against GetBoneCount if that matters.
cTV_3DVECTOR CTVActor::GetBonePosition(int bone, int local) {
  auto* a = A(WrapperHandle);
  if (!a || !ValidBone(*a, bone)) return {};
  gfx::Mat4 m = a->BoneGlobals()[bone];
  return FromGfx((local ? m : m * a->World()).Translation());
}

// -1 is also the answer when the actor or the bone does not exist.
int CTVActor::GetBoneParent(int bone) {
  auto* a = A(WrapperHandle);
  return a && ValidBone(*a, bone) ? a->model->bones[bone].parent : -1;
}

int CTVActor::GetBoneCount() {
  auto* a = A(WrapperHandle);
  return a ? a->BoneCount() : 0;
}

std::string CTVActor::GetBoneName(int bone) {
  auto* a = A(WrapperHandle);
  return a && ValidBone(*a, bone) ? a->model->bones[bone].name : std::string();
}

int CTVActor::GetBoneID(const std::string& name) {
  auto* a = A(WrapperHandle);
  return a ? a->BoneByName(name) : -1;
}

// The angle is in degrees. Without relative the whole rotation is replaced, not just the part
// about this axis: RotateX(30, 0) followed by RotateY(90, 0) leaves only the turn about y.
int CTVActor::RotateZ(float angle, int relative) {
  if (auto* a = A(WrapperHandle))
    Rotate(*a, gfx::QuatFromAxisAngle({0, 0, 1}, gfx::ToRadians(angle)), relative);
  return 0;
}
int CTVActor::RotateY(float angle, int relative) {
  if (auto* a = A(WrapperHandle))
    Rotate(*a, gfx::QuatFromAxisAngle({0, 1, 0}, gfx::ToRadians(angle)), relative);
  return 0;
}
int CTVActor::RotateX(float angle, int relative) {
  if (auto* a = A(WrapperHandle))
    Rotate(*a, gfx::QuatFromAxisAngle({1, 0, 0}, gfx::ToRadians(angle)), relative);
  return 0;
}

// The matrix is the wanted world placement, and the transform stores a local one. Since world =
// local * parent, local is world times the inverse parent: with the parent at x = 10 and a wanted
// x of 12, the local x is 2. If the parent has no inverse, the matrix is stored as it is.
int CTVActor::SetMatrix(const cTV_3DMATRIX& matrix) {
  if (auto* a = A(WrapperHandle)) {
    gfx::Mat4 parent = gfx::ParentWorldMatrix(a->transform.Parent()), inv;
    gfx::Mat4 local = ToGfx(matrix);
    if (a->transform.Parent().IsSet() && gfx::Inverse(parent, inv)) local = local * inv;
    a->transform.SetLocal(local);
  }
  return 0;
}

int CTVActor::SetRotationMatrix(const cTV_3DMATRIX& matrix) {
  return tvgeo::SetRotationMatrix(A(WrapperHandle), matrix);
}

int CTVActor::SetScale(float x, float y, float z) {
  return tvgeo::SetScale(A(WrapperHandle), x, y, z);
}

int CTVActor::SetRotation(float x, float y, float z) {
  return tvgeo::SetRotation(A(WrapperHandle), x, y, z);
}

int CTVActor::SetPosition(float x, float y, float z) {
  return tvgeo::SetPosition(A(WrapperHandle), x, y, z);
}

cTV_3DMATRIX CTVActor::GetRotationMatrix() {
  return tvgeo::GetRotationMatrix(A(WrapperHandle));
}

cTV_3DMATRIX CTVActor::GetMatrix() {
  return tvgeo::GetMatrix(A(WrapperHandle));
}

cTV_3DVECTOR CTVActor::GetPosition() {
  return tvgeo::GetPosition(A(WrapperHandle));
}

cTV_3DVECTOR CTVActor::GetScale() {
  return tvgeo::GetScale(A(WrapperHandle));
}

cTV_3DVECTOR CTVActor::GetRotation() {
  return tvgeo::GetRotation(A(WrapperHandle));
}

int CTVActor::SetActorMode(int mode) {
  if (auto* a = A(WrapperHandle)) a->actorMode = mode;
  return 0;
}

int CTVActor::SetTexture(int texture, int group) {
  return SetTextureEx(0, texture, group);
}

// Writes the layer entry of the groups that ForGroups selects, and adds the entry where the layer
// was not yet used.
int CTVActor::SetTextureEx(int layer, int texture, int group) {
  if (auto* a = A(WrapperHandle))
    ForGroups(a->Groups(), group, [&](gfx::GroupState& g) { g.textures[layer] = texture; });
  return 0;
}

int CTVActor::SetLightingMode(int mode, int, int) {
  return tvgeo::SetLightingMode(A(WrapperHandle), mode);
}

// WrapperHandle keeps its value, so later calls on this wrapper depend on the lookup finding
// nothing.
int CTVActor::Destroy() {
  gfx::ActorTable().Destroy(WrapperHandle);
  return 0;
}

int CTVActor::SetShadowCast(int enable, int, int) {
  if (auto* a = A(WrapperHandle)) a->shadowCast = enable;
  return 0;
}

int CTVActor::SetCullMode(int mode) {
  if (auto* a = A(WrapperHandle)) a->cullMode = mode;
  return 0;
}

// Copies the whole object, then resets what must not be shared or carried over: the copy gets its
// own entity id, no draws counted, no parent and no time of a last update. Its local placement
// stays as copied. A missing actor gives a wrapper around handle 0, not a null pointer.
std::shared_ptr<CTVActor> CTVActor::Duplicate(const std::string& name) {
  auto* a = A(WrapperHandle);
  if (!a) return WrapEngineHandle<CTVActor>(0);
  auto copy = std::make_unique<gfx::ActorObject>(*a);
  copy->entityId = gfx::NewSharedId();
  copy->renderCount = 0;
  copy->transform.SetParent({});
  copy->lastUpdateSeconds = -1;
  copy->PoseChanged();
  return WrapEngineHandle<CTVActor>(gfx::ActorTable().Add(std::move(copy), name));
}

int CTVActor::GetGroupCount() {
  auto* a = A(WrapperHandle);
  return a ? a->model->geometry.GroupCount() : 0;
}

int CTVActor::SetCollisionEnable(int enable, int group, int testType) {
  return tvgeo::SetCollisionEnable(A(WrapperHandle), enable, group, testType);
}

int CTVActor::GetCurrentAnimation() {
  auto* a = A(WrapperHandle);
  return a ? a->animator.Current() : -1;
}

std::string CTVActor::GetAnimationName(int animation) {
  auto* a = A(WrapperHandle);
  const gfx::AnimationRange* r = a ? a->animator.Range(animation) : nullptr;
  return r ? r->name : std::string();
}

int CTVActor::GetAnimationCount() {
  auto* a = A(WrapperHandle);
  return a ? a->animator.LiveRangeCount() : 0;
}

float CTVActor::GetAnimationLength(int animation) {
  auto* a = A(WrapperHandle);
  return a ? a->animator.RangeLength(animation) : 0.0f;
}

std::string CTVActor::getName() {
  return gfx::ActorTable().Name(WrapperHandle);
}

int CTVActor::setName(const std::string& name) {
  gfx::ActorTable().SetName(WrapperHandle, name);
  return 0;
}

int CTVActor::IsAnimationFinished() {
  auto* a = A(WrapperHandle);
  return a && a->animator.Finished() ? 1 : 0;
}

int CTVActor::SetAnimationLoop(int loop) {
  if (auto* a = A(WrapperHandle)) a->animator.SetLoop(loop != 0);
  return 0;
}

// Resolves the name to a range id first and then goes the way of SetAnimationID.
int CTVActor::SetAnimationByName(const std::string& name) {
  if (auto* a = A(WrapperHandle)) a->animator.SetAnimation(a->animator.RangeByName(name));
  return 0;
}

float CTVActor::GetKeyFrame() {
  auto* a = A(WrapperHandle);
  return a ? a->animator.KeyFrame() : 0.0f;
}

int CTVActor::SetKeyFrame(float frame) {
  if (auto* a = A(WrapperHandle)) a->animator.SetKeyFrame(frame);
  return 0;
}

// Measured on the deformed geometry, so the box follows the current pose. Without an actor min and
// max keep what the caller had in them.
int CTVActor::GetBoundingBox(cTV_3DVECTOR& min, cTV_3DVECTOR& max, int local) {
  auto* a = A(WrapperHandle);
  if (!a) return 0;
  gfx::Box b = a->Deformed().LocalBox();
  if (!local) b = gfx::TransformBox(b, a->World());
  min = FromGfx(b.min);
  max = FromGfx(b.max);
  return 0;
}

int CTVActor::GetBoundingSphere(cTV_3DVECTOR& centre, float& radius, int local) {
  auto* a = A(WrapperHandle);
  if (!a) return 0;
  gfx::Sphere s = a->Deformed().LocalSphere();
  if (local) {
    centre = FromGfx(s.center);
    radius = s.radius;
    return 0;
  }
  // The local case has returned by now; from here the centre and radius are carried to world
  // space.
  gfx::Mat4 w = a->World();
  gfx::Vec3 sc, t;
  gfx::Quat q;
  gfx::Decompose(w, sc, q, t);
  centre = FromGfx(gfx::TransformCoord(s.center, w));
  // The largest scale by absolute value is used so that the sphere still encloses the actor under
  // uneven scaling. Scales of 1, -3 and 2 turn a radius of 2 into 6.
  radius = s.radius * std::max({std::fabs(sc.x), std::fabs(sc.y), std::fabs(sc.z)});
  return 0;
}

int CTVActor::SetAlphaTest(int enable, int reference, int depthWrite) {
  if (auto* a = A(WrapperHandle))
    a->alphaTest = enable, a->alphaRef = reference, a->alphaDepthWrite = depthWrite;
  return 0;
}

int CTVActor::Enable(int enable) {
  if (auto* a = A(WrapperHandle)) a->enabled = enable != 0;
  return 0;
}

int CTVActor::IsEnabled() {
  auto* a = A(WrapperHandle);
  return a && a->enabled ? 1 : 0;
}

// Needs both the enabled flag, set through Enable, and the object's separate visible flag.
int CTVActor::IsVisible() {
  auto* a = A(WrapperHandle);
  return a && a->enabled && a->visible ? 1 : 0;
}

int CTVActor::GetTexture(int group) {
  return GetTextureEx(0, group);
}

int CTVActor::GetTextureEx(int layer, int group) {
  auto* a = A(WrapperHandle);
  // A negative group is read as group 0, because a getter can answer for one group only.
  gfx::GroupState* g = a ? a->Group(std::max(0, group)) : nullptr;
  if (!g) return 0;
  // Uses find and not [], so that asking for an unused layer gives 0 without adding an entry.
  auto it = g->textures.find(layer);
  return it == g->textures.end() ? 0 : it->second;
}

int CTVActor::MorphTargetCompiler_Clear() {
  return 0;
}
int CTVActor::MorphTargetCompiler_AddMorphTargetMesh(const std::string&,
                                                     const std::shared_ptr<CTVMesh>&, int) {
  return 0;
}
int CTVActor::MorphTargetCompiler_DeleteMorphTargetMesh(const std::string&) {
  return 0;
}
int CTVActor::MorphTargetCompiler_Compile() {
  return 0;
}
int CTVActor::MorphTarget_Enable(int) {
  return 0;
}
int CTVActor::MorphTarget_SetWeight(int, float) {
  return 0;
}
int CTVActor::MorphTarget_SetWeightByName(const std::string&, float) {
  return 0;
}
std::string CTVActor::MorphTarget_GetName(int) {
  return {};
}
float CTVActor::MorphTarget_GetWeight(int) {
  return 0;
}
int CTVActor::MorphTarget_GetCount() {
  return 0;
}

int CTVActor::GetTriangleCount() {
  auto* a = A(WrapperHandle);
  return a ? a->model->geometry.TriangleCount() : 0;
}

int CTVActor::GetVertexCount() {
  auto* a = A(WrapperHandle);
  return a ? a->model->geometry.VertexCount() : 0;
}

int CTVActor::ComputeNormals() {
  if (auto* a = A(WrapperHandle)) {
    // Edits a copy and then swaps the pointer, because another actor, such as one made by
    // Duplicate, may hold the same model and must keep its normals. PoseChanged follows since the
    // deformed vertices came from the old model.
    auto m = std::make_shared<gfx::ModelData>(*a->model);
    m->geometry.ComputeNormals();
    a->model = m;
    a->PoseChanged();
  }
  return 0;
}

int CTVActor::GetAnimationIDByName(const std::string& name) {
  auto* a = A(WrapperHandle);
  return a ? a->animator.RangeByName(name) : -1;
}

int CTVActor::ShowBoundingBox(int show, int) {
  if (auto* a = A(WrapperHandle)) a->boundingBoxShown = show;
  return 0;
}

// start and end are frames of the source clip. The result is the id for the other animation
// methods, or -1 without an actor.
int CTVActor::AddAnimationRange(int source, float start, float end, const std::string& name) {
  auto* a = A(WrapperHandle);
  return a ? a->animator.AddRange(source, start, end, name) : -1;
}

int CTVActor::SetAnimationRange(int animation, float start, float end) {
  if (auto* a = A(WrapperHandle)) a->animator.SetRange(animation, start, end);
  return 0;
}

int CTVActor::SetCustomAnimation(float start, float end) {
  if (auto* a = A(WrapperHandle)) a->animator.SetCustomRange(start, end);
  return 0;
}

int CTVActor::SetTag(const std::string& tag) {
  if (auto* a = A(WrapperHandle)) a->tag = tag;
  return 0;
}

std::string CTVActor::GetTag() {
  auto* a = A(WrapperHandle);
  return a ? a->tag : std::string();
}

int CTVActor::SetUserData(int data) {
  if (auto* a = A(WrapperHandle)) a->userData = data;
  return 0;
}

int CTVActor::GetUserData() {
  auto* a = A(WrapperHandle);
  return a ? a->userData : 0;
}

int CTVActor::AttachTo(int kind, int index, int sub, int keepWorld, int removeScale) {
  if (auto* a = A(WrapperHandle))
    gfx::AttachTransform(a->transform, kind, index, sub, keepWorld != 0, removeScale != 0);
  return 0;
}

int CTVActor::SetParent(int kind, int index, int sub) {
  return AttachTo(kind, index, sub, 0, 0);
}

int CTVActor::SetParentEx(int kind, int index, int sub, float x, float y, float z, float rx,
                          float ry, float rz, int) {
  // Attaching comes first, so the position and rotation written afterwards replace whatever it
  // left in the transform. The angles are in degrees, and the scale is not set here.
  if (auto* a = A(WrapperHandle)) {
    gfx::AttachTransform(a->transform, kind, index, sub, false, false);
    a->transform.SetPosition({x, y, z});
    a->transform.SetRotation(
        gfx::QuatFromYawPitchRoll(gfx::ToRadians(ry), gfx::ToRadians(rx), gfx::ToRadians(rz)));
  }
  return 0;
}

int CTVActor::LookAtPoint(const cTV_3DVECTOR& point, int) {
  return tvgeo::LookAtPoint(A(WrapperHandle), point);
}

int CTVActor::GetBasisVectors(cTV_3DVECTOR& front, cTV_3DVECTOR& up, cTV_3DVECTOR& right) {
  return tvgeo::GetBasisVectors(A(WrapperHandle), front, up, right);
}

int CTVActor::SetQuaternion(const cTV_3DQUATERNION& q) {
  return tvgeo::SetQuaternion(A(WrapperHandle), q);
}

cTV_3DQUATERNION CTVActor::GetQuaternion() {
  return tvgeo::GetQuaternion(A(WrapperHandle));
}

// Gives direct access to values inside the engine object. The pointer must not be kept past the
// actor's destruction, and it is null when there is no actor.
platform::gfx::TransformValues* CTVActor::Transform() {
  auto* o = A(WrapperHandle);
  return o ? &o->transform.Values() : nullptr;
}

int CTVActor::SetGroupEnable(int group, int enable) {
  return tvgeo::SetGroupEnable(A(WrapperHandle), group, enable);
}

int CTVActor::GetGroupEnable(int group) {
  return tvgeo::GetGroupEnable(A(WrapperHandle), group);
}

// A negative animation exports all ranges. The file gets bones and clips but no geometry. The
// result is 0 either way, so a failure shows only in the log.
int CTVActor::ExportAnimations(const std::string& file, int animation) {
  auto* a = A(WrapperHandle);
  if (!a) return 0;
  std::string error;
  if (!gfx::SaveModelFile(file, WithRanges(*a, animation, false), error))
    gfx::EngineLog::Add("Animation export failed: " + error);
  return 0;
}

int CTVActor::ImportAnimations(const std::string& file, int) {
  auto* a = A(WrapperHandle);
  if (!a) return 0;
  // The file is read into a separate model, so a failed import leaves the actor as it was.
  gfx::ModelData other;
  std::string error;
  if (!gfx::LoadModelSource(file, gfx::FormatOfPath(file), other, error)) {
    gfx::EngineLog::Add("Animation import failed: " + error);
    return 0;
  }
  // Asks for every clip of the file by its number; three clips give the list 0, 1, 2.
  std::vector<int> all(other.clips.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
  return a->animator.ImportRanges(other, all);
}

int CTVActor::MoveRelative(float forward, float up, float right) {
  return tvgeo::MoveRelative(A(WrapperHandle), forward, up, right);
}

int CTVActor::SetShader(const std::shared_ptr<CTVShader>& shader) {
  return SetShaderEx(shader, 0, -1);
}

int CTVActor::SetShaderEx(const std::shared_ptr<CTVShader>& shader, int flag, int group) {
  // A null shader becomes id 0, which GetShader also uses for a group without one, so passing null
  // takes the shader off.
  int id = shader ? shader->WrapperHandle : 0;
  if (auto* a = A(WrapperHandle))
    ForGroups(a->Groups(), group, [&](gfx::GroupState& g) { g.shader = id, g.shaderFlag = flag; });
  return 0;
}

int CTVActor::SetMaxUpdateFrequency(float frequency) {
  if (auto* a = A(WrapperHandle)) a->maxUpdateFrequency = frequency;
  return 0;
}

int CTVActor::RenameAnimation(int animation, const std::string& name) {
  if (auto* a = A(WrapperHandle)) a->animator.RenameRange(animation, name);
  return 0;
}

int CTVActor::InvertNormals() {
  if (auto* a = A(WrapperHandle)) {
    // The same copy and swap as in ComputeNormals, for the same reason.
    auto m = std::make_shared<gfx::ModelData>(*a->model);
    m->geometry.InvertNormals();
    a->model = m;
    a->PoseChanged();
  }
  return 0;
}

int CTVActor::GetEntityIndex() {
  auto* a = A(WrapperHandle);
  return a ? a->entityId : 0;
}

// The mode is held by the actor and by each group, and both are written here so that they agree.
int CTVActor::SetBlendingMode(int mode) {
  if (auto* a = A(WrapperHandle)) {
    a->blendMode = mode;
    for (gfx::GroupState& g : a->Groups()) g.blendMode = mode;
  }
  return 0;
}

int CTVActor::SetBlendingModeEx(int source, int dest) {
  if (auto* a = A(WrapperHandle)) {
    a->blendMode = 5, a->blendSource = source, a->blendDest = dest;
    for (gfx::GroupState& g : a->Groups())
      g.blendMode = 5, g.blendSource = source, g.blendDest = dest;
  }
  return 0;
}

int CTVActor::SetColor(int color) {
  if (auto* a = A(WrapperHandle))
    for (gfx::GroupState& g : a->Groups()) g.color = color;
  return 0;
}

int CTVActor::SetAttachMode(int mode) {
  if (auto* a = A(WrapperHandle)) a->attachMode = mode;
  return 0;
}

std::string CTVActor::GetGroupName(int group) {
  auto* a = A(WrapperHandle);
  gfx::GroupState* g = a ? a->Group(group) : nullptr;
  return g ? g->name : std::string();
}

int CTVActor::SetGroupName(int group, const std::string& name) {
  auto* a = A(WrapperHandle);
  if (gfx::GroupState* g = a ? a->Group(group) : nullptr) g->name = name;
  return 0;
}

// Compares names exactly, and the first match wins if several groups share a name. -1 means no
// such group or no actor.
int CTVActor::GetGroupByName(const std::string& name) {
  auto* a = A(WrapperHandle);
  if (!a) return -1;
  auto& groups = a->Groups();
  for (std::size_t i = 0; i < groups.size(); ++i)
    if (groups[i].name == name) return static_cast<int>(i);
  return -1;
}

int CTVActor::EnableMotionBlur(int) {
  return 0;
}

int CTVActor::SetBlendedAnimationID(int animation) {
  if (auto* a = A(WrapperHandle)) a->animator.SetBlendedAnimation(animation);
  return 0;
}

int CTVActor::SetBlendedAnimationByName(const std::string& name) {
  if (auto* a = A(WrapperHandle)) a->animator.SetBlendedAnimation(a->animator.RangeByName(name));
  return 0;
}

int CTVActor::PlayBlendedAnimation(float speed) {
  if (auto* a = A(WrapperHandle)) a->animator.PlayBlended(speed);
  return 0;
}

int CTVActor::PauseBlendedAnimation() {
  if (auto* a = A(WrapperHandle)) a->animator.PauseBlended();
  return 0;
}

int CTVActor::StopBlendedAnimation() {
  if (auto* a = A(WrapperHandle)) a->animator.StopBlended();
  return 0;
}

// The weight alters the blended pose without any time passing, so the pose has to be marked as
// changed here.
int CTVActor::SetBlendedAnimationWeight(float weight) {
  if (auto* a = A(WrapperHandle)) {
    a->animator.SetBlendedWeight(weight);
    a->PoseChanged();
  }
  return 0;
}

int CTVActor::SetBlendedAnimationLoop(int loop) {
  if (auto* a = A(WrapperHandle)) a->animator.SetBlendedLoop(loop != 0);
  return 0;
}

int CTVActor::GetParent(int& kind, int& index, int& sub) {
  auto* a = A(WrapperHandle);
  // The outputs are set before the lookup result is used, so the caller gets 99, 0 and -1 both for
  // an actor without a parent and for a missing actor.
  kind = 99, index = 0, sub = -1;
  if (a && a->transform.Parent().IsSet()) {
    kind = tvgeo::KindCode(a->transform.Parent().kind);
    index = a->transform.Parent().id;
    sub = a->transform.Parent().sub;
  }
  return 0;
}

int CTVActor::ResetPath() {
  return 0;
}

int CTVActor::SetOverlay(int enable) {
  if (auto* a = A(WrapperHandle)) a->overlay = enable;
  return 0;
}

int CTVActor::ForceMatrixUpdate() {
  return 0;
}
int CTVActor::SetClamping(int) {
  return 0;
}

int CTVActor::GetAnimationID() {
  return GetCurrentAnimation();
}

int CTVActor::GetBlendedAnimationID() {
  auto* a = A(WrapperHandle);
  return a ? a->animator.BlendedAnimation() : -1;
}

int CTVActor::SetBoneEnable(int bone, int enable) {
  auto* a = A(WrapperHandle);
  if (a && ValidBone(*a, bone)) {
    // The list may be shorter than the bone count, and new entries are filled with 1 so that other
    // bones stay enabled. With four bones and an empty list, switching off bone 2 gives 1, 1, 0,
    // 1.
    a->boneEnabled.resize(a->BoneCount(), 1);
    a->boneEnabled[bone] = enable ? 1 : 0;
    a->PoseChanged();
  }
  return 0;
}

int CTVActor::IsBoneEnabled(int bone) {
  auto* a = A(WrapperHandle);
  if (!a || !ValidBone(*a, bone)) return 0;
  // A bone past the end of the list was never switched and counts as enabled, matching the fill
  // value in SetBoneEnable.
  return bone >= static_cast<int>(a->boneEnabled.size()) || a->boneEnabled[bone] ? 1 : 0;
}

int CTVActor::SetBlendedAnimationKeyFrame(float frame) {
  if (auto* a = A(WrapperHandle)) {
    a->animator.SetBlendedKeyFrame(frame);
    a->PoseChanged();
  }
  return 0;
}

float CTVActor::GetBlendedAnimationKeyFrame() {
  auto* a = A(WrapperHandle);
  return a ? a->animator.BlendedKeyFrame() : 0.0f;
}

int CTVActor::OptimizeAnimations() {
  // Lossless: a key is dropped only where the sampling gives it back to well under a thousandth.
  if (auto* a = A(WrapperHandle)) {
    a->EditModel([](gfx::ModelData& model) {
      for (gfx::AnimationClip& clip : model.clips) gfx::DropRedundantKeys(clip, 1e-5f);
    });
  }
  return 0;
}

// The result is written in every case: without an actor it comes from a default hit, so nothing
// from an earlier call remains in the record.
int CTVActor::AdvancedCollision(const cTV_3DVECTOR& start, const cTV_3DVECTOR& end,
                                cTV_COLLISIONRESULT& result, int testType) {
  auto* a = A(WrapperHandle);
  gfx::PickHit hit;
  if (a) hit = gfx::PickActor(WrapperHandle, *a, ToGfx(start), ToGfx(end), testType);
  result = tvgeo::ToRecord(hit);
  return hit.hit ? 1 : 0;
}

int CTVActor::Collision(const cTV_3DVECTOR& start, const cTV_3DVECTOR& end, int testType) {
  auto* a = A(WrapperHandle);
  return a && gfx::PickActor(WrapperHandle, *a, ToGfx(start), ToGfx(end), testType).hit ? 1 : 0;
}

// Only the first number of the list is used, and an empty list gives 0: for 3, 7 the selected
// groups get 3.
int CTVActor::SetGroupRenderOrder(int group, std::span<const int> order) {
  if (auto* a = A(WrapperHandle))
    ForGroups(a->Groups(), group,
              [&](gfx::GroupState& g) { g.renderOrder = order.empty() ? 0 : order[0]; });
  return 0;
}

// Takes a snapshot: the geometry is copied in its present pose into a new mesh object, and later
// movement of the actor does not change it.
std::shared_ptr<CTVMesh> CTVActor::GetDeformedMesh() {
  auto* a = A(WrapperHandle);
  if (!a) return WrapEngineHandle<CTVMesh>(0);
  int id = gfx::CreateMeshObject(gfx::ActorTable().Name(WrapperHandle));
  gfx::MeshObject* m = gfx::MeshTable().Find(id);
  gfx::MeshGeometry g = a->Deformed();
  // The vertices are already in their posed places. Bone numbers and weights are cleared and the
  // skinned flag is dropped so that they are not bent a second time.
  for (gfx::MeshVertex& v : g.vertices) v.bones = {}, v.weights = {};
  g.skinned = false;
  // Takes the actor's own group names, which may differ from the model's. This has to happen
  // before g is moved from below.
  for (std::size_t i = 0; i < a->groups.size() && i < g.groupNames.size(); ++i)
    g.groupNames[i] = a->groups[i].name;
  m->SetGeometry(std::make_shared<gfx::MeshGeometry>(std::move(g)));
  m->groups = a->groups;
  m->Groups();
  // Placed where the actor is, so the snapshot covers the actor.
  m->transform = a->transform;
  // The parent is removed first, because the world matrix may serve as the local one only when
  // nothing is above the mesh.
  m->transform.SetParent({});
  m->transform.SetLocal(a->World());
  return WrapEngineHandle<CTVMesh>(id);
}

// Without an actor the point comes back unchanged.
cTV_3DVECTOR CTVActor::GetWorldPosition(const cTV_3DVECTOR& local) {
  auto* a = A(WrapperHandle);
  return a ? FromGfx(gfx::TransformCoord(ToGfx(local), a->World())) : local;
}

std::shared_ptr<CTVShader> CTVActor::GetShader(int group) {
  auto* a = A(WrapperHandle);
  gfx::GroupState* g = a ? a->Group(std::max(0, group)) : nullptr;
  return WrapEngineHandle<CTVShader>(g ? g->shader : 0);
}

int CTVActor::DeleteAnimationRange(int animation) {
  if (auto* a = A(WrapperHandle)) a->animator.DeleteRange(animation);
  return 0;
}

// An unknown range or actor gives a source of -1 with start and end 0, so test the source before
// using the frames.
int CTVActor::GetAnimationRangeInfo(int animation, int& source, float& start, float& end) {
  auto* a = A(WrapperHandle);
  const gfx::AnimationRange* r = a ? a->animator.Range(animation) : nullptr;
  source = r ? r->clip : -1;
  start = r ? r->start : 0;
  end = r ? r->end : 0;
  return 0;
}

// The source argument is not used: the range keeps its clip, and only its frames change.
int CTVActor::SetAnimationRangeInfo(int animation, int, float start, float end) {
  return SetAnimationRange(animation, start, end);
}

int CTVActor::BindToActor(const std::shared_ptr<CTVActor>&) {
  return 0;
}
int CTVActor::BindToActorEx(const std::shared_ptr<CTVActor>&, int, std::span<const int>) {
  return 0;
}

int CTVActor::ResetTime() {
  if (auto* a = A(WrapperHandle)) a->lastUpdateSeconds = -1;
  return 0;
}

float CTVActor::GetPathCurrentNode() {
  return 0;
}
int CTVActor::WeldVertices(float distance, float normalTolerance) {
  // Vertices of different bone weights never merge (MeshGeometry::Weld), so the skin still bends
  // as before.
  if (auto* a = A(WrapperHandle)) {
    a->EditModel([&](gfx::ModelData& model) { model.geometry.Weld(distance, normalTolerance); });
  }
  return 0;
}

int CTVActor::IsBlendedAnimationFinished() {
  auto* a = A(WrapperHandle);
  return a && a->animator.BlendedFinished() ? 1 : 0;
}

// Advances the animator by the caller's own time step in seconds, without going through the
// actor's Update.
int CTVActor::UpdateEx(float seconds) {
  if (auto* a = A(WrapperHandle)) a->animator.Advance(seconds);
  return 0;
}

// Without an actor the outputs are 0, 0 and 1, so depth writing is reported as on.
int CTVActor::GetAlphaTest(int& enable, int& reference, int& depthWrite) {
  auto* a = A(WrapperHandle);
  enable = a ? a->alphaTest : 0;
  reference = a ? a->alphaRef : 0;
  depthWrite = a ? a->alphaDepthWrite : 1;
  return 0;
}

int CTVActor::GetAlphaBlendingEx(int& source, int& dest) {
  auto* a = A(WrapperHandle);
  source = a ? a->blendSource : 0;
  dest = a ? a->blendDest : 0;
  return 0;
}

int CTVActor::SetTangentParameters(float, float, int) {
  return 0;
}
