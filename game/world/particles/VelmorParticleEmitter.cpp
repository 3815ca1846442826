// Particle emitters: their settings, how they map onto an emitter of the 3D engine's particle
// system, their keyframe records and their life with their system.

#include "game/world/particles/VelmorParticleEmitter.h"

#include <libxml/tree.h>

#include <algorithm>
#include <unordered_set>

#include "engine/files/DataFiles.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorTexture.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/core/NumberText.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/tv3d65/surfaces/CTVParticleSystem.h"
#include "foundation/xml/XmlDocument.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/objects/ObjectXml.h"
#include "game/world/particles/VelmorParticleKeyframes.h"
#include "game/world/particles/VelmorParticleSystem.h"

namespace {

// Keeps one emitter's settings as plain data and mirrors them onto an emitter inside the 3D
// engine's particle system. Setters store their value first and reach the engine only when
// Engine() gives a particle system, so values set earlier wait for Instantiate, which creates the
// engine emitter and replays them. Changes to the emitter's kind or particle limit go through
// Rebuild, which destroys the engine emitter and instantiates again. Keyframes exist twice, as
// sorted keyframe objects and as engine records, tied by Index. A static set of live objects,
// filled by the constructor and emptied by the destructor, gives the resource count.
std::unordered_set<const VelmorParticleEmitter*>& LiveEmitters() {
  static std::unordered_set<const VelmorParticleEmitter*> live;
  return live;
}

// Empties the live set when this class's state is reset. An emitter destroyed after that erases a
// pointer no longer in the set, which does nothing.
const velmor::ClassStateReset kReset("VelmorParticleEmitter", velmor::StateLayer::Game,
                                     [] { LiveEmitters().clear(); });

cTV_3DVECTOR Plus(const cTV_3DVECTOR& a, float x, float y, float z) {
  return {a.x + x, a.y + y, a.z + z};
}

// Exact float comparison, with no tolerance: the keyframe usage bits count even the smallest
// difference as a change.
bool Same(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool Same(const cTV_COLOR& a, const cTV_COLOR& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

VelmorParticleEmitter::VelmorParticleEmitter() {
  LiveEmitters().insert(this);
}

VelmorParticleEmitter::~VelmorParticleEmitter() {
  LiveEmitters().erase(this);
}

// Counts emitter objects in memory, whether instantiated or not.
int VelmorParticleEmitter::pGetResourceUse() {
  return static_cast<int>(LiveEmitters().size());
}

// Both conditions matter to the callers: Instantiate must set its flag before asking, and Rebuild
// and Destroy must ask before they clear the flag or the system pointer. The result can also be
// null while the system has no engine object of its own.
CTVParticleSystem* VelmorParticleEmitter::Engine() const {
  if (Instantiated != 1 || !System) return nullptr;
  return System->ParticleSystem.get();
}

cTV_3DVECTOR VelmorParticleEmitter::SystemPosition() const {
  cTV_3DVECTOR s;
  if (System) System->GetGlobalPosition(s.x, s.y, s.z);
  return s;
}

// ---- Life cycle ----

int VelmorParticleEmitter::LoadTexture() {
  if (tTex) tTex->Destroy(1, 0);
  tTex.reset();
  VelmorGraphicsEngine* engine = VelmorGame::GraphicsEngine.get();
  if (engine && !sTex.empty()) tTex = engine->LoadTextureWithAlphaChannel(sTex, sTex);
  return 0;
}

// Hands over texture and size together, since the engine takes both in one call; a change of
// either one comes through here. For a mini mesh emitter nothing is sent.
int VelmorParticleEmitter::ApplyLook() {
  CTVParticleSystem* ps = Engine();
  if (!ps) return 0;
  // Without a texture the sizes still reach the engine, on no texture.
  const int texture = tTex ? tTex->TVTextureHandle : 0;
  if (iEmitterType == EMITTERTYPE_BILLBOARD) {
    ps->SetBillboard(ParticleEmitter, texture, fDefaultWidth, fDefaultHeight);
  } else if (iEmitterType == EMITTERTYPE_POINTSPRITE) {
    ps->SetPointSprite(ParticleEmitter, texture, fDefaultSize, 1, 0.0f, 0.0f, 1.0f);
  }
  return 0;
}

// Loads the texture ahead of time so that Instantiate finds it ready. Does nothing once preloaded
// or instantiated, so a repeated call cannot load twice.
int VelmorParticleEmitter::PreloadResources(int /*flag*/) {
  if (Preloaded == 1 || Instantiated == 1) return 0;
  if (!tTex && !sTex.empty()) LoadTexture();
  Preloaded = 1;
  return 0;
}

// Creates the engine emitter and replays the stored settings onto it, then rebuilds both record
// tables from the keyframe objects. A second call returns at once; Rebuild clears the flag first
// to get past that check.
int VelmorParticleEmitter::Instantiate(int /*flag*/) {
  if (Instantiated == 1) return 0;
  // Set before the work starts, because Engine() answers null until this flag is 1 and ApplyLook
  // and the keyframe calls below depend on it.
  Instantiated = 1;
  VelmorGraphicsEngine* engine = VelmorGame::GraphicsEngine.get();
  if (engine) Pivot = engine->CreateMeshPivot("ParticleEmitter");
  // Skipped when a texture is already held, which is how Rebuild keeps the loaded texture instead
  // of loading it again.
  if (Preloaded == 0 && !tTex && !sTex.empty()) LoadTexture();
  TDebugger::DebugLog(velmor::FormatInt(iMaxParticles));
  CTVParticleSystem* ps = Engine();
  // Without an engine particle system the call ends here with the pivot made and the flag set; the
  // record tables are left as they were.
  if (!ps) return 0;
  // This handle names the emitter in every later engine call. Rebuild gets a fresh one, so a copy
  // kept elsewhere goes stale.
  ParticleEmitter = ps->CreateEmitter(iEmitterType, iMaxParticles);
  ApplyLook();
  const cTV_3DVECTOR s = SystemPosition();
  // The stored position is an offset from the system: a system at (10, 0, 5) and an emitter at (1,
  // 2, 0) give (11, 2, 5).
  ps->SetEmitterPosition(ParticleEmitter, Plus(s, XPos, YPos, ZPos));
  ps->SetEmitterDirection(ParticleEmitter, bEnableMainDirection, fMainDirection,
                          fRandomDirectionFactor);
  ps->SetEmitterPower(ParticleEmitter, fPower, fParticleLifeTime);
  ps->SetEmitterSpeed(ParticleEmitter, fGenerationSpeedMS);
  ps->SetParticleDefaultColor(ParticleEmitter, fColor);
  // A shape outside 0 to 4 is not sent, so the new engine emitter keeps the shape it was created
  // with. Radius and box size go only with the shapes that use them.
  if (iShape >= EMITTERSHAPE_POINT && iShape <= EMITTERSHAPE_BOXSURFACE) {
    ps->SetEmitterShape(ParticleEmitter, iShape);
    if (iShape == EMITTERSHAPE_SPHEREVOLUME || iShape == EMITTERSHAPE_SPHERESURFACE) {
      ps->SetEmitterSphereRadius(ParticleEmitter, fSphereRadius);
    }
    if (iShape == EMITTERSHAPE_BOXVOLUME || iShape == EMITTERSHAPE_BOXSURFACE) {
      ps->SetEmitterBoxSize(ParticleEmitter, fBoxSize);
    }
  }
  ps->SetEmitterGravity(ParticleEmitter, bUseGravity, fGravity);
  ps->SetEmitterAlphaTest(ParticleEmitter, bAlphaTest, iAlphaRef, bDepthWrite);
  ps->SetEmitterAlphaBlending(ParticleEmitter, eAlphaChange, eAlphaBlending);
  ps->SetEmitterLooping(ParticleEmitter, bLooping);
  TDebugger::DebugLog("ALPHA TEST:" + velmor::FormatInt(bAlphaTest));
  TDebugger::DebugLog("ALPHA REF:" + velmor::FormatInt(iAlphaRef));
  TDebugger::DebugLog("DEPTH WRITE:" + velmor::FormatInt(bDepthWrite));
  if (tTex && tTex->TVTextureHandle != 0) {
    TDebugger::DebugLog("TEX:" + tTex->GetFileName());
  } else if (iEmitterType != EMITTERTYPE_MINIMESH) {
    TDebugger::DebugLog("VelmorParticleEmitter->Instantiate:Texture Is Null: particle system \"" +
                            (System ? System->Name : std::string()) + "\", texture \"" + sTex +
                            "\"",
                        1);
  }
  // The records are made in list order, so each keyframe's index is its place in the list.
  EmitterKeyframes.clear();
  // The records are made from the keyframe objects and not from the earlier records, so edits to
  // an object's fields take effect at the next Instantiate or Rebuild.
  for (const auto& k : EmitterKeyframeList) {
    k->Index = static_cast<int>(EmitterKeyframes.size());
    cTV_PARTICLEEMITTER_KEYFRAME r;
    r.fKey = k->Key;
    r.vLocalPosition = Plus(s, k->LocalPosX, k->LocalPosY, k->LocalPosZ);
    r.vMainDirection = {k->MainDirectionX, k->MainDirectionY, k->MainDirectionZ};
    r.fPower = k->Power;
    r.fParticleLifeTime = k->Lifetime;
    r.vDefaultColor = {k->DefaultColorR, k->DefaultColorG, k->DefaultColorB, k->DefaultColorA};
    r.fSpeed = k->Speed;
    r.vGeneratorBoxSize = {k->BoxSizeX, k->BoxSizeY, k->BoxSizeZ};
    r.fGeneratorSphereRadius = k->SphereRadius;
    EmitterKeyframes.push_back(r);
  }
  // Comes after the loop and after the settings, because the usage bits are worked out by
  // comparing the finished records with the emitter's own values.
  SetEmitterKeyframes();
  ParticleKeyframes.clear();
  for (const auto& k : ParticleKeyframeList) {
    k->Index = static_cast<int>(ParticleKeyframes.size());
    cTV_PARTICLE_KEYFRAME r;
    r.fKey = k->Key;
    r.fSize = {k->SizeX, k->SizeY, k->SizeZ};
    r.cColor = {k->ColorR, k->ColorG, k->ColorB, k->ColorA};
    r.vRotation = {k->RotationX, k->RotationY, k->RotationZ};
    ParticleKeyframes.push_back(r);
  }
  return SetParticleKeyframes();
}

// Needed where the engine takes a value only when an emitter is created. An emitter that is not
// instantiated is left alone: its stored values are used when Instantiate runs.
int VelmorParticleEmitter::Rebuild() {
  if (Instantiated != 1) return 0;
  // Must come before the flag is cleared: afterwards Engine() would give null and the old engine
  // emitter would stay behind.
  if (CTVParticleSystem* ps = Engine()) ps->DestroyEmitter(ParticleEmitter);
  if (Pivot) Pivot->Destroy(1, 0);
  Pivot.reset();
  Instantiated = 0;
  return Instantiate(0);
}

// Unlike Rebuild, this also instantiates an emitter that was not instantiated yet.
int VelmorParticleEmitter::Reset() {
  // The old engine emitter goes first: left in place it would go on emitting beside the new one.
  if (Instantiated == 1) return Rebuild();
  return Instantiate(0);
}

// Releases keyframes, pivot, texture and engine emitter, then takes the emitter out of its
// system's list before the base class finishes. The engine emitter has to go while System is still
// set, because Engine() reaches the engine through it.
int VelmorParticleEmitter::Destroy() {
  // The loop walks a copy, so it stays valid even if destroying a keyframe changes the member
  // list.
  const auto emitterKeys = EmitterKeyframeList;
  for (const auto& k : emitterKeys) k->Destroy();
  EmitterKeyframeList.clear();
  const auto particleKeys = ParticleKeyframeList;
  for (const auto& k : particleKeys) k->Destroy();
  if (Pivot) Pivot->Destroy(1, 0);
  Pivot.reset();
  if (tTex) tTex->Destroy(1, 0);
  tTex.reset();
  ParticleKeyframeList.clear();
  if (CTVParticleSystem* ps = Engine()) ps->DestroyEmitter(ParticleEmitter);
  if (System) {
    auto& list = System->EmitterList;
    list.erase(
        std::remove_if(list.begin(), list.end(), [this](const auto& e) { return e.get() == this; }),
        list.end());
  }
  System = nullptr;
  return VelmorBaseObject::Destroy();
}

int VelmorParticleEmitter::EnableDevMode() {
  // The developer marker needs the game's emitter icon mesh, which the game does not load.
  return VelmorBaseObject::EnableDevMode();
}

int VelmorParticleEmitter::DisableDevMode() {
  VelmorBaseObject::DisableDevMode();
  if (DevIcon) DevIcon->Destroy(1, 0);
  DevIcon.reset();
  return 0;
}

// The path is both key and value, so emitters sharing a texture add a single entry to the map.
int VelmorParticleEmitter::ExportResourceList(std::map<std::string, std::string>& resources) {
  if (!sTex.empty()) resources[sTex] = sTex;
  return 0;
}

// Writes only the name and the texture path; the other settings and the keyframes are not part of
// the export. An empty path writes nothing and returns 0, and a failed save returns -1.
int VelmorParticleEmitter::Export(const std::string& path) {
  if (path.empty()) return 0;
  velmor::XmlDocument doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
  xmlNode* root = xmlNewDocNode(doc.get(), nullptr,
                                reinterpret_cast<const xmlChar*>("VelmorParticleEmitter"), nullptr);
  xmlDocSetRootElement(doc.get(), root);
  velmor::world::SetAttribute(root, "Name", Name);
  velmor::world::SetAttribute(root, "Texture", sTex);
  return velmor::datafiles::SaveXml(doc, path) == 0 ? 0 : -1;
}

// Looks for the old form first, because it is not well-formed XML and the parser could not be
// relied on to read it. The current form has no colon after the element name, so it falls through
// to the parser. When the result is 0, name and texture are left untouched.
int VelmorParticleEmitter::ReadExport(std::string_view text, std::string& name,
                                      std::string& texture) {
  constexpr std::string_view kOld = "<VelmorParticleEmitter:";
  if (const auto at = text.find(kOld); at != std::string_view::npos) {
    std::string_view rest = text.substr(at + kOld.size());
    const auto end = rest.find("/>");
    if (end == std::string_view::npos) return 0;
    rest = rest.substr(0, end);
    // The first colon ends the name, so a texture path may contain colons but a name may not:
    // "Smoke:Textures/a.dds" gives "Smoke" and "Textures/a.dds".
    const auto colon = rest.find(':');
    if (colon == std::string_view::npos) return 0;
    name = std::string(rest.substr(0, colon));
    texture = std::string(rest.substr(colon + 1));
    return 1;
  }
  const velmor::XmlDocument doc = velmor::XmlDocument::Parse(text, "ParticleEmitter.xml");
  if (!doc || !velmor::xml::IsElement(doc.Root(), "VelmorParticleEmitter")) return 0;
  name = velmor::xml::Attribute(doc.Root(), "Name");
  texture = velmor::xml::Attribute(doc.Root(), "Texture");
  return 1;
}

// ---- Position ----

int VelmorParticleEmitter::SetPosition(float x, float y, float z) {
  XPos = x;
  YPos = y;
  ZPos = z;
  if (CTVParticleSystem* ps = Engine()) {
    ps->SetEmitterPosition(ParticleEmitter, Plus(SystemPosition(), x, y, z));
  }
  return 0;
}

int VelmorParticleEmitter::ForcePositionUpdate() {
  fLocalPosition = {XPos, YPos, ZPos};
  if (CTVParticleSystem* ps = Engine()) ps->SetEmitterPosition(ParticleEmitter, fLocalPosition);
  return 0;
}

// Sets fLocalPosition as well as the offset, whereas SetPosition changes the offset alone.
int VelmorParticleEmitter::SetLocalPosition(float x, float y, float z) {
  fLocalPosition = {x, y, z};
  return SetPosition(x, y, z);
}

// Answers from the pivot, which Instantiate creates. Without one, x, y and z are left as the
// caller had them and the result is still 0, so callers should initialise them.
int VelmorParticleEmitter::GetGlobalPosition(float& x, float& y, float& z) {
  if (!Pivot) return 0;
  return Pivot->GetGlobalPosition(x, y, z);
}

// ---- Settings ----

int VelmorParticleEmitter::SetDirection(int enable, float dx, float dy, float dz, float rx,
                                        float ry, float rz) {
  bEnableMainDirection = enable;
  fMainDirection = {dx, dy, dz};
  fRandomDirectionFactor = {rx, ry, rz};
  if (CTVParticleSystem* ps = Engine()) {
    ps->SetEmitterDirection(ParticleEmitter, enable, fMainDirection, fRandomDirectionFactor);
  }
  return 0;
}

int VelmorParticleEmitter::SetPower(float power, float lifetime) {
  fPower = power;
  fParticleLifeTime = lifetime;
  if (CTVParticleSystem* ps = Engine()) ps->SetEmitterPower(ParticleEmitter, power, lifetime);
  return 0;
}

int VelmorParticleEmitter::SetShape(int shape) {
  iShape = shape;
  if (CTVParticleSystem* ps = Engine()) ps->SetEmitterShape(ParticleEmitter, shape);
  return 0;
}

// Before instantiation only the path is stored. Afterwards the texture is swapped and sent through
// ApplyLook, which needs no new engine emitter because the kind stays the same.
int VelmorParticleEmitter::SetTexture(const std::string& path) {
  if (path == sTex) return 0;
  sTex = path;
  if (Instantiated != 1) return 0;
  LoadTexture();
  return ApplyLook();
}

int VelmorParticleEmitter::SetParticleDefaultColorValues(float r, float g, float b, float a) {
  fColor = {r, g, b, a};
  if (CTVParticleSystem* ps = Engine()) ps->SetParticleDefaultColor(ParticleEmitter, fColor);
  return 0;
}

int VelmorParticleEmitter::GetParticleDefaultColorValues(float& r, float& g, float& b,
                                                         float& a) const {
  r = fColor.r;
  g = fColor.g;
  b = fColor.b;
  a = fColor.a;
  return 0;
}

// Takes whole milliseconds but stores a float, the form the engine call and the keyframe
// comparison use.
int VelmorParticleEmitter::SetSpeed(int milliseconds) {
  fGenerationSpeedMS = static_cast<float>(milliseconds);
  if (CTVParticleSystem* ps = Engine()) ps->SetEmitterSpeed(ParticleEmitter, fGenerationSpeedMS);
  return 0;
}

int VelmorParticleEmitter::SetGravity(int use, float x, float y, float z) {
  bUseGravity = use;
  fGravity = {x, y, z};
  if (CTVParticleSystem* ps = Engine()) ps->SetEmitterGravity(ParticleEmitter, use, fGravity);
  return 0;
}

int VelmorParticleEmitter::SetAlphaBlending(int change, int blending) {
  eAlphaChange = change;
  eAlphaBlending = blending;
  if (CTVParticleSystem* ps = Engine()) {
    ps->SetEmitterAlphaBlending(ParticleEmitter, change, blending);
  }
  return 0;
}

int VelmorParticleEmitter::GetAlphaBlending(int& change, int& blending) const {
  change = eAlphaChange;
  blending = eAlphaBlending;
  return 0;
}

int VelmorParticleEmitter::SetAlphaTest(int test, int reference, int depthWrite) {
  bAlphaTest = test;
  iAlphaRef = reference;
  bDepthWrite = depthWrite;
  if (CTVParticleSystem* ps = Engine()) {
    ps->SetEmitterAlphaTest(ParticleEmitter, test, reference, depthWrite);
  }
  return 0;
}

int VelmorParticleEmitter::SetBoxSize(float x, float y, float z) {
  fBoxSize = {x, y, z};
  if (CTVParticleSystem* ps = Engine()) ps->SetEmitterBoxSize(ParticleEmitter, fBoxSize);
  return 0;
}

int VelmorParticleEmitter::SetSphereRadius(float radius) {
  fSphereRadius = radius;
  if (CTVParticleSystem* ps = Engine()) ps->SetEmitterSphereRadius(ParticleEmitter, radius);
  return 0;
}

int VelmorParticleEmitter::SetLooping(int flag) {
  bLooping = flag;
  if (CTVParticleSystem* ps = Engine()) ps->SetEmitterLooping(ParticleEmitter, flag);
  return 0;
}

// The kind is an argument of CreateEmitter, so an instantiated emitter must be rebuilt. A changed
// texture is loaded before that, even when not instantiated, so that Instantiate finds it; an
// unchanged path keeps the loaded texture.
int VelmorParticleEmitter::SetBillboard(const std::string& path, float width, float height) {
  iEmitterType = EMITTERTYPE_BILLBOARD;
  fDefaultWidth = width;
  fDefaultHeight = height;
  if (path != sTex) {
    sTex = path;
    LoadTexture();
  }
  return Rebuild();
}

// Works like SetBillboard, with one size in place of width and height.
int VelmorParticleEmitter::SetPointSprite(const std::string& path, float size) {
  fDefaultSize = size;
  iEmitterType = EMITTERTYPE_POINTSPRITE;
  if (path != sTex) {
    sTex = path;
    LoadTexture();
  }
  return Rebuild();
}

// The limit is fixed when the engine emitter is created, hence the rebuild.
int VelmorParticleEmitter::SetMaxParticles(int count) {
  iMaxParticles = count;
  return Rebuild();
}

// For a mini mesh emitter the arguments keep the caller's values, so they should be initialised
// beforehand.
int VelmorParticleEmitter::GetSize(float& a, float& b) const {
  if (iEmitterType == EMITTERTYPE_POINTSPRITE) {
    a = b = fDefaultSize;
  } else if (iEmitterType == EMITTERTYPE_BILLBOARD) {
    a = fDefaultWidth;
    b = fDefaultHeight;
  }
  return 0;
}

// A point sprite has a single size, so b is ignored for it. No rebuild is needed: ApplyLook sends
// the new size together with the current texture.
int VelmorParticleEmitter::SetSize(float a, float b) {
  if (iEmitterType == EMITTERTYPE_POINTSPRITE) {
    fDefaultSize = a;
  } else if (iEmitterType == EMITTERTYPE_BILLBOARD) {
    fDefaultWidth = a;
    fDefaultHeight = b;
  }
  return ApplyLook();
}

// ---- Keyframes ----

int VelmorParticleEmitter::GetEmitterKeyframeUsage() const {
  int usage = 0;
  for (const auto& r : EmitterKeyframes) {
    if (!Same(r.vLocalPosition, fLocalPosition)) usage |= 1;
    if (!Same(r.vMainDirection, fMainDirection)) usage |= 2;
    if (!Same(r.vDefaultColor, fColor)) usage |= 4;
    if (r.fGeneratorSphereRadius != fSphereRadius) usage |= 8;
    if (r.fSpeed != fGenerationSpeedMS) usage |= 16;
    if (r.fParticleLifeTime != fParticleLifeTime) usage |= 32;
    if (r.fPower != fPower) usage |= 64;
    if (!Same(r.vGeneratorBoxSize, fBoxSize)) usage |= 128;
  }
  return usage;
}

// Compares neighbouring records, not the emitter's settings. Three records of sizes 1, 1 and 2
// with equal colour and rotation give 4; none or a single record gives 0.
int VelmorParticleEmitter::GetParticleKeyframeUsage() const {
  int usage = 0;
  for (std::size_t i = 1; i < ParticleKeyframes.size(); ++i) {
    const auto& a = ParticleKeyframes[i - 1];
    const auto& b = ParticleKeyframes[i];
    if (!Same(a.vRotation, b.vRotation)) usage |= 1;
    if (!Same(a.cColor, b.cColor)) usage |= 2;
    if (!Same(a.fSize, b.fSize)) usage |= 4;
  }
  return usage;
}

// The bits are computed at the moment of the call, so changes to records or settings reach the
// engine's keyframes only when this runs again. Inserting a keyframe does not call it.
int VelmorParticleEmitter::SetEmitterKeyframes() {
  if (CTVParticleSystem* ps = Engine()) {
    ps->SetEmitterKeyFrames(ParticleEmitter, GetEmitterKeyframeUsage(),
                            static_cast<int>(EmitterKeyframes.size()), EmitterKeyframes);
  }
  return 0;
}

int VelmorParticleEmitter::SetParticleKeyframes() {
  if (CTVParticleSystem* ps = Engine()) {
    ps->SetParticleKeyFrames(ParticleEmitter, GetParticleKeyframeUsage(),
                             static_cast<int>(ParticleKeyframes.size()), ParticleKeyframes);
  }
  return 0;
}

namespace {

template <class List>
void SortByKey(List& list) {
  // The sort has to be stable: a newly appended keyframe then lands behind those with an equal
  // key, the same place InsertionPoint picks for its record.
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
    return VelmorParticleKeyframeBase::CompareByKey(*a, *b) < 0;
  });
}

// Where a record with `key` goes: before the first record with a greater key.
template <class Records>
std::size_t InsertionPoint(const Records& records, float key) {
  // Relies on the records being in ascending key order. For keys 0, 5, 5, 10 a new key 5 goes to
  // place 3, behind its equals; an empty table gives 0, and a key above all others gives the end.
  std::size_t at = 0;
  while (at < records.size() && !(records[at].fKey > key)) ++at;
  return at;
}

// The records from `at` on move up one place: so do the indexes that name them.
template <class List>
void ShiftIndexes(List& list, int at) {
  // With indexes 0, 1, 2 and an insertion at 1, they become 0, 2, 3, which leaves 1 free for the
  // new keyframe.
  for (const auto& k : list) {
    if (k->Index >= at) ++k->Index;
  }
}

}  // namespace

// Reorders the keyframe objects only. The records and the Index values stay as they are until
// Instantiate rebuilds them from the list.
int VelmorParticleEmitter::SortEmitterKeyframes() {
  SortByKey(EmitterKeyframeList);
  return 0;
}

int VelmorParticleEmitter::SortParticleKeyframes() {
  SortByKey(ParticleKeyframeList);
  return 0;
}

// Adds the keyframe to both tables at matching places: the object through append and sort, the
// record at the insertion point. The engine does not see it until SetEmitterKeyframes or a rebuild
// hands the records over.
std::shared_ptr<VelmorEmitterKeyframe> VelmorParticleEmitter::InsertEmitterKeyframe(
    float key, float boxX, float boxY, float boxZ, float r, float g, float b, float a,
    float lifetime, float localX, float localY, float localZ, float dirX, float dirY, float dirZ,
    float power, float speed, float sphereRadius) {
  auto k = std::make_shared<VelmorEmitterKeyframe>();
  k->Key = key;
  k->BoxSizeX = boxX;
  k->BoxSizeY = boxY;
  k->BoxSizeZ = boxZ;
  k->DefaultColorR = r;
  k->DefaultColorG = g;
  k->DefaultColorB = b;
  k->DefaultColorA = a;
  k->Lifetime = lifetime;
  k->LocalPosX = localX;
  k->LocalPosY = localY;
  k->LocalPosZ = localZ;
  k->MainDirectionX = dirX;
  k->MainDirectionY = dirY;
  k->MainDirectionZ = dirZ;
  k->Power = power;
  k->Speed = speed;
  k->SphereRadius = sphereRadius;
  // A plain back pointer that does not keep the emitter alive; the emitter's Destroy ends its
  // keyframes.
  k->Emitter = this;
  // Found before either table changes; the same place then serves for the index shift, the record
  // and the new keyframe's Index.
  const std::size_t at = InsertionPoint(EmitterKeyframes, key);
  ShiftIndexes(EmitterKeyframeList, static_cast<int>(at));
  EmitterKeyframeList.push_back(k);
  SortEmitterKeyframes();
  cTV_PARTICLEEMITTER_KEYFRAME record;
  record.fKey = key;
  record.vLocalPosition = {localX, localY, localZ};
  record.vMainDirection = {dirX, dirY, dirZ};
  record.fPower = power;
  record.fParticleLifeTime = lifetime;
  record.vDefaultColor = {r, g, b, a};
  record.fSpeed = speed;
  record.vGeneratorBoxSize = {boxX, boxY, boxZ};
  record.fGeneratorSphereRadius = sphereRadius;
  EmitterKeyframes.insert(EmitterKeyframes.begin() + static_cast<std::ptrdiff_t>(at), record);
  k->Index = static_cast<int>(at);
  return k;
}

// Follows the same steps as InsertEmitterKeyframe on the particle tables; SetParticleKeyframes
// then passes the result to the engine.
std::shared_ptr<VelmorParticleKeyframe> VelmorParticleEmitter::InsertParticleKeyframe(
    float key, float r, float g, float b, float a, float rotX, float rotY, float rotZ, float sizeX,
    float sizeY, float sizeZ) {
  auto k = std::make_shared<VelmorParticleKeyframe>();
  k->Key = key;
  k->ColorR = r;
  k->ColorG = g;
  k->ColorB = b;
  k->ColorA = a;
  k->RotationX = rotX;
  k->RotationY = rotY;
  k->RotationZ = rotZ;
  k->SizeX = sizeX;
  k->SizeY = sizeY;
  k->SizeZ = sizeZ;
  k->Emitter = this;
  const std::size_t at = InsertionPoint(ParticleKeyframes, key);
  // Existing keyframes whose records are about to move up are renumbered, so that each Index still
  // names its own record after the insertion below.
  ShiftIndexes(ParticleKeyframeList, static_cast<int>(at));
  ParticleKeyframeList.push_back(k);
  SortParticleKeyframes();
  cTV_PARTICLE_KEYFRAME record;
  record.fKey = key;
  record.fSize = {sizeX, sizeY, sizeZ};
  record.cColor = {r, g, b, a};
  record.vRotation = {rotX, rotY, rotZ};
  ParticleKeyframes.insert(ParticleKeyframes.begin() + static_cast<std::ptrdiff_t>(at), record);
  k->Index = static_cast<int>(at);
  return k;
}
