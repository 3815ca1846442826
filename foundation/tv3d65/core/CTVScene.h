#pragma once
// The engine's scene: factory of meshes, actors, particle systems, mini-meshes, nodes, landscapes,
// paths, shaders and render surfaces; scene-wide render settings; bulk destruction; rendering of
// lists; collision and mouse-pick queries. Objects the scene makes belong to the engine: their
// wrappers keep the default release, and only DestroyMesh / DestroyAll... destroy them.
//
// The members are defined in three files, by concern:
// - CTVScene.cpp: create, SetCamera, GetCamera, SetBackgroundColor, SetViewFrustum,
//   SetMipmappingPrecision, SetAutoTransColor, SetDepthBuffer, SetDithering, SetTextureFilter,
//   SetRenderMode, SetShadeMode, SetCursor, FinalizeShadows, SetShadowParameters,
//   SetMaxAnisotropy, SaveTVS, LoadTVS, SetColorWriteEnable, SetMousePickRangeLimit,
//   Internal_GetClass, Internal_DestroyBM. The settings land in the scene's
//   platform::gfx::SceneObject (platform/gfx/SceneState.h), where the renderers read them.
// - CTVSceneGeometry.cpp (meshes, actors, picking): CreateMeshBuilder, DestroyMesh, Collision,
//   AdvancedCollision, CreateActor, DestroyAllMeshes, GetTriangleNumber, GetCulledTriangleNumber,
//   GetTrianglesPerSecondCount, CreateBillboard, MousePick, MousePickTo, MousePickEx,
//   RenderAllMeshes, RenderAll (meshes, actors, then particle systems), RenderMeshList,
//   MergeMeshes, MergeMeshesList, SortMeshList, SortActorList, DestroyAllActors, RenderAllActors,
//   RenderActorList.
// - CTVSceneSurfaces.cpp (shaders, surfaces, particles and the carried classes): CreateShader,
//   CreateRenderSurface, CreateParticleSystem, CreateAlphaRenderSurface, CreateMiniMesh,
//   CreateCubeRenderSurface, CreateNode, CreateRenderSurfaceEx, CreatePath, CreateLandscape,
//   DestroyAllMinimeshes, DestroyAllParticleSystems, DestroyAllLandscapes,
//   CreateMultiRenderSurface, RenderAllParticleSystems.
//
// Int arrays are passed as spans; a member uses at most `count` elements and never more than the
// span holds.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/core/TVForward.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

class CTVScene : public CTVBaseClass {
 public:
  std::string Internal_GetClass() const override { return "CTVScene"; }
  static int Internal_DestroyBM(TVHandle handle);

  // Makes a scene owned by the wrapper.
  static std::shared_ptr<CTVScene> create();

  std::shared_ptr<CTVMesh> CreateMeshBuilder(const std::string& name = "");
  // Places the engine's current camera at (x, y, z) looking at (lookX, lookY, lookZ).
  int SetCamera(float x, float y, float z, float lookX, float lookY, float lookZ);
  std::shared_ptr<CTVCamera> GetCamera();
  int SetBackgroundColor(float r, float g, float b, float a);
  std::shared_ptr<CTVShader> CreateShader(const std::string& name = "");
  std::shared_ptr<CTVRenderSurface> CreateRenderSurface(int width, int height, int useDepth,
                                                        int format);
  int DestroyMesh(const std::shared_ptr<CTVMesh>& mesh);
  // Simple line pick: the engine's yes/no answer.
  int Collision(const cTV_3DVECTOR& start, const cTV_3DVECTOR& end, int objectTypes, int testType);
  // count: in, the largest number of results wanted; out, the number returned.
  std::vector<cTV_COLLISIONRESULT> AdvancedCollision(const cTV_3DVECTOR& start,
                                                     const cTV_3DVECTOR& end, int objectTypes,
                                                     int testType, int& count);
  std::shared_ptr<CTVActor> CreateActor(const std::string& name = "");
  std::shared_ptr<CTVParticleSystem> CreateParticleSystem(const std::string& name = "");
  // Field of view (in the engine's angle unit) and far plane of the current camera.
  int SetViewFrustum(float fov, float farPlane);
  int SetMipmappingPrecision(float precision);
  int SetAutoTransColor(int enable, int color);
  int SetDepthBuffer(int mode);
  int SetDithering(int enable);
  std::shared_ptr<CTVRenderSurface> CreateAlphaRenderSurface(int width, int height, int useDepth);
  int DestroyAllMeshes();
  int SetTextureFilter(int filter);
  int SetRenderMode(int mode);
  int SetShadeMode(int mode);
  int GetTriangleNumber();
  int GetCulledTriangleNumber();
  int GetTrianglesPerSecondCount();
  std::shared_ptr<CTVMiniMesh> CreateMiniMesh(int maxCount, const std::string& name = "");
  std::shared_ptr<CTVMesh> CreateBillboard(int texture, float x, float y, float z, float width,
                                           float height, const std::string& name = "",
                                           int centerHeight = 1);
  std::shared_ptr<CTVCollisionResult> MousePick(int x, int y, int objectTypes, int testType);
  // Destroys the result object the wrapper holds (if any), then makes it hold the new pick.
  int MousePickTo(const std::shared_ptr<CTVCollisionResult>& result, int x, int y, int objectTypes,
                  int testType);
  std::vector<cTV_COLLISIONRESULT> MousePickEx(int x, int y, int objectTypes, int testType,
                                               int& count);
  std::shared_ptr<CTVRenderSurface> CreateCubeRenderSurface(int size, int useDepth, int format);
  int RenderAllMeshes(int sort);
  int RenderAll(int sort);
  int RenderMeshList(int count, std::span<const int> meshes);
  int SetCursor(int texture, int x, int y, int color, float width, float height);
  std::shared_ptr<CTVNode> CreateNode(const std::string& name = "");
  int FinalizeShadows();
  int SetShadowParameters(int color, int mode);
  std::shared_ptr<CTVMesh> MergeMeshes(const std::shared_ptr<CTVMesh>& first,
                                       const std::shared_ptr<CTVMesh>& second, int mode,
                                       const std::string& name = "");
  std::shared_ptr<CTVMesh> MergeMeshesList(int count, std::span<const int> meshes, int mode,
                                           const std::string& name = "");
  int SetMaxAnisotropy(int anisotropy);
  std::shared_ptr<CTVRenderSurface> CreateRenderSurfaceEx(int width, int height, int format,
                                                          int useDepth, int useMainBufferSize,
                                                          float mainBufferScale);
  // Writes the sorted order of the first `count` meshes into `order`.
  int SortMeshList(int count, std::span<const int> meshes, std::span<int> order, int sortMode,
                   int sortOrder);
  std::shared_ptr<CTVPath> CreatePath();
  std::shared_ptr<CTVLandscape> CreateLandscape(const std::string& name = "");
  int SortActorList(int count, std::span<const int> actors, std::span<int> order, int sortMode,
                    int sortOrder);
  // Scene files are not supported by the stand-in: both answer 0.
  int SaveTVS(int a, int b);
  int LoadTVS(int a);
  int DestroyAllActors();
  int DestroyAllMinimeshes();
  int DestroyAllParticleSystems();
  int DestroyAllLandscapes();
  int SetColorWriteEnable(int red, int green, int blue, int alpha);
  std::shared_ptr<CTVRenderSurface> CreateMultiRenderSurface(int count, int width, int height,
                                                             int useDepth, int useMainBufferSize,
                                                             float mainBufferScale, int format1,
                                                             int format2, int format3, int format4);
  int RenderAllActors(int sort);
  int RenderAllParticleSystems(int sort);
  int SetMousePickRangeLimit(float range);
  int RenderActorList(int count, std::span<const int> actors);
};
