/*
 * Forwards each call on a particle system to the record that gfx::ParticleStore keeps under
 * WrapperHandle. The object holds no particle state of its own: a method looks the system up
 * again, then finds the emitter or attractor by its index inside that system. Setters store values
 * in those records, Update and UpdateEx advance the simulation from them, and Render records the
 * system and passes its handle to the active renderer. A missing system, emitter or attractor is
 * not an error here: setters do nothing and getters give a default. Setters return 0 either way,
 * so their result does not tell whether the value was stored.
 */
#include "foundation/tv3d65/surfaces/CTVParticleSystem.h"

#include <algorithm>
#include <cstring>

#include "foundation/tv3d65/carried/CTVMiniMesh.h"
#include "foundation/tv3d65/surfaces/CTVShader.h"
#include "foundation/tv3d65/surfaces/TVSurfaceSupport.h"
#include "platform/gfx/core/Renderer.h"
#include "platform/gfx/surfaces/Particles.h"
#include "platform/gfx/surfaces/SurfaceIo.h"
#include "platform/os/Clock.h"

namespace gfx = platform::gfx;
using tvsurf::FromEngineText;
using tvsurf::ToEngineText;

namespace {

// Writes the four raw bytes of v without a bounds check, so the caller must size the buffer first.
// memcpy is used because an offset in a byte string need not be aligned for a float.
void PutFloat(std::string& buffer, size_t at, float v) {
  std::memcpy(buffer.data() + at, &v, 4);
}

// Reads back what PutFloat wrote. An offset whose four bytes would run past the end gives 0
// instead of reading outside the buffer.
float KeyAt(const std::string& buffer, size_t at) {
  float v = 0;
  if (at + 4 <= buffer.size()) std::memcpy(&v, buffer.data() + at, 4);
  return v;
}

// Vec4 carries a colour as x, y, z, w for r, g, b, a, the same order SetParticleDefaultColor
// stores.
cTV_COLOR Color(const gfx::Vec4& v) {
  return {v.x, v.y, v.z, v.w};
}

}  // namespace

// Declares the local ps and leaves the calling method with the given result when the handle finds
// no system. It expands to several statements, so it must stand in a braced scope, once, and never
// as the body of an unbraced if.
#define SYSTEM_OR_RETURN(result)                                               \
  gfx::ParticleSystem* ps = gfx::ParticleStore::Instance().Get(WrapperHandle); \
  if (!ps) return result

// Adds the emitter lookup and declares both ps and e. It reads a variable named emitter from the
// calling method, so the parameter must keep that name and no other local may be called e.
#define EMITTER_OR_RETURN(result)              \
  SYSTEM_OR_RETURN(result);                    \
  gfx::Emitter* e = ps->emitters.Get(emitter); \
  if (!e) return result

// The same pattern for attractors: it needs a parameter named attractor and declares ps and a.
#define ATTRACTOR_OR_RETURN(result)                  \
  SYSTEM_OR_RETURN(result);                          \
  gfx::Attractor* a = ps->attractors.Get(attractor); \
  if (!a) return result

// Destroys by handle alone, so no wrapper object is needed; Destroy does the same with this
// object's own handle.
int CTVParticleSystem::Internal_DestroyBM(TVHandle handle) {
  gfx::ParticleStore::Instance().Destroy(handle);
  return 0;
}

// Logs the request and leaves the system as it was, so emitters that already exist stay in place.
// The name is converted to engine text for the log only.
int CTVParticleSystem::Load(const std::string& file) {
  gfx::LogEngineError("ParticleSystem: particle files are not supported; '" + ToEngineText(file) +
                      "' not loaded");
  return 0;
}

int CTVParticleSystem::Save(const std::string& file) {
  gfx::LogEngineError("ParticleSystem: particle files are not supported; '" + ToEngineText(file) +
                      "' not saved");
  return 0;
}

int CTVParticleSystem::GetEmitterCount() {
  SYSTEM_OR_RETURN(0);
  return ps->emitters.Count();
}

int CTVParticleSystem::GetAttractorCount() {
  SYSTEM_OR_RETURN(0);
  return ps->attractors.Count();
}

int CTVParticleSystem::GetGlobalParticleCount() {
  SYSTEM_OR_RETURN(0);
  return ps->ParticleCount();
}

// The emitter keeps one age per particle, so the length of that list is the particle count.
int CTVParticleSystem::GetEmitterParticleCount(int emitter) {
  EMITTER_OR_RETURN(0);
  return static_cast<int>(e->ages.size());
}

// Returns the new emitter's index, which the other emitter methods take, or 0 when the system does
// not exist. A negative limit is stored as 0: CreateEmitter(type, -5) makes an emitter with
// maxParticles 0.
int CTVParticleSystem::CreateEmitter(int type, int maxParticles) {
  SYSTEM_OR_RETURN(0);
  gfx::Emitter e;
  e.type = type;
  e.maxParticles = std::max(maxParticles, 0);
  return ps->emitters.Add(std::move(e));
}

int CTVParticleSystem::SetBillboard(int emitter, int texture, float width, float height) {
  EMITTER_OR_RETURN(0);
  e->billboardTexture = texture;
  e->billboardWidth = width;
  e->billboardHeight = height;
  return 0;
}

// Keeps only the shader's handle, not the shared pointer, so the emitter does not extend the
// wrapper's life. A null shader stores 0, which clears the earlier choice; GetShader reads this
// field.
int CTVParticleSystem::SetBillboardShader(int emitter, const std::shared_ptr<CTVShader>& shader) {
  EMITTER_OR_RETURN(0);
  e->shader = shader ? shader->WrapperHandle : 0;
  return 0;
}

// Stores the mini mesh by handle in the same way as SetBillboardShader, with 0 for a null pointer.
int CTVParticleSystem::SetMiniMesh(int emitter, const std::shared_ptr<CTVMiniMesh>& miniMesh) {
  EMITTER_OR_RETURN(0);
  e->miniMesh = miniMesh ? miniMesh->WrapperHandle : 0;
  return 0;
}

int CTVParticleSystem::SetPointSprite(int emitter, int texture, float size, int flag, float scaleA,
                                      float scaleB, float scaleC) {
  EMITTER_OR_RETURN(0);
  e->pointSprite = texture;
  e->pointSpriteSize = size;
  e->pointSpriteFlag = flag;
  e->pointSpriteScale = {scaleA, scaleB, scaleC};
  return 0;
}

int CTVParticleSystem::SetEmitterShape(int emitter, int shape) {
  EMITTER_OR_RETURN(0);
  e->shape = shape;
  return 0;
}

int CTVParticleSystem::SetEmitterBoxSize(int emitter, const cTV_3DVECTOR& size) {
  EMITTER_OR_RETURN(0);
  e->boxSize = ToGfx(size);
  return 0;
}

int CTVParticleSystem::SetEmitterSphereRadius(int emitter, float radius) {
  EMITTER_OR_RETURN(0);
  e->sphereRadius = radius;
  return 0;
}

// Sets mode, direction and randomness together. SetEmitterDirectionRandomFactor later replaces the
// randomness alone and keeps the other two.
int CTVParticleSystem::SetEmitterDirection(int emitter, int mode, const cTV_3DVECTOR& direction,
                                           const cTV_3DVECTOR& randomness) {
  EMITTER_OR_RETURN(0);
  e->directionMode = mode;
  e->direction = ToGfx(direction);
  e->directionRandom = ToGfx(randomness);
  return 0;
}

int CTVParticleSystem::SetEmitterPower(int emitter, float power, float lifetime) {
  EMITTER_OR_RETURN(0);
  e->power = power;
  e->lifetime = lifetime;
  return 0;
}

int CTVParticleSystem::SetEmitterSpeed(int emitter, float speed) {
  EMITTER_OR_RETURN(0);
  e->speed = speed;
  return 0;
}

// Packs the keyframes into a byte string of 18 floats each, 72 bytes per keyframe, and replaces
// the emitter's whole earlier table. GetEmitterKeyframe reads this layout by byte offset, so the
// field order here and the offset there must change together.
int CTVParticleSystem::SetEmitterKeyFrames(int emitter, int flags, int count,
                                           std::span<const cTV_PARTICLEEMITTER_KEYFRAME> keys) {
  EMITTER_OR_RETURN(0);
  // A negative count is raised to 0 before the cast, since it would otherwise turn into a huge
  // unsigned number. With 3 keys, a count of 5 gives 3, a count of 2 gives 2 and a count of -1
  // gives 0.
  size_t n = std::min(keys.size(), size_t(std::max(count, 0)));
  std::string buffer(n * 72, '\0');
  for (size_t i = 0; i < n; ++i) {
    const auto& k = keys[i];
    // The order of this list is the packed layout. fKey comes after 13 floats (three vectors and a
    // four-part colour), so it sits at byte 13 * 4 = 52 of its keyframe.
    const float fields[18] = {k.vLocalPosition.x,
                              k.vLocalPosition.y,
                              k.vLocalPosition.z,
                              k.vMainDirection.x,
                              k.vMainDirection.y,
                              k.vMainDirection.z,
                              k.vGeneratorBoxSize.x,
                              k.vGeneratorBoxSize.y,
                              k.vGeneratorBoxSize.z,
                              k.vDefaultColor.r,
                              k.vDefaultColor.g,
                              k.vDefaultColor.b,
                              k.vDefaultColor.a,
                              k.fKey,
                              k.fSpeed,
                              k.fGeneratorSphereRadius,
                              k.fParticleLifeTime,
                              k.fPower};
    // Float f of keyframe i goes to i * 72 + f * 4; the last one of keyframe 1 lands at 72 + 68 =
    // 140 and fills the buffer's final four bytes when n is 2.
    for (size_t f = 0; f < 18; ++f) PutFloat(buffer, i * 72 + f * 4, fields[f]);
  }
  // The stored count is the clamped n, not the caller's count, so it always matches the length of
  // the buffer moved in below.
  e->emitterKeyFlags = flags;
  e->emitterKeyCount = static_cast<int>(n);
  e->emitterKeys = std::move(buffer);
  return 0;
}

// Works like SetEmitterKeyFrames with a smaller record: 11 floats, 44 bytes per keyframe, with the
// key first. The count is clamped in the same way and the old table is replaced.
int CTVParticleSystem::SetParticleKeyFrames(int emitter, int flags, int count,
                                            std::span<const cTV_PARTICLE_KEYFRAME> keys) {
  EMITTER_OR_RETURN(0);
  size_t n = std::min(keys.size(), size_t(std::max(count, 0)));
  std::string buffer(n * 44, '\0');
  for (size_t i = 0; i < n; ++i) {
    const auto& k = keys[i];
    const float fields[11] = {k.fKey,        k.fSize.x,     k.fSize.y,    k.fSize.z,
                              k.cColor.r,    k.cColor.g,    k.cColor.b,   k.cColor.a,
                              k.vRotation.x, k.vRotation.y, k.vRotation.z};
    for (size_t f = 0; f < 11; ++f) PutFloat(buffer, i * 44 + f * 4, fields[f]);
  }
  e->particleKeyFlags = flags;
  e->particleKeyCount = static_cast<int>(n);
  e->particleKeys = std::move(buffer);
  return 0;
}

int CTVParticleSystem::SetEmitterAlphaBlending(int emitter, int enable, int mode) {
  EMITTER_OR_RETURN(0);
  e->alphaBlending = enable;
  e->blendMode = mode;
  return 0;
}

int CTVParticleSystem::SetEmitterAlphaTest(int emitter, int enable, int reference, int function) {
  EMITTER_OR_RETURN(0);
  e->alphaTest = enable;
  e->alphaRef = reference;
  e->alphaTestFunc = function;
  return 0;
}

// Adds to the current position, while SetEmitterPosition replaces it: from (1, 0, 0), an offset of
// (0, 2, 0) gives (1, 2, 0).
int CTVParticleSystem::MoveEmitter(int emitter, const cTV_3DVECTOR& offset) {
  EMITTER_OR_RETURN(0);
  e->position += ToGfx(offset);
  return 0;
}

// Also copies the matrix's translation into position, because the position getters and the
// bounding volumes read that field and not the matrix.
int CTVParticleSystem::SetEmitterMatrix(int emitter, const cTV_3DMATRIX& matrix) {
  EMITTER_OR_RETURN(0);
  e->matrix = ToGfx(matrix);
  e->position = e->matrix.Translation();
  return 0;
}

int CTVParticleSystem::SetParticleDefaultColor(int emitter, const cTV_COLOR& color) {
  EMITTER_OR_RETURN(0);
  e->defaultColor = {color.r, color.g, color.b, color.a};
  return 0;
}

int CTVParticleSystem::SetEmitterGravity(int emitter, int enable, const cTV_3DVECTOR& gravity) {
  EMITTER_OR_RETURN(0);
  e->gravityEnabled = enable;
  e->gravity = ToGfx(gravity);
  return 0;
}

// Steps the system by the clock time since the previous Update.
int CTVParticleSystem::Update() {
  SYSTEM_OR_RETURN(0);
  double now = platform::os::Clock::Seconds();
  // A negative lastUpdate means there is no earlier time to measure from, so such a call only
  // records the current time. Without the test the first step would span a meaningless interval.
  if (ps->lastUpdate >= 0) ps->Step(static_cast<float>(now - ps->lastUpdate));
  ps->lastUpdate = now;
  return 0;
}

// The draw is recorded before the renderer is called, and the renderer receives only the handle.
int CTVParticleSystem::Render() {
  SYSTEM_OR_RETURN(0);
  gfx::RecordParticleDraw(WrapperHandle, *ps);
  gfx::ActiveRenderer().DrawParticles(WrapperHandle);
  return 0;
}

// Returns the index that the other attractor methods take, or 0 when the system does not exist.
int CTVParticleSystem::CreateAttractor(int type) {
  SYSTEM_OR_RETURN(0);
  gfx::Attractor a;
  a.type = type;
  return ps->attractors.Add(a);
}

int CTVParticleSystem::SetAttractorFieldDirection(int attractor, const cTV_3DVECTOR& direction) {
  ATTRACTOR_OR_RETURN(0);
  a->fieldDirection = ToGfx(direction);
  return 0;
}

int CTVParticleSystem::SetAttractorParameters(int attractor, float strength, int flag) {
  ATTRACTOR_OR_RETURN(0);
  a->parameter = strength;
  a->parameterFlag = flag;
  return 0;
}

int CTVParticleSystem::SetAttractorAttenuation(int attractor, const cTV_3DVECTOR& attenuation) {
  ATTRACTOR_OR_RETURN(0);
  a->attenuation = ToGfx(attenuation);
  return 0;
}

int CTVParticleSystem::SetAttractorEnable(int attractor, int enable) {
  ATTRACTOR_OR_RETURN(0);
  a->enabled = enable;
  return 0;
}

int CTVParticleSystem::SetAttractorPosition(int attractor, const cTV_3DVECTOR& position) {
  ATTRACTOR_OR_RETURN(0);
  a->position = ToGfx(position);
  return 0;
}

int CTVParticleSystem::SetAttractorRadius(int attractor, float radius) {
  ATTRACTOR_OR_RETURN(0);
  a->radius = radius;
  return 0;
}

// WrapperHandle keeps its value afterwards. Later calls look it up again and fall back to their
// defaults once the store no longer finds a system.
int CTVParticleSystem::Destroy() {
  gfx::ParticleStore::Instance().Destroy(WrapperHandle);
  return 0;
}

int CTVParticleSystem::AttachTo(int objectType, int objectIndex, int subIndex) {
  return SetParent(objectType, objectIndex, subIndex);
}

// Stores the three numbers without checking that the parent object exists. GetParent treats an
// objectIndex of 0 as not attached, so passing 0 there detaches the system.
int CTVParticleSystem::SetParent(int objectType, int objectIndex, int subIndex) {
  SYSTEM_OR_RETURN(0);
  ps->parent[0] = objectType;
  ps->parent[1] = objectIndex;
  ps->parent[2] = subIndex;
  return 0;
}

// The flags have no effect; the call is the same as SetParent.
int CTVParticleSystem::SetParentEx(int objectType, int objectIndex, int subIndex, int flags) {
  (void)flags;
  return SetParent(objectType, objectIndex, subIndex);
}

int CTVParticleSystem::SetEmitterPosition(int emitter, const cTV_3DVECTOR& position) {
  EMITTER_OR_RETURN(0);
  e->position = ToGfx(position);
  return 0;
}

int CTVParticleSystem::SetEmitterEnable(int emitter, int enable) {
  EMITTER_OR_RETURN(0);
  e->enabled = enable;
  return 0;
}

// Only this emitter's entry is removed from the system; the others are reached by their own
// indices.
int CTVParticleSystem::DestroyEmitter(int emitter) {
  SYSTEM_OR_RETURN(0);
  ps->emitters.Remove(emitter);
  return 0;
}

int CTVParticleSystem::DestroyAttractor(int attractor) {
  SYSTEM_OR_RETURN(0);
  ps->attractors.Remove(attractor);
  return 0;
}

int CTVParticleSystem::SetEmitterLooping(int emitter, int looping) {
  EMITTER_OR_RETURN(0);
  e->looping = looping;
  return 0;
}

int CTVParticleSystem::ResetEmitter(int emitter) {
  EMITTER_OR_RETURN(0);
  e->Restart();
  return 0;
}

// Iterates by reference so that the stored emitters are restarted, not copies. Each gets the same
// Restart as in ResetEmitter.
int CTVParticleSystem::ResetAll() {
  SYSTEM_OR_RETURN(0);
  for (auto& [index, e] : ps->emitters.Items()) e.Restart();
  return 0;
}

cTV_3DVECTOR CTVParticleSystem::GetEmitterPosition(int emitter) {
  EMITTER_OR_RETURN(cTV_3DVECTOR{});
  return FromGfx(e->position);
}

// When the emitter is missing, x, y and z are left untouched, so the caller should set them
// beforehand. The other getters that fill references behave the same way.
int CTVParticleSystem::GetEmitterPositionValues(int emitter, float& x, float& y, float& z) {
  EMITTER_OR_RETURN(0);
  x = e->position.x;
  y = e->position.y;
  z = e->position.z;
  return 0;
}

cTV_3DVECTOR CTVParticleSystem::GetEmitterDirection(int emitter) {
  EMITTER_OR_RETURN(cTV_3DVECTOR{});
  return FromGfx(e->direction);
}

// Converts to the seconds that Step takes: 250 milliseconds become 0.25. It leaves lastUpdate
// alone, so a later Update still measures from the previous Update and adds that time as well.
int CTVParticleSystem::UpdateEx(float milliseconds) {
  SYSTEM_OR_RETURN(0);
  ps->Step(milliseconds / 1000.0f);
  return 0;
}

// Takes the whole span as one single step, not a series of frames: 2000 milliseconds is one Step
// of 2 seconds.
int CTVParticleSystem::PreGenerate(float milliseconds) {
  return UpdateEx(milliseconds);
}

int CTVParticleSystem::SetEmitterDirectionCubeMask(int emitter, int mask) {
  EMITTER_OR_RETURN(0);
  e->cubeMask = mask;
  return 0;
}

cTV_3DVECTOR CTVParticleSystem::GetAttractorPosition(int attractor) {
  ATTRACTOR_OR_RETURN(cTV_3DVECTOR{});
  return FromGfx(a->position);
}

int CTVParticleSystem::GetAttractorPositionValues(int attractor, float& x, float& y, float& z) {
  ATTRACTOR_OR_RETURN(0);
  x = a->position.x;
  y = a->position.y;
  z = a->position.z;
  return 0;
}

cTV_3DVECTOR CTVParticleSystem::GetAttractorAttenuation(int attractor) {
  ATTRACTOR_OR_RETURN(cTV_3DVECTOR{});
  return FromGfx(a->attenuation);
}

int CTVParticleSystem::GetAttractorAttenuationValues(int attractor, float& x, float& y, float& z) {
  ATTRACTOR_OR_RETURN(0);
  x = a->attenuation.x;
  y = a->attenuation.y;
  z = a->attenuation.z;
  return 0;
}

float CTVParticleSystem::GetAttractorRadius(int attractor) {
  ATTRACTOR_OR_RETURN(0.0f);
  return a->radius;
}

cTV_COLOR CTVParticleSystem::GetEmitterDefaultColor(int emitter) {
  EMITTER_OR_RETURN(cTV_COLOR{});
  return Color(e->defaultColor);
}

int CTVParticleSystem::GetEmitterDefaultColorValues(int emitter, float& r, float& g, float& b,
                                                    float& a) {
  EMITTER_OR_RETURN(0);
  r = e->defaultColor.x;
  g = e->defaultColor.y;
  b = e->defaultColor.z;
  a = e->defaultColor.w;
  return 0;
}

int CTVParticleSystem::GetEmitterType(int emitter) {
  EMITTER_OR_RETURN(0);
  return e->type;
}

cTV_2DVECTOR CTVParticleSystem::GetEmitterDefaultBillboardSize(int emitter) {
  EMITTER_OR_RETURN(cTV_2DVECTOR{});
  return {e->billboardWidth, e->billboardHeight};
}

int CTVParticleSystem::SetEmitterDirectionRandomFactor(int emitter,
                                                       const cTV_3DVECTOR& randomness) {
  EMITTER_OR_RETURN(0);
  e->directionRandom = ToGfx(randomness);
  return 0;
}

// Position is held twice, as a vector and in the translation row m[3] of the matrix. Both are
// written here so that GetGlobalPosition and GetGlobalMatrix agree; the rest of the matrix is
// kept.
int CTVParticleSystem::SetGlobalPosition(float x, float y, float z) {
  SYSTEM_OR_RETURN(0);
  ps->position = {x, y, z};
  ps->matrix.m[3][0] = x;
  ps->matrix.m[3][1] = y;
  ps->matrix.m[3][2] = z;
  return 0;
}

int CTVParticleSystem::SetGlobalRotation(float x, float y, float z) {
  SYSTEM_OR_RETURN(0);
  ps->rotation = {x, y, z};
  return 0;
}

// The reverse of SetGlobalPosition: the matrix is taken whole and the position vector is refreshed
// from its translation.
int CTVParticleSystem::SetGlobalMatrix(const cTV_3DMATRIX& matrix) {
  SYSTEM_OR_RETURN(0);
  ps->matrix = ToGfx(matrix);
  ps->position = ps->matrix.Translation();
  return 0;
}

cTV_3DVECTOR CTVParticleSystem::GetGlobalPosition() {
  SYSTEM_OR_RETURN(cTV_3DVECTOR{});
  return FromGfx(ps->position);
}

int CTVParticleSystem::GetGlobalPositionValues(float& x, float& y, float& z) {
  SYSTEM_OR_RETURN(0);
  x = ps->position.x;
  y = ps->position.y;
  z = ps->position.z;
  return 0;
}

// A missing system gives the identity matrix, which callers can still multiply by without
// collapsing their points to zero.
cTV_3DMATRIX CTVParticleSystem::GetGlobalMatrix() {
  SYSTEM_OR_RETURN(FromGfx(gfx::Mat4::Identity()));
  return FromGfx(ps->matrix);
}

// The three outputs are filled even when the result is 0, as long as the system exists; a missing
// system leaves them unchanged. Only objectIndex decides the result, so a stored type with index 0
// still counts as not attached.
int CTVParticleSystem::GetParent(int flags, int& objectType, int& objectIndex, int& subIndex) {
  (void)flags;
  SYSTEM_OR_RETURN(0);
  objectType = ps->parent[0];
  objectIndex = ps->parent[1];
  subIndex = ps->parent[2];
  return objectIndex != 0 ? 1 : 0;
}

std::string CTVParticleSystem::getName() {
  SYSTEM_OR_RETURN(std::string());
  return FromEngineText(ps->name);
}

// Goes through the store's Rename, not straight to the record's name field, unlike SetTag, which
// writes its field directly.
int CTVParticleSystem::setName(const std::string& name) {
  gfx::ParticleStore::Instance().Rename(WrapperHandle, ToEngineText(name));
  return 0;
}

std::shared_ptr<CTVParticleSystem> CTVParticleSystem::create() {
  return tvsurf::MakeOwned<CTVParticleSystem>(gfx::ParticleStore::Instance().Create(""));
}

// The store makes the copy from this system's handle under the given name, and the new handle is
// returned in a wrapper of its own.
std::shared_ptr<CTVParticleSystem> CTVParticleSystem::Duplicate(const std::string& name) {
  return WrapEngineHandle<CTVParticleSystem>(
      gfx::ParticleStore::Instance().Duplicate(WrapperHandle, ToEngineText(name)));
}

// Does the lookup by hand because a missing system or emitter must end in the same
// WrapEngineHandle call, with handle 0, as an emitter without a shader.
std::shared_ptr<CTVShader> CTVParticleSystem::GetShader(int emitter) {
  gfx::ParticleSystem* ps = gfx::ParticleStore::Instance().Get(WrapperHandle);
  const gfx::Emitter* e = ps ? ps->emitters.Get(emitter) : nullptr;
  return WrapEngineHandle<CTVShader>(e ? e->shader : 0);
}

// Builds an axis-aligned box from the emitter's configured box and sphere sizes; living particles
// are not looked at. A non-zero local leaves out the system's position.
int CTVParticleSystem::GetEmitterBoundingBox(int emitter, cTV_3DVECTOR& min, cTV_3DVECTOR& max,
                                             int local) {
  EMITTER_OR_RETURN(0);
  gfx::Vec3 half = e->boxSize * 0.5f;
  float r = e->sphereRadius;
  // On each axis the larger of half the box and the sphere radius wins. A box of (4, 2, 2) with
  // radius 1.5 gives an extent of (2, 1.5, 1.5), so an emitter at (10, 0, 0) in local terms spans
  // (8, -1.5, -1.5) to (12, 1.5, 1.5).
  gfx::Vec3 extent{std::max(half.x, r), std::max(half.y, r), std::max(half.z, r)};
  gfx::Vec3 centre = e->position + (local ? gfx::Vec3{} : ps->position);
  min = FromGfx(centre - extent);
  max = FromGfx(centre + extent);
  return 0;
}

// The radius must reach the corners of the box, so it uses the length of the half size: a box of
// (2, 4, 4) has half size (1, 2, 2) and length 3. A larger sphere radius replaces it.
int CTVParticleSystem::GetEmitterBoundingSphere(int emitter, cTV_3DVECTOR& center, float& radius,
                                                int local) {
  EMITTER_OR_RETURN(0);
  gfx::Vec3 half = e->boxSize * 0.5f;
  center = FromGfx(e->position + (local ? gfx::Vec3{} : ps->position));
  radius = std::max(gfx::Length(half), e->sphereRadius);
  return 0;
}

std::string CTVParticleSystem::GetTag() {
  SYSTEM_OR_RETURN(std::string());
  return FromEngineText(ps->tag);
}

int CTVParticleSystem::GetUserData() {
  SYSTEM_OR_RETURN(0);
  return ps->userData;
}

int CTVParticleSystem::SetUserData(int value) {
  SYSTEM_OR_RETURN(0);
  ps->userData = value;
  return 0;
}

int CTVParticleSystem::SetTag(const std::string& tag) {
  SYSTEM_OR_RETURN(0);
  ps->tag = ToEngineText(tag);
  return 0;
}

int CTVParticleSystem::Enable(int enable) {
  SYSTEM_OR_RETURN(0);
  ps->enabled = enable;
  return 0;
}

// Reads fKey of the last packed keyframe.
float CTVParticleSystem::GetEmitterKeyframe(int emitter) {
  EMITTER_OR_RETURN(0.0f);
  // Needed before the offset below, where a count of 0 would give -1 and wrap to a huge unsigned
  // number.
  if (e->emitterKeyCount == 0) return 0.0f;
  // Skips the earlier keyframes, then the 13 floats before fKey. With 3 keyframes the offset is 2
  // * 72 + 52 = 196.
  return KeyAt(e->emitterKeys, size_t(e->emitterKeyCount - 1) * 72 + 52);
}

cTV_3DVECTOR CTVParticleSystem::GetGlobalRotation() {
  SYSTEM_OR_RETURN(cTV_3DVECTOR{});
  return FromGfx(ps->rotation);
}

int CTVParticleSystem::SetBillboardRotation(int emitter, float angle) {
  EMITTER_OR_RETURN(0);
  e->billboardRotation = angle;
  return 0;
}
