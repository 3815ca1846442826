// Resource loaders and object factories of the graphics engine: textures, meshes, actors and
// shaders (resource cache first, then the attached archives, then the disk), render surfaces,
// primitive and hand-built meshes, brushes, materials, cameras, lights and value records.

#include <algorithm>
#include <cctype>
#include <span>

#include "engine/files/DataFiles.h"
#include "engine/files/VelmorArchive.h"
#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/brushes/VelmorBrushEffect.h"
#include "engine/render/brushes/VelmorMaterial.h"
#include "engine/render/brushes/VelmorTextureEffect.h"
#include "engine/render/entities/BulletTrail.h"
#include "engine/render/entities/Velmor3DActor.h"
#include "engine/render/entities/Velmor3DCamera.h"
#include "engine/render/entities/Velmor3DEntityMemory.h"
#include "engine/render/entities/Velmor3DLight.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorResourceManager.h"
#include "engine/render/resources/VelmorTexture.h"
#include "foundation/core/Error.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/tv3d65/core/CTVCamera.h"
#include "foundation/tv3d65/core/CTVCameraFactory.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/geometry/CTVActor.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "foundation/tv3d65/surfaces/CTVLightEngine.h"
#include "foundation/tv3d65/surfaces/CTVParticleSystem.h"
#include "foundation/tv3d65/surfaces/CTVRenderSurface.h"
#include "foundation/tv3d65/surfaces/CTVShader.h"
#include "foundation/tv3d65/surfaces/CTVTextureFactory.h"

namespace {

// Colour FFFAFFAC: the colour key of textures loaded with their alpha channel.
constexpr int kAlphaColorKey = -327764;
// The 3D engine always receives this bump factor, whatever the caller asks for.
constexpr float kBumpFactor = 32.0f;

using TexturePtr = std::shared_ptr<VelmorTexture>;

// The text after the last ".", upper-cased ("" when there is no dot).
CTVScene& Scene(VelmorGraphicsEngine& engine) {
  // The reference stays valid only while the engine holds its scene, so callers use it on the spot
  // and don't store it.
  return *velmor::CheckNotNull(engine.TVScene, "TVScene");
}

// Texture work here reaches the 3D engine through this helper, so the factory must have been set
// up before the first texture is loaded, created or read.
CTVTextureFactory& TextureFactory(VelmorGraphicsEngine& engine) {
  return *velmor::CheckNotNull(engine.TVTextureFactory, "TVTextureFactory");
}

// A null result means "read from disk": it comes back when no archive is attached and also when
// the archive gives no stream for this file. The caller owns the stream, and destroying it closes
// the archive entry.
std::unique_ptr<ZipRamStream> ArchiveStream(VelmorGraphicsEngine& engine, const std::string& file) {
  return engine.Archive ? engine.Archive->OpenStream(file) : nullptr;
}

// A texture on the 3D engine's handle, with its information record.
TexturePtr MakeTexture(VelmorGraphicsEngine& engine, int handle) {
  auto t = std::make_shared<VelmorTexture>();
  t->TVTextureHandle = handle;
  // The record is fetched once, here. GetTextureArray later takes its width and height from it, so
  // it has to describe the texture behind this very handle.
  t->TextureInfo = TextureFactory(engine).GetTextureInfo(handle);
  return t;
}

// What differs between the cached texture loaders, apart from the load call itself: the type code
// used for registration, the cache lookup, and the start of the log line. The file name is
// appended straight to archiveLine, which is why those texts end in a colon.
struct TextureKind {
  int kind;
  TexturePtr (*find)(const std::string&, const std::string&);
  const char* archiveLine;
};

// The pattern of every cached texture loader: cache, then archive, then disk.
template <class Twin>
TexturePtr LoadCachedTexture(VelmorGraphicsEngine& engine, const TextureKind& k,
                             const std::string& file, const std::string& name, Twin twin) {
  // twin is the matching ...FromFile loader with its name already bound; it takes either a disk
  // path or a data source made from an archive stream. On a cache hit neither the archive nor the
  // disk is touched, and twin is not called.
  TexturePtr result = k.find(file, name);
  if (!result) {
    if (std::unique_ptr<ZipRamStream> stream = ArchiveStream(engine, file)) {
      // The stream is kept open until twin has loaded from this source and the texture is
      // registered; only then is it reset. Keep that order, because the source string is made from
      // the open stream.
      const std::string source = VelmorGraphicsEngine::CreateDataSourceFromStream(*stream);
      result = twin(source);
      // The texture is registered under the requested file and not under source, so its identity
      // is the same whether the data came from the archive or from the disk.
      result->Register(k.kind, file, name, file);
      stream.reset();
      engine.AddToLog(k.archiveLine + file);
    } else {
      // With no archive stream the file name itself serves as the source.
      result = twin(file);
      result->Register(k.kind, file, name, file);
    }
  }
  // This also runs on a cache hit, so a texture that others already share takes on the path of the
  // latest request.
  result->FilenameAndPath = file;
  return result;
}

// The steps every loaded or built mesh ends with. A mesh without groups cannot be painted: its
// 3D-engine mesh is destroyed before the error goes on, so nothing is left behind.
void FinishMesh(Velmor3DMesh& mesh) {
  // Groups come first because painting works on them. Collision is switched off last, so that step
  // is reached only when painting succeeded.
  mesh.CalculateGroups();
  try {
    mesh.PaintWithDefaultBrush();
  } catch (...) {
    mesh.Destroy(-1, 0);
    // A bare throw passes on the original exception with its type intact, so the caller sees the
    // painting error itself.
    throw;
  }
  mesh.DisableCollision(-1, -1);
}

// The result has a 3D-engine mesh but no geometry yet. The caller fills TVMeshHandle and then
// normally hands the mesh to FinishMesh; CreateMesh and CreateMeshPivot are the two that don't.
std::shared_ptr<Velmor3DMesh> NewMesh(VelmorGraphicsEngine& engine, const std::string& name) {
  auto mesh = velmor::MakeEntity<Velmor3DMesh>();
  mesh->TVMeshHandle = Scene(engine).CreateMeshBuilder(name);
  return mesh;
}

const char* Ok(bool ok) {
  return ok ? "Succeeded" : "Failed";
}

}  // namespace

// Builds the trail's vertices once, on the first call, and afterwards returns the same array.
// There are 3 strips of 6 cross-sections with 2 edge vertices each, so 3 * 6 * 2 = 36. A change to
// either table must keep that product equal to the array size, or the fill loop writes past the
// end or leaves zeroed vertices.
const std::array<velmor::BulletTrailVertex, 36>& velmor::BulletTrailVertices() {
  // One cross-section of a strip: its place along z, the first texture coordinate v, and the
  // second coordinate v2 for each of the two edge vertices.
  struct Pair {
    float z, v, v2first, v2second;
  };
  // The sections at z = 0.25 and z = 1.25 appear twice because v2 jumps there and a vertex can
  // hold only one value. Over each of the three pieces v2 runs from 1 to 0.875, while v falls once
  // over the whole length: 1, 0.875, 0.125, 0.
  static constexpr Pair kPairs[6] = {{0.0f, 1.0f, 1.0f, 1.0f},    {0.25f, 0.875f, 0.875f, 0.875f},
                                     {0.25f, 0.875f, 1.0f, 1.0f}, {1.25f, 0.125f, 0.875f, 0.875f},
                                     {1.25f, 0.125f, 1.0f, 1.0f}, {1.5f, 0.0f, 0.875f, 0.875f}};
  // The two edge points of a strip in the x-y plane and the normal shared by its vertices. The
  // strip keeps this width along its whole length.
  struct Strip {
    float x1, y1, x2, y2, nx, ny;
  };
  // The first strip lies flat (y = 0), the other two stand upright in the plane x = 0, so the
  // trail has a cross-shaped section. The last two cover the same area with their edges swapped,
  // which gives them opposite winding; both carry the normal (-1, 0, 0).
  static constexpr Strip kStrips[3] = {
      {0.5f, 0, -0.5f, 0, 0, 1}, {0, 0.5f, 0, -0.5f, -1, 0}, {0, -0.5f, 0, 0.5f, -1, 0}};
  static const std::array<BulletTrailVertex, 36> vertices = [] {
    std::array<BulletTrailVertex, 36> out{};
    std::size_t i = 0;
    for (const Strip& s : kStrips) {
      for (const Pair& p : kPairs) {
        // The first edge gets u = 1 and the second u = 0, in both texture sets. Section p of strip
        // s lands at 12 * s + 2 * p and the slot after it: the third section of the second strip
        // (s = 1, p = 2) fills 16 and 17. The very first vertex is (0.5, 0, 0) with v = 1.
        out[i++] = {s.x1, s.y1, p.z, s.nx, s.ny, 0, 1, p.v, 1, p.v2first};
        out[i++] = {s.x2, s.y2, p.z, s.nx, s.ny, 0, 0, p.v, 0, p.v2second};
      }
    }
    return out;
  }();
  // The array is a function-local static, so the reference stays good after the call and callers
  // need no copy.
  return vertices;
}

// ---- Textures ----

TexturePtr VelmorGraphicsEngine::LoadTextureFromFile(const std::string& source,
                                                     const std::string& name) {
  // The ...FromFile loaders neither ask the cache nor register their result, so each call makes a
  // new texture object. Code that wants sharing goes through LoadTexture and its siblings.
  return MakeTexture(*this, TextureFactory(*this).LoadTexture(source, name, -1, -1, 0, 1));
}

TexturePtr VelmorGraphicsEngine::LoadTextureWithAlphaChannelFromFile(const std::string& source,
                                                                     const std::string& name) {
  // Same call as for a plain texture except for the colour key, which is 0 there.
  return MakeTexture(*this,
                     TextureFactory(*this).LoadTexture(source, name, -1, -1, kAlphaColorKey, 1));
}

TexturePtr VelmorGraphicsEngine::LoadBumpTextureFromFile(const std::string& source,
                                                         const std::string& name,
                                                         float /*factor*/) {
  return MakeTexture(*this,
                     TextureFactory(*this).LoadBumpTexture(source, name, -1, -1, 0, kBumpFactor));
}

// Volume, DUDV and cube textures all go through the 3D engine's volume-texture loader.
TexturePtr VelmorGraphicsEngine::LoadVolumeTextureFromFile(const std::string& source,
                                                           const std::string& name) {
  return MakeTexture(*this, TextureFactory(*this).LoadVolumeTexture(source, name, 0, 0));
}

// Only the kind that LoadDUDVTexture registers sets the result apart from a volume texture; the
// load call is identical. The same holds for the cube loader.
TexturePtr VelmorGraphicsEngine::LoadDUDVTextureFromFile(const std::string& source,
                                                         const std::string& name) {
  return MakeTexture(*this, TextureFactory(*this).LoadVolumeTexture(source, name, 0, 0));
}

TexturePtr VelmorGraphicsEngine::LoadCubeTextureFromFile(const std::string& source,
                                                         const std::string& name) {
  return MakeTexture(*this, TextureFactory(*this).LoadVolumeTexture(source, name, 0, 0));
}

TexturePtr VelmorGraphicsEngine::LoadTexture(const std::string& file, const std::string& name) {
  // The table is built on the first call and reused. The lambda below captures by reference, which
  // works because LoadCachedTexture calls it before returning and does not keep it.
  static const TextureKind k{VelmorTexture::TEXTURETYPE_STANDARD,
                             &VelmorResourceManager::FindTexture, "Loaded Texture From Archive:"};
  return LoadCachedTexture(*this, k, file, name,
                           [&](const std::string& s) { return LoadTextureFromFile(s, name); });
}

TexturePtr VelmorGraphicsEngine::LoadTextureWithAlphaChannel(const std::string& file,
                                                             const std::string& name) {
  static const TextureKind k{VelmorTexture::TEXTURETYPE_ALPHA,
                             &VelmorResourceManager::FindAlphaTexture,
                             "Loaded Alpha Texture From Archive:"};
  return LoadCachedTexture(*this, k, file, name, [&](const std::string& s) {
    return LoadTextureWithAlphaChannelFromFile(s, name);
  });
}

// The lookup goes by file and name alone, so a request that differs only in factor can be answered
// with the texture already cached.
TexturePtr VelmorGraphicsEngine::LoadBumpTexture(const std::string& file, const std::string& name,
                                                 float factor) {
  static const TextureKind k{VelmorTexture::TEXTURETYPE_BUMP,
                             &VelmorResourceManager::FindBumpTexture,
                             "Loaded Bump Texture From Archive:"};
  return LoadCachedTexture(*this, k, file, name, [&](const std::string& s) {
    return LoadBumpTextureFromFile(s, name, factor);
  });
}

TexturePtr VelmorGraphicsEngine::LoadVolumeTexture(const std::string& file,
                                                   const std::string& name) {
  // The kind and the lookup must stay a matching pair here. Volume, DUDV and cube textures load in
  // the same way, so this pair is what keeps them apart.
  static const TextureKind k{VelmorTexture::TEXTURETYPE_VOLUME,
                             &VelmorResourceManager::FindVolumeTexture,
                             "Load Volume Texture From Archive:"};
  return LoadCachedTexture(*this, k, file, name, [&](const std::string& s) {
    return LoadVolumeTextureFromFile(s, name);
  });
}

TexturePtr VelmorGraphicsEngine::LoadDUDVTexture(const std::string& file, const std::string& name) {
  static const TextureKind k{VelmorTexture::TEXTURETYPE_DUDV,
                             &VelmorResourceManager::FindDUDVTexture,
                             "Load DUDV Texture From Archive:"};
  return LoadCachedTexture(*this, k, file, name,
                           [&](const std::string& s) { return LoadDUDVTextureFromFile(s, name); });
}

TexturePtr VelmorGraphicsEngine::LoadCubeTexture(const std::string& file, const std::string& name) {
  static const TextureKind k{VelmorTexture::TEXTURETYPE_CUBE,
                             &VelmorResourceManager::FindCubeTexture,
                             "Load Cube Texture From Archive:"};
  return LoadCachedTexture(*this, k, file, name,
                           [&](const std::string& s) { return LoadCubeTextureFromFile(s, name); });
}

TexturePtr VelmorGraphicsEngine::CreateTexture(const std::string& name, int width, int height,
                                               int v) {
  // No cache lookup happens first: calling this twice with one name makes two textures.
  TexturePtr t = MakeTexture(*this, TextureFactory(*this).CreateTexture(width, height, v, name));
  // A created texture has no file, so its name also fills both file arguments of the registration.
  t->Register(VelmorTexture::TEXTURETYPE_STANDARD, name, name, name);
  return t;
}

// The Reload... methods go through the resource manager and hand back a texture. The
// ForceablyReload... methods further down go to VelmorTexture instead, take only the file and
// return its status number unchanged.
TexturePtr VelmorGraphicsEngine::ReloadTexture(const std::string& file, const std::string& name) {
  return VelmorResourceManager::ReloadTexture(file, name);
}
TexturePtr VelmorGraphicsEngine::ReloadAlphaTexture(const std::string& file,
                                                    const std::string& name) {
  return VelmorResourceManager::ReloadAlphaTexture(file, name);
}
TexturePtr VelmorGraphicsEngine::ReloadBumpTexture(const std::string& file,
                                                   const std::string& name) {
  return VelmorResourceManager::ReloadBumpTexture(file, name);
}
TexturePtr VelmorGraphicsEngine::ReloadCubeTexture(const std::string& file,
                                                   const std::string& name) {
  return VelmorResourceManager::ReloadCubeTexture(file, name);
}
TexturePtr VelmorGraphicsEngine::ReloadDUDVTexture(const std::string& file,
                                                   const std::string& name) {
  return VelmorResourceManager::ReloadDUDVTexture(file, name);
}
TexturePtr VelmorGraphicsEngine::ReloadVolumeTexture(const std::string& file,
                                                     const std::string& name) {
  return VelmorResourceManager::ReloadVolumeTexture(file, name);
}

int VelmorGraphicsEngine::ForceablyReloadTexture(const std::string& file) {
  return VelmorTexture::ForceablyReloadTexture(file);
}
int VelmorGraphicsEngine::ForceablyReloadBumpTexture(const std::string& file) {
  return VelmorTexture::ForceablyReloadBumpTexture(file);
}
int VelmorGraphicsEngine::ForceablyReloadVolumeTexture(const std::string& file) {
  return VelmorTexture::ForceablyReloadVolumeTexture(file);
}
int VelmorGraphicsEngine::ForceablyReloadCubeTexture(const std::string& file) {
  return VelmorTexture::ForceablyReloadCubeTexture(file);
}
int VelmorGraphicsEngine::ForceablyReloadDUDVTexture(const std::string& file) {
  return VelmorTexture::ForceablyReloadDUDVTexture(file);
}
int VelmorGraphicsEngine::ForceablyReloadTextureWithAlphaChannel(const std::string& file) {
  return VelmorTexture::ForceablyReloadTextureWithAlphaChannel(file);
}

// Copies the whole texture into a new grid. The grid gets its size from TextureInfo, so the span
// passed on has one cell for each pixel requested.
velmor::Grid2D<std::int32_t> VelmorGraphicsEngine::GetTextureArray(const VelmorTexture& texture) {
  const int width = texture.TextureInfo.Width, height = texture.TextureInfo.Height;
  velmor::Grid2D<std::int32_t> array(width, height);
  TextureFactory(*this).GetPixelArray(texture.TVTextureHandle, 0, 0, width, height,
                                      std::span<int>(array.Data(), array.Count()));
  return array;
}

// Reads a rectangle into a grid the caller supplies. The grid is not resized here, so it needs at
// least width * height cells: a 64 by 32 area takes 2048. The return value is 0 in every case and
// carries no information.
int VelmorGraphicsEngine::GetPixelArray(const VelmorTexture& texture, int x, int y, int width,
                                        int height, velmor::Grid2D<std::int32_t>& array) {
  CTVTextureFactory& f = TextureFactory(*this);
  // The lock must be in place before the read and be released after it, on the same handle.
  f.LockTexture(texture.TVTextureHandle, 1);
  f.GetPixelArray(texture.TVTextureHandle, x, y, width, height,
                  std::span<int>(array.Data(), array.Count()));
  f.UnlockTexture(texture.TVTextureHandle, 0);
  return 0;
}

// ---- Render surfaces ----

std::shared_ptr<CTVRenderSurface> VelmorGraphicsEngine::CreateRenderSurface(int width, int height,
                                                                            int flag) {
  // The third argument is what separates this from Create2DRenderSurface: 1 here, 0 there. The
  // caller's flag goes through unchanged in both.
  return Scene(*this).CreateRenderSurface(width, height, 1, flag);
}
std::shared_ptr<CTVRenderSurface> VelmorGraphicsEngine::Create2DRenderSurface(int width, int height,
                                                                              int flag) {
  return Scene(*this).CreateRenderSurface(width, height, 0, flag);
}
std::shared_ptr<CTVRenderSurface> VelmorGraphicsEngine::CreateAlphaRenderSurface(int width,
                                                                                 int height,
                                                                                 int /*flag*/) {
  // The caller's flag has no effect; the third argument is fixed at 1. Create2DAlphaRenderSurface
  // passes its flag in that same position.
  return Scene(*this).CreateAlphaRenderSurface(width, height, 1);
}
std::shared_ptr<CTVRenderSurface> VelmorGraphicsEngine::Create2DAlphaRenderSurface(int width,
                                                                                   int height,
                                                                                   int flag) {
  return Scene(*this).CreateAlphaRenderSurface(width, height, flag);
}

// ---- Meshes and actors ----

std::shared_ptr<Velmor3DMesh> VelmorGraphicsEngine::LoadMeshFromFile(const std::string& source,
                                                                     const std::string& file,
                                                                     const std::string& name, int a,
                                                                     int b) {
  // source is what the 3D engine reads, while file is used only for its extension. They are
  // separate because a source made from an archive stream need not end in the file's extension.
  std::shared_ptr<Velmor3DMesh> mesh = NewMesh(*this, name);
  // The extension comes back in upper case, so "crate.x" and "crate.X" take the same branch. With
  // an extension other than TVM or X nothing is loaded, and the mesh goes on to FinishMesh empty.
  const std::string ext = velmor::datafiles::UpperExtension(file);
  if (ext == "TVM") {
    mesh->TVMeshHandle->LoadTVM(source, a, b);
  } else if (ext == "X") {
    mesh->TVMeshHandle->LoadXFile(source, a, b);
  }
  FinishMesh(*mesh);
  return mesh;
}

std::shared_ptr<Velmor3DMesh> VelmorGraphicsEngine::LoadMesh(const std::string& file,
                                                             const std::string& name, int a,
                                                             int b) {
  // On a hit the cached mesh is returned as it is, and a and b have no influence.
  if (auto cached = VelmorResourceManager::FindMesh(file, name)) return cached;
  std::shared_ptr<Velmor3DMesh> mesh;
  std::string source = file;
  if (std::unique_ptr<ZipRamStream> stream = ArchiveStream(*this, file)) {
    // source is replaced as well, because AddMesh below is given the data source for an archive
    // mesh and the plain path for a disk mesh. The stream closes at the end of this block, after
    // the load.
    source = CreateDataSourceFromStream(*stream);
    mesh = LoadMeshFromFile(source, file, name, a, b);
  } else {
    mesh = LoadMeshFromFile(file, file, name, a, b);
  }
  // Callers get the object the resource manager returns, not the local one, so they hold what the
  // manager chose to keep.
  return VelmorResourceManager::AddMesh(source, mesh, file);
}

std::shared_ptr<Velmor3DActor> VelmorGraphicsEngine::LoadActorFromFile(const std::string& source,
                                                                       const std::string& file,
                                                                       const std::string& name,
                                                                       int a, int b,
                                                                       int sourceKind) {
  // Callers that already know the format pass it as sourceKind. ActorSourceByExtension leaves the
  // choice to the extension of file, never to that of source.
  auto actor = velmor::MakeEntity<Velmor3DActor>();
  actor->TVActorHandle = Scene(*this).CreateActor(name);
  actor->SetBoneMode();
  int kind = sourceKind;
  if (kind == ActorSourceByExtension) {
    const std::string ext = velmor::datafiles::UpperExtension(file);
    // An extension other than TVA or X becomes -1; no loader runs for it, and the actor goes
    // through the remaining steps without loaded geometry.
    kind = ext == "TVA" ? ActorSourceTVA : ext == "X" ? ActorSourceX : -1;
  }
  if (kind == ActorSourceTVA) {
    actor->TVActorHandle->LoadTVA(source, a, b);
  } else if (kind == ActorSourceX) {
    actor->TVActorHandle->LoadXFile(source, a, b);
  }
  // The same order as in FinishMesh: groups, default brush, collision off.
  actor->CalculateGroups();
  actor->PaintWithDefaultBrush();
  actor->DisableCollision(-1, -1);
  return actor;
}

std::shared_ptr<Velmor3DActor> VelmorGraphicsEngine::LoadActor(const std::string& file,
                                                               const std::string& name, int a,
                                                               int b) {
  // The cache is asked before anything is logged or opened, so a hit leaves no trace in the log.
  if (auto cached = VelmorResourceManager::FindActor(file, name)) return cached;
  if (std::unique_ptr<ZipRamStream> stream = ArchiveStream(*this, file)) {
    // In the archive branch the extension is checked before a data source is made. "guard.tva"
    // gives "TVA"; an extension other than TVA or X is logged and ends the call with null, and
    // nothing is added to the resource manager.
    const std::string ext = velmor::datafiles::UpperExtension(file);
    std::shared_ptr<Velmor3DActor> actor;
    std::string source;
    if (ext == "TVA") {
      source = CreateDataSourceFromStream(*stream);
      actor = LoadActorFromFile(source, file, name, a, b, ActorSourceTVA);
    } else if (ext == "X") {
      TDebugger::DebugLog("X");
      source = CreateDataSourceFromStream(*stream);
      TDebugger::DebugLog("Data Source:" + source);
      actor = LoadActorFromFile(source, file, name, a, b, ActorSourceX);
      TDebugger::DebugLog("Actor Loaded");
      TDebugger::DebugLog(actor ? "Successfully" : "Unsuccessfully");
    } else {
      const std::string text = "Invalid File Extension - File::" + file + " - Ext:" + ext;
      TDebugger::DebugLog(text);
      TDebugger::DebugLog(text, 1);
      // The early return needs no explicit close, since the stream's unique_ptr releases it.
      return nullptr;
    }
    TDebugger::DebugLog("Closing Stream");
    // Closed only after the actor has been loaded from the source, and before the manager gets it.
    stream.reset();
    TDebugger::DebugLog("Adding Actor To Resource Manager");
    // The manager receives both the source that was really loaded and the requested file. For a
    // disk actor, further down, the two are the same string.
    std::shared_ptr<Velmor3DActor> result = VelmorResourceManager::AddActor(source, actor, file);
    TDebugger::DebugLog(Ok(result != nullptr));
    return result;
  }
  // The file appears twice because LoadActorFromFile is given it both as source and as file.
  TDebugger::DebugLog("Trying to load from File::" + file + "::" + file + "::" + name +
                      "::" + std::to_string(a) + "::" + std::to_string(b));
  std::shared_ptr<Velmor3DActor> actor =
      LoadActorFromFile(file, file, name, a, b, ActorSourceByExtension);
  TDebugger::DebugLog(Ok(actor != nullptr));
  TDebugger::DebugLog("Adding To Resource Manager");
  std::shared_ptr<Velmor3DActor> result = VelmorResourceManager::AddActor(file, actor, file);
  TDebugger::DebugLog(Ok(result != nullptr));
  return result;
}

// The primitive builders make a new mesh on every call and don't put it in the resource manager,
// so sharing one is up to the caller. flag has no effect.
std::shared_ptr<Velmor3DMesh> VelmorGraphicsEngine::CreateBox(float width, float height,
                                                              float depth, int /*flag*/) {
  auto mesh = NewMesh(*this, "Box");
  mesh->TVMeshHandle->CreateBox(width, height, depth);
  FinishMesh(*mesh);
  return mesh;
}

std::shared_ptr<Velmor3DMesh> VelmorGraphicsEngine::CreateSphere(float radius, int slices,
                                                                 int stacks,
                                                                 const std::string& name) {
  // The caller names the sphere, while the box, cone and cylinder have fixed names; several of
  // those in a scene therefore bear the same name.
  auto mesh = NewMesh(*this, name);
  mesh->TVMeshHandle->CreateSphere(radius, slices, stacks);
  FinishMesh(*mesh);
  return mesh;
}

std::shared_ptr<Velmor3DMesh> VelmorGraphicsEngine::CreateCone(float radius, float height,
                                                               int slices, int /*flag*/) {
  auto mesh = NewMesh(*this, "Cone");
  mesh->TVMeshHandle->CreateCone(radius, height, slices);
  FinishMesh(*mesh);
  return mesh;
}

// The cylinder bears the cone's name.
std::shared_ptr<Velmor3DMesh> VelmorGraphicsEngine::CreateCylinder(float radius, float height,
                                                                   int slices, int /*flag*/) {
  auto mesh = NewMesh(*this, "Cone");
  mesh->TVMeshHandle->CreateCylinder(radius, height, slices);
  FinishMesh(*mesh);
  return mesh;
}

std::shared_ptr<Velmor3DMesh> VelmorGraphicsEngine::CreateMesh(const std::string& name) {
  // The mesh is handed out without FinishMesh because it has no geometry, and so no groups to
  // paint. Whoever adds the geometry must calculate groups, paint and set collision afterwards.
  return NewMesh(*this, name);
}

// Makes an invisible helper mesh. For the name "Door" the 3D-engine mesh is called
// "DoorMeshPivot".
std::shared_ptr<Velmor3DMesh> VelmorGraphicsEngine::CreateMeshPivot(const std::string& name) {
  auto mesh = NewMesh(*this, name + "MeshPivot");
  // The tiny box gives the mesh a group, without which the default brush could not be applied
  // below.
  mesh->TVMeshHandle->CreateBox(0.1f, 0.1f, 0.1f);
  // The mesh is turned off twice, here on the 3D-engine mesh and below on the entity, since the
  // two keep separate switches.
  mesh->TVMeshHandle->Enable(0);
  mesh->DisableCollision(-1, -1);
  mesh->Disable(1);
  mesh->CalculateGroups();
  mesh->PaintWithDefaultBrush();
  return mesh;
}

std::shared_ptr<Velmor3DMesh> VelmorGraphicsEngine::CreateBulletTrailMesh() {
  auto mesh = NewMesh(*this, "BulletTrail");
  // The reference is good as long as mesh keeps its handle, which it does to the end of this
  // method.
  CTVMesh& m = *mesh->TVMeshHandle;
  // The primitive type is set before the first vertex; it decides how the list that follows is
  // joined into triangles, so the order of BulletTrailVertices matters.
  m.SetPrimitiveType(5);
  const int white = FromRGBA(1, 1, 1, 1);
  for (const velmor::BulletTrailVertex& p : velmor::BulletTrailVertices()) {
    m.AddVertex(p.x, p.y, p.z, p.nx, p.ny, p.nz, p.u, p.v, p.u2, p.v2, white);
  }
  // Welding, compacting and centring work on the complete vertex list, and FinishMesh comes after
  // them so that the groups are calculated from the final geometry.
  m.WeldVertices(0.1f, 1.0f);
  m.CompactMesh(1, 0);
  // The origin is the middle of the trail's z = 0 end and not of its length: the geometry reaches
  // from z = 0 to z = 1.5.
  m.SetMeshCenter(0, 0, 0);
  FinishMesh(*mesh);
  return mesh;
}

// ---- Brushes, materials, cameras, lights and records ----

std::shared_ptr<VelmorBrush> VelmorGraphicsEngine::CreateBrush() {
  return std::make_shared<VelmorBrush>();
}

std::shared_ptr<VelmorBrush> VelmorGraphicsEngine::CreateBrushFromNode(const xmlNode* node) {
  return VelmorBrush::CreateFromNode(node);
}

std::shared_ptr<VelmorBrush> VelmorGraphicsEngine::ImportBrushFromFile(const std::string& file) {
  return VelmorBrush::LoadFromFile(file);
}

std::shared_ptr<VelmorBrushEffect> VelmorGraphicsEngine::CreateBrushEffect(int type) {
  return VelmorBrushEffect::CreateBrushEffect(type);
}

std::shared_ptr<VelmorTextureEffect> VelmorGraphicsEngine::CreateTextureEffect() {
  return std::make_shared<VelmorTextureEffect>();
}

std::shared_ptr<VelmorTextureAspectEffect> VelmorGraphicsEngine::CreateTextureAspectEffect(
    int kind, float a, float b, float c, float d, float e) {
  return VelmorTextureAspectEffect::CreateOfKind(kind, a, b, c, d, e);
}

// The name is not stored; the result is a plain new material.
std::shared_ptr<VelmorMaterial> VelmorGraphicsEngine::CreateMaterial(const std::string& /*name*/) {
  return std::make_shared<VelmorMaterial>();
}

// Each call makes a new material and puts it in the place of the previous default. Materials
// cloned or handed out earlier are not touched.
std::shared_ptr<VelmorMaterial> VelmorGraphicsEngine::CreateDefaultMaterial() {
  auto m = std::make_shared<VelmorMaterial>();
  m->SetAmbient(0.1f, 0.1f, 0.1f, 1.0f);
  m->SetDiffuse(0.8f, 0.8f, 0.8f, 1.0f);
  m->SetSpecular(0.2f, 0.2f, 0.2f, 1.0f);
  m->SetEmissive(0, 0, 0, 1.0f);
  m->SetPower(20.0f);
  // The caller and the engine share this one object, so a change made through the returned pointer
  // also shows in later calls of CloneDefaultMaterial.
  DefaultMaterial = m;
  return m;
}

std::shared_ptr<VelmorMaterial> VelmorGraphicsEngine::CloneDefaultMaterial() {
  // Before CreateDefaultMaterial has run there is nothing to clone, and the caller gets a newly
  // constructed material without the default colours.
  return DefaultMaterial ? DefaultMaterial->Clone() : std::make_shared<VelmorMaterial>();
}

std::shared_ptr<Velmor3DCamera> VelmorGraphicsEngine::CreateCamera(const std::string& name) {
  auto camera = std::make_shared<Velmor3DCamera>();
  camera->TVCameraHandle =
      velmor::CheckNotNull(TVCameraFactory, "TVCameraFactory")->CreateCamera(name);
  // The ratio is taken at this moment; a later change of gAspectRatio has to be passed to existing
  // cameras separately.
  camera->SetAspectRatio(gAspectRatio);
  return camera;
}

std::shared_ptr<Velmor3DLight> VelmorGraphicsEngine::CreatePointLight(float x, float y, float z,
                                                                      float r, float g, float b,
                                                                      float range,
                                                                      const std::string& name,
                                                                      float specular) {
  auto light = std::make_shared<Velmor3DLight>();
  light->TVLightHandle =
      velmor::CheckNotNull(TVLightEngine, "TVLightEngine")
          ->CreatePointLight(cTV_3DVECTOR{x, y, z}, r, g, b, range, name, specular);
  return light;
}

std::shared_ptr<Velmor3DLight> VelmorGraphicsEngine::CreateDirectionalLight(float dx, float dy,
                                                                            float dz, float r,
                                                                            float g, float b,
                                                                            const std::string& name,
                                                                            float specular) {
  // The light engine is fetched once because three calls use it: creating the light and then
  // setting direction and colour on its handle.
  CTVLightEngine& lights = *velmor::CheckNotNull(TVLightEngine, "TVLightEngine");
  auto light = std::make_shared<Velmor3DLight>();
  light->TVLightHandle =
      lights.CreateDirectionalLight(cTV_3DVECTOR{dx, dy, dz}, r, g, b, name, specular);
  // Direction and colour are set once more through the handle, so these calls have the last word
  // over what creation did with the same values.
  lights.SetLightDirection(light->TVLightHandle, dx, dy, dz);
  lights.SetLightColor(light->TVLightHandle, r, g, b);
  return light;
}

std::shared_ptr<Velmor3DLight> VelmorGraphicsEngine::CreateSpotLight(
    float px, float py, float pz, float dx, float dy, float dz, float r, float g, float b, float f1,
    float f2, float f3, const std::string& name, float specular) {
  auto light = std::make_shared<Velmor3DLight>();
  // The first three floats are the position and the next three the direction. All are plain
  // floats, so a mix-up compiles without complaint. f1, f2 and f3 are passed on in the order
  // given.
  light->TVLightHandle = velmor::CheckNotNull(TVLightEngine, "TVLightEngine")
                             ->CreateSpotLight(cTV_3DVECTOR{px, py, pz}, cTV_3DVECTOR{dx, dy, dz},
                                               r, g, b, f1, f2, f3, name, specular);
  return light;
}

cTV_3DVECTOR VelmorGraphicsEngine::CreateVector3D(float x, float y, float z) {
  return MakeVector3(x, y, z);
}

cTV_3DQUATERNION VelmorGraphicsEngine::CreateQuaternion(float x, float y, float z, float w) {
  return MakeQuaternion(x, y, z, w);
}

cTV_COLOR VelmorGraphicsEngine::CreateColor(float r, float g, float b, float a) {
  return cTV_COLOR::create(r, g, b, a);
}

int VelmorGraphicsEngine::CreateIntColor(float r, float g, float b, float a) {
  // Components are floats with 1 as full strength, as the white in CreateBulletTrailMesh shows,
  // and not values up to 255.
  return FromRGBA(r, g, b, a);
}

std::shared_ptr<CTVParticleSystem> VelmorGraphicsEngine::CreateParticleSystem(
    const std::string& name) {
  return Scene(*this).CreateParticleSystem(name);
}

std::vector<std::shared_ptr<cTV_PARTICLEEMITTER_KEYFRAME>>
VelmorGraphicsEngine::CreateParticleEmitterKeyFrameArray(int n) {
  // The slots start out as null pointers, so the caller must put a keyframe in each before using
  // it: 3 gives three nulls. A negative n gives an empty list; without the max, the cast would
  // turn -1 into an enormous size and the vector would throw.
  return std::vector<std::shared_ptr<cTV_PARTICLEEMITTER_KEYFRAME>>(
      static_cast<std::size_t>(std::max(n, 0)));
}

std::vector<std::shared_ptr<cTV_PARTICLE_KEYFRAME>>
VelmorGraphicsEngine::CreateParticleKeyFrameArray(int n) {
  // Same rules as for the emitter keyframes: n null slots, none for a negative n.
  return std::vector<std::shared_ptr<cTV_PARTICLE_KEYFRAME>>(
      static_cast<std::size_t>(std::max(n, 0)));
}

// Shaders are not cached, so each call creates and compiles a new one. The archive is still
// preferred over the disk, as with the other loaders.
std::shared_ptr<CTVShader> VelmorGraphicsEngine::LoadShader(const std::string& file,
                                                            const std::string& name) {
  std::shared_ptr<CTVShader> shader = Scene(*this).CreateShader(name);
  if (std::unique_ptr<ZipRamStream> stream = ArchiveStream(*this, file)) {
    // One character per byte, as the archive holds it.
    const std::string text = stream->ReadAll();
    // A result other than 1 is only logged. When the archive holds the file but its text doesn't
    // compile, the disk copy is not tried.
    if (shader->CreateFromEffectString(text) != 1) {
      TDebugger::DebugLog("Error compiling shader:(Archive)" + file, 1);
    }
  } else if (shader->CreateFromEffectFile(file) != 1) {
    TDebugger::DebugLog("Error compiling shader:(File)" + file, 1);
  }
  // The shader is returned even after a failed compile, so a non-null pointer doesn't prove that
  // it can be used; the log is where the failure shows.
  return shader;
}
