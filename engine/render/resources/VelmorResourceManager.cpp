/*
 * Shares loaded meshes, actors and textures by file name. A record holds one base object and a
 * count, and callers work with duplicates of that base. Adding turns the caller's object into the
 * base and returns the first duplicate; a successful Find raises the count and a Destroy call
 * lowers it. At 0 the record leaves its map and its engine objects are released, including those
 * retired by reloads. Giving back looks the record up by the file name stored in the duplicate, so
 * that name must stay as it was set.
 */
#include "engine/render/resources/VelmorResourceManager.h"

#include "engine/files/DataFiles.h"
#include "engine/files/VelmorArchive.h"
#include "engine/render/entities/Velmor3DActor.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorTexture.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/geometry/CTVActor.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "foundation/tv3d65/surfaces/CTVTextureFactory.h"

// Follows the constructor and destructor of the texture records, so a record that has left its map
// still counts while something holds it.
int VelmorResourceManager::TextureResourceCount = 0;

namespace {

// The z position where AddMesh puts mesh bases, far from the origin; actor bases are not moved.
constexpr float kBaseParkingZ = -50000.0f;

// Null when there is no graphics engine or it has no factory, so callers must test it. The engine
// owns the factory; the pointer is for immediate use, not for keeping.
CTVTextureFactory* TextureFactory() {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  return engine ? engine->TVTextureFactory.get() : nullptr;
}

void DeleteEngineTexture(int handle) {
  if (CTVTextureFactory* f = TextureFactory()) f->DeleteTexture(handle);
}

template <class Map>
typename Map::mapped_type Lookup(Map& map, const std::string& file) {
  // Uses find rather than indexing, because indexing would insert a null record for an unknown
  // file and inflate the map sizes.
  auto it = map.find(file);
  return it == map.end() ? nullptr : it->second;
}

std::shared_ptr<VelmorTexture> FindIn(int kind, const std::string& file) {
  auto record = Lookup(VelmorResourceManager::Textures(kind), file);
  if (!record || !record->Texture) return nullptr;
  // Counts the copy about to be handed out, which has to be matched by one DestroyTexture call.
  record->RefCount += 1;
  auto copy = record->Texture->Duplicate("");
  // DestroyTexture finds the record by this name, so the copy must carry the exact key.
  copy->FilenameAndPath = file;
  return copy;
}

}  // namespace

// ---- Records ----

int VelmorMeshResource::DemoteToAdditionalHandle() {
  if (!Mesh) return 0;
  if (Mesh->TVMeshHandle) AdditionalHandles.push_front(Mesh->TVMeshHandle);
  // The handle now belongs to the list. The base lets go of it before Destroy runs, so that
  // Destroy cannot reach through it to an engine object that duplicates may still use.
  Mesh->TVMeshHandle.reset();
  Mesh->Destroy(0, 0);
  return 0;
}

int VelmorActorResource::DemoteToAdditionalHandle() {
  if (!Actor) return 0;
  // A second call before a new handle is set adds nothing, since the first one left the handle
  // empty.
  if (Actor->TVActorHandle) AdditionalHandles.push_front(Actor->TVActorHandle);
  Actor->TVActorHandle.reset();
  Actor->Destroy(0, 0);
  return 0;
}

std::shared_ptr<VelmorTextureToDestroy> VelmorTextureToDestroy::Create(int handle) {
  auto t = std::make_shared<VelmorTextureToDestroy>();
  t->Handle = handle;
  return t;
}

VelmorTextureResource::VelmorTextureResource() {
  ++VelmorResourceManager::TextureResourceCount;
}

VelmorTextureResource::~VelmorTextureResource() {
  --VelmorResourceManager::TextureResourceCount;
}

int VelmorTextureResource::DemoteToAdditionalHandle() {
  if (!Texture) return 0;
  // The handle is a plain number, saved before Destroy runs so that it survives whatever Destroy
  // does to the base.
  AdditionalHandles.push_front(VelmorTextureToDestroy::Create(Texture->TVTextureHandle));
  Texture->Destroy(1, 0);
  return 0;
}

// ---- Maps ----

VelmorResourceManager::MeshMap& VelmorResourceManager::Meshes() {
  // Built on first use and never deleted, so the map is usable during static initialisation and
  // still there while other static objects are destroyed at exit. The actor and texture maps work
  // the same way.
  static MeshMap* map = new MeshMap;
  return *map;
}

VelmorResourceManager::ActorMap& VelmorResourceManager::Actors() {
  static ActorMap* map = new ActorMap;
  return *map;
}

VelmorResourceManager::TextureMap& VelmorResourceManager::Textures(int kind) {
  static std::array<TextureMap, 6>* maps = new std::array<TextureMap, 6>;
  // A kind outside 0 to 5 falls back to the first map: -1 and 7 both give map 0. AddTexture and
  // DestroyTexture check the range themselves, so an unknown kind is neither stored nor released
  // there by accident.
  return (*maps)[static_cast<std::size_t>(kind < 0 || kind > 5 ? 0 : kind)];
}

namespace {
// The caches empty; what the game still holds stays alive until it lets go.
const velmor::ClassStateReset kCacheState("VelmorResourceManager", velmor::StateLayer::Engine, [] {
  // A copy given back afterwards finds no record, and its Destroy call returns at once, as long as
  // the file has not been registered again.
  VelmorResourceManager::Meshes().clear();
  VelmorResourceManager::Actors().clear();
  for (int kind = 0; kind <= 5; ++kind) VelmorResourceManager::Textures(kind).clear();
});
}  // namespace

int VelmorResourceManager::GetActorMapSize() {
  return static_cast<int>(Actors().size());
}
int VelmorResourceManager::GetMeshMapSize() {
  return static_cast<int>(Meshes().size());
}
int VelmorResourceManager::GetTextureMapSize() {
  // Covers the standard kind only. With 3 standard and 2 bump records and no others alive, this
  // gives 3 while GetResourceUse gives 5.
  return static_cast<int>(Textures(VelmorTexture::TEXTURETYPE_STANDARD).size());
}
int VelmorResourceManager::GetResourceUse() {
  return TextureResourceCount;
}

// ---- Registering ----

std::shared_ptr<Velmor3DMesh> VelmorResourceManager::AddMesh(
    const std::string& /*name*/, const std::shared_ptr<Velmor3DMesh>& mesh,
    const std::string& file) {
  if (!mesh) return nullptr;
  mesh->Filename = file;
  auto record = std::make_shared<VelmorMeshResource>();
  record->Mesh = mesh;
  // The 1 stands for the copy returned below; the base itself is not counted.
  record->RefCount = 1;
  const std::string name = mesh->getName();
  // The base gives up its name so that the copy can take it: a mesh named Crate becomes
  // Crate_BaseDuplicate, and the caller gets back a new mesh named Crate.
  mesh->setName(name + "_BaseDuplicate");
  // The base serves only as a source for copies, so it is disabled, taken out of collision and
  // parked away from the scene.
  mesh->Disable(1);
  mesh->DisableCollision(-1, -1);
  mesh->SetPosition(0, 0, kBaseParkingZ);
  // Replaces a record already stored under this file together with its count, so callers should
  // try FindMesh first.
  Meshes()[file] = record;
  auto copy = std::static_pointer_cast<Velmor3DMesh>(mesh->Duplicate("", 1));
  copy->Filename = mesh->Filename;
  // The base was disabled before it was copied, so the copy is enabled explicitly.
  copy->Enable();
  copy->setName(name);
  return copy;
}

std::shared_ptr<Velmor3DActor> VelmorResourceManager::AddActor(
    const std::string& /*name*/, const std::shared_ptr<Velmor3DActor>& actor,
    const std::string& file) {
  // The caller must go on with the returned copy, because the actor passed in becomes the disabled
  // base.
  if (!actor) return nullptr;
  actor->Filename = file;
  auto record = std::make_shared<VelmorActorResource>();
  record->Actor = actor;
  record->RefCount = 1;
  const std::string name = actor->getName();
  actor->setName(name + "_BaseDuplicate");
  actor->Disable(1);
  actor->DisableCollision(-1, -1);
  Actors()[file] = record;
  auto copy = std::static_pointer_cast<Velmor3DActor>(actor->Duplicate("", 1));
  copy->Filename = actor->Filename;
  copy->Enable();
  copy->setName(name);
  copy->DisableCollision(-1, -1);
  return copy;
}

std::shared_ptr<VelmorTexture> VelmorResourceManager::AddTexture(
    const std::string& /*name*/, const std::shared_ptr<VelmorTexture>& texture,
    const std::string& file) {
  if (!texture) return nullptr;
  texture->FilenameAndPath = file;
  auto record = std::make_shared<VelmorTextureResource>();
  record->Texture = texture;
  record->RefCount = 1;
  const int kind = texture->TextureType;
  // A texture of another kind gets no record. The caller still receives a duplicate, and
  // DestroyTexture ignores it for the same reason.
  if (kind >= 0 && kind <= 5) Textures(kind)[file] = record;
  return texture->Duplicate("");
}

// ---- Handing out ----

std::shared_ptr<Velmor3DMesh> VelmorResourceManager::FindMesh(const std::string& file,
                                                              const std::string& newName) {
  auto record = Lookup(Meshes(), file);
  // Null means the file is not cached; nothing is loaded here, and the count stays unchanged.
  if (!record || !record->Mesh) return nullptr;
  record->RefCount += 1;
  auto copy = std::static_pointer_cast<Velmor3DMesh>(record->Mesh->Duplicate(newName, 1));
  copy->Enable();
  copy->DisableCollision(-1, -1);
  copy->Filename = file;
  return copy;
}

std::shared_ptr<Velmor3DActor> VelmorResourceManager::FindActor(const std::string& file,
                                                                const std::string& newName) {
  TDebugger::DebugLog("ResourceManager->FindActor::" + file + "::" + newName);
  auto record = Lookup(Actors(), file);
  if (!record || !record->Actor) return nullptr;
  record->RefCount += 1;
  auto copy = std::static_pointer_cast<Velmor3DActor>(record->Actor->Duplicate(newName, 1));
  if (!copy) {
    TDebugger::DebugLog("ResourceManager->FindActor:RetActor Is Null!", 1);
    return nullptr;
  }
  TDebugger::DebugLog("RetActor->Enable");
  copy->Enable();
  TDebugger::DebugLog("RetActor->DisableCollision");
  copy->DisableCollision(-1, -1);
  TDebugger::DebugLog("RetActor.Filename = Filename");
  copy->Filename = file;
  return copy;
}

std::shared_ptr<VelmorTexture> VelmorResourceManager::FindTexture(const std::string& file,
                                                                  const std::string&) {
  // The second argument is ignored by all the texture Finds; they differ only in the map they
  // search.
  return FindIn(VelmorTexture::TEXTURETYPE_STANDARD, file);
}
std::shared_ptr<VelmorTexture> VelmorResourceManager::FindBumpTexture(const std::string& file,
                                                                      const std::string&) {
  return FindIn(VelmorTexture::TEXTURETYPE_BUMP, file);
}
std::shared_ptr<VelmorTexture> VelmorResourceManager::FindDUDVTexture(const std::string& file,
                                                                      const std::string&) {
  return FindIn(VelmorTexture::TEXTURETYPE_DUDV, file);
}
std::shared_ptr<VelmorTexture> VelmorResourceManager::FindVolumeTexture(const std::string& file,
                                                                        const std::string&) {
  return FindIn(VelmorTexture::TEXTURETYPE_VOLUME, file);
}
std::shared_ptr<VelmorTexture> VelmorResourceManager::FindCubeTexture(const std::string& file,
                                                                      const std::string&) {
  return FindIn(VelmorTexture::TEXTURETYPE_CUBE, file);
}
std::shared_ptr<VelmorTexture> VelmorResourceManager::FindAlphaTexture(const std::string& file,
                                                                       const std::string&) {
  return FindIn(VelmorTexture::TEXTURETYPE_ALPHA, file);
}

std::shared_ptr<Velmor3DActor> VelmorResourceManager::DuplicateActor(const Velmor3DActor& actor) {
  // Uses the given actor only for its file name. The result is a copy of the cached base, so
  // changes made to that particular actor are not carried over.
  auto record = Lookup(Actors(), actor.Filename);
  if (!record || !record->Actor) return nullptr;
  record->RefCount += 1;
  auto copy = std::static_pointer_cast<Velmor3DActor>(record->Actor->Duplicate("", 1));
  copy->Enable();
  copy->DisableCollision(-1, -1);
  copy->Filename = actor.Filename;
  return copy;
}

std::shared_ptr<VelmorTexture> VelmorResourceManager::DuplicateTexture(
    const VelmorTexture& texture) {
  // Searches the standard map without looking at the texture's own kind; alpha textures have their
  // own function below.
  return FindIn(VelmorTexture::TEXTURETYPE_STANDARD, texture.FilenameAndPath);
}

std::shared_ptr<VelmorTexture> VelmorResourceManager::DuplicateAlphaTexture(
    const VelmorTexture& texture) {
  return FindIn(VelmorTexture::TEXTURETYPE_ALPHA, texture.FilenameAndPath);
}

// ---- Giving back ----

int VelmorResourceManager::DestroyMesh(const Velmor3DMesh& mesh, int modeFlag) {
  MeshMap& map = Meshes();
  auto it = map.find(mesh.Filename);
  if (it == map.end()) return 0;
  // This reference keeps the record alive after the erase, since its base and retired handles are
  // still needed below.
  std::shared_ptr<VelmorMeshResource> record = it->second;
  // The mesh passed in is not destroyed here; only its use is counted off. After one AddMesh and
  // one FindMesh the count is 2: the first call lowers it to 1 and stops, the second reaches 0 and
  // releases everything.
  if (--record->RefCount != 0) return 0;
  // The record leaves the map before the teardown, so a nested call for the same file would find
  // nothing and could not release it twice.
  map.erase(it);
  if (auto& base = record->Mesh) {
    if (base->TVMeshHandle) base->TVMeshHandle->Destroy();
    // Cleared before the base's own Destroy, which therefore no longer finds the engine object
    // just destroyed.
    base->TVMeshHandle.reset();
    base->Destroy(0, modeFlag);
  }
  // Engine objects retired by reloads end here, when no counted duplicate remains that could use
  // them.
  for (auto& h : record->AdditionalHandles) {
    if (h) h->Destroy();
  }
  record->AdditionalHandles.clear();
  return 0;
}

int VelmorResourceManager::DestroyActor(const Velmor3DActor& actor, int modeFlag) {
  ActorMap& map = Actors();
  auto it = map.find(actor.Filename);
  if (it == map.end()) return 0;
  std::shared_ptr<VelmorActorResource> record = it->second;
  if (--record->RefCount != 0) return 0;
  map.erase(it);
  if (auto& base = record->Actor) {
    if (base->TVActorHandle) base->TVActorHandle->Destroy();
    base->TVActorHandle.reset();
    base->Destroy(0, modeFlag);
  }
  for (auto& h : record->AdditionalHandles) {
    if (h) h->Destroy();
  }
  record->AdditionalHandles.clear();
  return 0;
}

int VelmorResourceManager::DestroyTexture(const VelmorTexture& texture) {
  // The kind picks the map and the file name picks the record, so both must be the same as when
  // the texture was registered.
  const int kind = texture.TextureType;
  if (kind < 0 || kind > 5) return 0;
  TextureMap& map = Textures(kind);
  auto it = map.find(texture.FilenameAndPath);
  if (it == map.end()) return 0;
  std::shared_ptr<VelmorTextureResource> record = it->second;
  if (--record->RefCount != 0) return 0;
  map.erase(it);
  // Does nothing when the graphics engine or its factory is already gone; the record is dropped
  // all the same.
  if (record->Texture) DeleteEngineTexture(record->Texture->TVTextureHandle);
  for (auto& h : record->AdditionalHandles) {
    if (h) DeleteEngineTexture(h->Handle);
  }
  record->AdditionalHandles.clear();
  return 0;
}

// ---- Reloading ----

namespace {

std::shared_ptr<VelmorTexture> Reload(int kind, const std::string& file, const std::string& name) {
  auto record = Lookup(VelmorResourceManager::Textures(kind), file);
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  // Only a standard texture can be loaded for the first time this way, and it is then loaded under
  // its file name, not under the name argument. Other kinds give null.
  if (!record) {
    if (kind == VelmorTexture::TEXTURETYPE_STANDARD && engine)
      return engine->LoadTexture(file, file);
    return nullptr;
  }
  CTVTextureFactory* factory = TextureFactory();
  if (!engine || !factory || !record->Texture) return nullptr;
  // The retired handle stays alive until the record goes; the count ends where it was.
  record->RefCount += 1;
  // The old number must be saved before the base is destroyed and given its new one below;
  // otherwise nothing would be left to delete it by.
  record->AdditionalHandles.push_front(
      VelmorTextureToDestroy::Create(record->Texture->TVTextureHandle));
  record->Texture->Destroy(1, 0);

  // The archives come first; a file not found there, or a missing archive, leaves the plain path
  // as the source.
  std::unique_ptr<ZipRamStream> stream =
      engine->Archive ? engine->Archive->OpenStream(file) : nullptr;
  const std::string source =
      stream ? VelmorGraphicsEngine::CreateDataSourceFromStream(*stream) : file;
  const int handle = factory->LoadTexture(source, name, -1, -1, 0, 1);
  auto fresh = std::make_shared<VelmorTexture>();
  fresh->FilenameAndPath = source;
  fresh->TextureType = record->Texture->TextureType;
  fresh->TVTextureHandle = handle;
  fresh->TextureInfo = factory->GetTextureInfo(handle);
  // The base object stays in the record and only its handle and info change, so duplicates made
  // from now on start from the new texture. The returned object is separate but carries the same
  // handle number.
  record->Texture->TVTextureHandle = handle;
  record->Texture->TextureInfo = fresh->TextureInfo;
  return fresh;
}

}  // namespace

std::shared_ptr<VelmorTexture> VelmorResourceManager::ReloadTexture(const std::string& file,
                                                                    const std::string& name) {
  return Reload(VelmorTexture::TEXTURETYPE_STANDARD, file, name);
}
std::shared_ptr<VelmorTexture> VelmorResourceManager::ReloadBumpTexture(const std::string& file,
                                                                        const std::string& name) {
  return Reload(VelmorTexture::TEXTURETYPE_BUMP, file, name);
}
std::shared_ptr<VelmorTexture> VelmorResourceManager::ReloadCubeTexture(const std::string& file,
                                                                        const std::string& name) {
  return Reload(VelmorTexture::TEXTURETYPE_CUBE, file, name);
}
std::shared_ptr<VelmorTexture> VelmorResourceManager::ReloadDUDVTexture(const std::string& file,
                                                                        const std::string& name) {
  return Reload(VelmorTexture::TEXTURETYPE_DUDV, file, name);
}
std::shared_ptr<VelmorTexture> VelmorResourceManager::ReloadVolumeTexture(const std::string& file,
                                                                          const std::string& name) {
  return Reload(VelmorTexture::TEXTURETYPE_VOLUME, file, name);
}
std::shared_ptr<VelmorTexture> VelmorResourceManager::ReloadAlphaTexture(const std::string& file,
                                                                         const std::string& name) {
  return Reload(VelmorTexture::TEXTURETYPE_ALPHA, file, name);
}

namespace {

// The file's bytes from the archives as a data source for the 3D engine, else the path itself.
std::string SourceOf(VelmorGraphicsEngine& engine, const std::string& file) {
  std::unique_ptr<ZipRamStream> stream =
      engine.Archive ? engine.Archive->OpenStream(file) : nullptr;
  return stream ? VelmorGraphicsEngine::CreateDataSourceFromStream(*stream) : file;
}

}  // namespace

// The base takes a freshly loaded engine object; the old one waits in AdditionalHandles until the
// record goes, since duplicates made from it may still be drawn.
std::shared_ptr<Velmor3DMesh> VelmorResourceManager::ReloadMesh(const std::string& file,
                                                                const std::string& /*name*/, int a,
                                                                int b) {
  auto record = Lookup(Meshes(), file);
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  // Works only on a file that is already registered; otherwise nothing is loaded or changed.
  if (!record || !record->Mesh || !engine || !engine->TVScene) return nullptr;
  std::shared_ptr<Velmor3DMesh> base = record->Mesh;
  std::shared_ptr<CTVMesh> fresh = engine->TVScene->CreateMeshBuilder(base->getName());
  const std::string source = SourceOf(*engine, file);
  // Upper-cased for the comparison, so crate.tvm and Crate.TVM take the same branch.
  const std::string ext = velmor::datafiles::UpperExtension(file);
  if (ext == "TVM")
    fresh->LoadTVM(source, a, b);
  else if (ext == "X")
    fresh->LoadXFile(source, a, b);
  // Must come before the assignment below: it retires whatever handle the base holds at that
  // moment, which has to be the old one.
  record->DemoteToAdditionalHandle();
  base->TVMeshHandle = fresh;
  // Groups and brush belong to the geometry just replaced, so both are set up again on the new
  // one.
  base->CalculateGroups();
  base->PaintWithDefaultBrush();
  base->DisableCollision(-1, -1);
  // Null is returned after a successful reload too, so it says nothing about success; the result
  // is found in the record's base.
  return nullptr;
}

std::shared_ptr<Velmor3DActor> VelmorResourceManager::ReloadActor(const std::string& file,
                                                                  const std::string& /*name*/,
                                                                  int a, int b) {
  auto record = Lookup(Actors(), file);
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (!record || !record->Actor || !engine || !engine->TVScene) return nullptr;
  std::shared_ptr<Velmor3DActor> base = record->Actor;
  std::shared_ptr<CTVActor> fresh = engine->TVScene->CreateActor(base->getName());
  // Unlike ReloadMesh, the swap happens before the file is read, so that SetBoneMode acts on the
  // new actor while it is still empty.
  record->DemoteToAdditionalHandle();
  base->TVActorHandle = fresh;
  base->SetBoneMode();
  const std::string source = SourceOf(*engine, file);
  const std::string ext = velmor::datafiles::UpperExtension(file);
  if (ext == "TVA")
    fresh->LoadTVA(source, a, b);
  else if (ext == "X")
    fresh->LoadXFile(source, a, b);
  // Has to follow the load, since the new actor has no animations from the file before it.
  fresh->OptimizeAnimations();
  base->CalculateGroups();
  base->PaintWithDefaultBrush();
  base->DisableCollision(-1, -1);
  return nullptr;
}
