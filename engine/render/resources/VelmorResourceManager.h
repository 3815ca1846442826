#pragma once
// The shared cache of meshes, actors and textures. One loaded "base" object per file stays in the
// cache (disabled, renamed with "_BaseDuplicate", collision off); callers receive duplicates, which
// the cache counts. When the last duplicate is given back the engine objects are destroyed and
// the record is dropped. Keys are the file names exactly as the loaders passed them.
//
// Textures differ: a loader hands out the base texture itself as the first copy, and later copies
// share its 3D-engine handle; each kind of texture has a map of its own.

#include <array>
#include <list>
#include <map>
#include <memory>
#include <string>

class CTVActor;
class CTVMesh;
class Velmor3DActor;
class Velmor3DMesh;
class VelmorTexture;

class VelmorMeshResource {
 public:
  std::shared_ptr<Velmor3DMesh> Mesh;
  int RefCount = 0;
  // Retired 3D-engine meshes, destroyed with the record.
  std::list<std::shared_ptr<CTVMesh>> AdditionalHandles;
  int DemoteToAdditionalHandle();
};

class VelmorActorResource {
 public:
  std::shared_ptr<Velmor3DActor> Actor;
  int RefCount = 0;
  std::list<std::shared_ptr<CTVActor>> AdditionalHandles;
  int DemoteToAdditionalHandle();
};

// A 3D-engine texture waiting to be deleted together with its resource.
class VelmorTextureToDestroy {
 public:
  int Handle = 0;
  static std::shared_ptr<VelmorTextureToDestroy> Create(int handle);
};

class VelmorTextureResource {
 public:
  VelmorTextureResource();
  ~VelmorTextureResource();
  VelmorTextureResource(const VelmorTextureResource&) = delete;
  VelmorTextureResource& operator=(const VelmorTextureResource&) = delete;

  std::shared_ptr<VelmorTexture> Texture;
  int RefCount = 0;
  std::list<std::shared_ptr<VelmorTextureToDestroy>> AdditionalHandles;
  int DemoteToAdditionalHandle();
};

class VelmorResourceManager {
 public:
  using MeshMap = std::map<std::string, std::shared_ptr<VelmorMeshResource>>;
  using ActorMap = std::map<std::string, std::shared_ptr<VelmorActorResource>>;
  using TextureMap = std::map<std::string, std::shared_ptr<VelmorTextureResource>>;

  // Registering: the object becomes the cached base under `file`; the result is a duplicate
  // (textures: the base texture is the caller's copy, see above). The name is not used.
  static std::shared_ptr<Velmor3DMesh> AddMesh(const std::string& name,
                                               const std::shared_ptr<Velmor3DMesh>& mesh,
                                               const std::string& file);
  static std::shared_ptr<Velmor3DActor> AddActor(const std::string& name,
                                                 const std::shared_ptr<Velmor3DActor>& actor,
                                                 const std::string& file);
  static std::shared_ptr<VelmorTexture> AddTexture(const std::string& name,
                                                   const std::shared_ptr<VelmorTexture>& texture,
                                                   const std::string& file);

  // Handing out: a counted duplicate, or null when the file is not cached.
  static std::shared_ptr<Velmor3DMesh> FindMesh(const std::string& file,
                                                const std::string& newName);
  static std::shared_ptr<Velmor3DActor> FindActor(const std::string& file,
                                                  const std::string& newName);
  static std::shared_ptr<VelmorTexture> FindTexture(const std::string& file,
                                                    const std::string& name);
  static std::shared_ptr<VelmorTexture> FindBumpTexture(const std::string& file,
                                                        const std::string& name);
  static std::shared_ptr<VelmorTexture> FindDUDVTexture(const std::string& file,
                                                        const std::string& name);
  static std::shared_ptr<VelmorTexture> FindVolumeTexture(const std::string& file,
                                                          const std::string& name);
  static std::shared_ptr<VelmorTexture> FindCubeTexture(const std::string& file,
                                                        const std::string& name);
  static std::shared_ptr<VelmorTexture> FindAlphaTexture(const std::string& file,
                                                         const std::string& name);
  // Nothing in the game calls these; they complete the class's operations.
  static std::shared_ptr<Velmor3DActor> DuplicateActor(const Velmor3DActor& actor);
  static std::shared_ptr<VelmorTexture> DuplicateTexture(const VelmorTexture& texture);

  static std::shared_ptr<VelmorTexture> DuplicateAlphaTexture(const VelmorTexture& texture);

  // Giving back: counts down; the last one destroys the base's engine object and every retired
  // handle and drops the record. Objects whose file has no record are ignored.
  static int DestroyMesh(const Velmor3DMesh& mesh, int modeFlag);
  static int DestroyActor(const Velmor3DActor& actor, int modeFlag);
  static int DestroyTexture(const VelmorTexture& texture);

  // Reload the image of a cached texture from its file (archives first); the old handle stays
  // alive until the record goes. ReloadTexture loads an uncached file afresh; the other kinds
  // answer null for an uncached file.
  static std::shared_ptr<VelmorTexture> ReloadTexture(const std::string& file,
                                                      const std::string& name);
  static std::shared_ptr<VelmorTexture> ReloadBumpTexture(const std::string& file,
                                                          const std::string& name);
  static std::shared_ptr<VelmorTexture> ReloadCubeTexture(const std::string& file,
                                                          const std::string& name);
  static std::shared_ptr<VelmorTexture> ReloadDUDVTexture(const std::string& file,
                                                          const std::string& name);
  static std::shared_ptr<VelmorTexture> ReloadVolumeTexture(const std::string& file,
                                                            const std::string& name);
  static std::shared_ptr<VelmorTexture> ReloadAlphaTexture(const std::string& file,
                                                           const std::string& name);
  // Give the cached base a freshly loaded engine object (archives first); the old one is kept
  // until the record goes. Nothing in the game reloads a base in place; they answer null.
  static std::shared_ptr<Velmor3DMesh> ReloadMesh(const std::string& file, const std::string& name,
                                                  int a, int b);
  static std::shared_ptr<Velmor3DActor> ReloadActor(const std::string& file,
                                                    const std::string& name, int a, int b);

  static int GetActorMapSize();
  static int GetMeshMapSize();
  // Counts the standard-texture map only.
  static int GetTextureMapSize();
  // Live texture records.
  static int GetResourceUse();
  // Nothing in the game calls it; it completes the class's operations.
  static int DebugActors() { return 0; }

  // The records, for inspection.
  static MeshMap& Meshes();
  static ActorMap& Actors();
  // The map of a texture kind (0 to 5).
  static TextureMap& Textures(int kind);

  static int TextureResourceCount;
};
