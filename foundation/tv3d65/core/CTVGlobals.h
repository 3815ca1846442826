#pragma once
// Look-ups of engine objects by name or identity, colour decoding and memory data sources.
//
// Defined in CTVGlobals.cpp, except the look-ups that hand out wrappers of the mesh, actor,
// shader, particle, render-surface and carried classes, which sit in CTVGlobalsLookups.cpp next
// to those classes' headers. Every look-up of an unknown name or identity gives a wrapper with
// handle 0 (or the index 0).

#include <cstddef>
#include <memory>
#include <string>

#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/core/TVForward.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

class CTVGlobals : public CTVBaseClass {
 public:
  std::string Internal_GetClass() const override { return "CTVGlobals"; }
  static int Internal_DestroyBM(TVHandle handle);

  static std::shared_ptr<CTVGlobals> Create();
  // The colour-key form of a packed colour: the colour without its alpha bits.
  int Colorkey(int color);
  // Index of the material, texture or light of that name (0: none).
  int GetMat(const std::string& name);
  int GetTex(const std::string& name);
  int GetLight(const std::string& name);
  std::shared_ptr<CTVShader> GetShader(const std::string& name);
  // A hidden native window for off-screen work; its handle.
  int CreateWindowHandle();
  int DestroyWindowHandle(int windowHandle);
  std::shared_ptr<CTVMesh> GetMesh(const std::string& name);
  std::shared_ptr<CTVActor> GetActor(const std::string& name);
  std::shared_ptr<CTVLandscape> GetLandscape(const std::string& name);
  std::shared_ptr<CTVMiniMesh> GetMiniMesh(const std::string& name);
  std::shared_ptr<CTVViewport> GetViewport(const std::string& name);
  std::shared_ptr<CTVCamera> GetCamera(const std::string& name);
  std::shared_ptr<CTVParticleSystem> GetParticleSystem(const std::string& name);
  std::shared_ptr<CTVNode> GetNode(const std::string& name);
  std::shared_ptr<CTVRenderSurface> GetRenderSurface(const std::string& name);
  std::shared_ptr<CTVMesh> GetMeshFromID(int id);
  std::shared_ptr<CTVActor> GetActorFromID(int id);
  std::shared_ptr<CTVLandscape> GetLandscapeFromID(int id);
  std::shared_ptr<CTVMiniMesh> GetMiniMeshFromID(int id);
  std::shared_ptr<CTVViewport> GetViewportFromID(int id);
  std::shared_ptr<CTVCamera> GetCameraFromID(int id);
  std::shared_ptr<CTVNode> GetNodeFromID(int id);
  std::shared_ptr<CTVShader> GetShaderFromID(int id);
  std::shared_ptr<CTVRenderSurface> GetRenderSurfaceFromID(int id);
  // By the entity identity that meshes and actors share.
  std::shared_ptr<CTVActor> GetActorFromEntityID(int entityId);
  std::shared_ptr<CTVMesh> GetMeshFromEntityID(int entityId);
  std::shared_ptr<CTVParticleSystem> GetParticleSystemFromName(int id);
  cTV_COLOR DecodeRGBA(int color);
  // Copies the block into a memory data source and answers its name, which every loader accepts
  // in place of a file name. A null address with a non-zero size gives the empty text.
  std::string GetDataSourceFromMemory(const void* address, int size);
  // The same for `size` bytes of a file from `offset`; the empty text when the file cannot be
  // read there.
  std::string GetDataSourceFromFilePart(const std::string& file, int offset, int size);
  int SetUserClipPlane(int index, int enable, float a, float b, float c, float d);
};
