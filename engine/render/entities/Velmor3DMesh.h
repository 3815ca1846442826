#pragma once
// The engine-side wrapper of one 3D-engine mesh: transform, draw and texture operations on the
// mesh, and brushes painted onto its face groups layer by layer (blending, alpha test, material,
// per-stage texture transforms and an optional shader effect).
//
// A mesh owns its 3D-engine mesh unless the resource manager shares it (mode 1 of Destroy);
// releasing the object frees nothing in the 3D engine, only Destroy does.

#include <memory>
#include <string>

#include "engine/objects/VelmorReferenceCounter.h"
#include "engine/render/entities/Velmor3DObjectHandle.h"
#include "engine/render/entities/Velmor3DRenderableEntity.h"
#include "engine/render/entities/Velmor3DTransform.h"

class CTVMesh;

// The transform and rotation members come from Velmor3DTransform.
class Velmor3DMesh final : public Velmor3DTransform<Velmor3DMesh, Velmor3DRenderableEntity, CTVMesh,
                                                    kMeshTransformRules> {
 public:
  Velmor3DMesh() = default;
  ~Velmor3DMesh() override;

  std::string Filename;
  // Pointing it elsewhere is counted (see Velmor3DObjectHandle.h).
  Velmor3DObjectHandle<CTVMesh> TVMeshHandle;

  std::string getName() override;
  int setName(const std::string& name);
  int getIndex() override;
  using Velmor3DTransform::GetWorldPosition;
  int GetGlobalPosition(float& x, float& y, float& z) override;
  cTV_3DMATRIX GetRotationMatrix();
  cTV_3DMATRIX GetMatrix() override;
  int SetMatrix(const cTV_3DMATRIX& m) override;
  int SetParent(Velmor3DEntity* parent) override;
  int SetParentEx(Velmor3DEntity* parent, float px, float py, float pz, float rx, float ry,
                  float rz);
  int Destroy(int mode, int keepBrushes) override;

  int GetVertexCount() override;
  int GetVertexCountEx(int group);
  int CalculateGroups() override;
  int GetVertex(int index, float& x, float& y, float& z, float& nx, float& ny, float& nz,
                float& tu1, float& tv1, float& tu2, float& tv2, int& colour);
  int SetVertex(int index, float x, float y, float z, float nx, float ny, float nz, float tu1,
                float tv1, float tu2, float tv2, int colour);
  int AddVertex(float x, float y, float z, float nx, float ny, float nz, float tu1, float tv1,
                float tu2, float tv2);
  int AddGroup(const std::shared_ptr<VelmorTexture>& texture);
  int SetPrimitiveType(int t);
  int FinalizeMesh();
  int ComputeBoundings();
  int CompactMesh();
  int UpdateMesh();
  int UpdateNormals() override;
  int SaveTVM(const std::string& file);
  int Render(int force) override;
  int RenderNoUpdate(int force) override;
  int SetLightingMode(int mode, int a, int b) override;
  // Nothing in the game calls it; it completes the class's operations.
  int SetManagedLighting(int a, int b);
  int GetLightingMode();
  int SetTextureClamping(int on) override;
  int SetTexture(const std::shared_ptr<VelmorTexture>& texture, int group) override;
  int SetMaterial(int material, int group) override;
  // Nothing in the game calls it; it completes the class's operations.
  int SetBlendMode(int mode, int group) override;
  int SetAlphaTest(int on, int ref, int depthWrite, int group) override;
  int ShowBoundingBox(int flag) override;
  int HideBoundingBox() override;
  int GetBoundingBox(cTV_3DVECTOR& min, cTV_3DVECTOR& max, int local) override;
  int GetBoundingSphere(cTV_3DVECTOR& centre, float& radius, int local) override;
  std::shared_ptr<Velmor3DEntity> Duplicate(const std::string& name, int flag) override;
  int GetTexture(int group) override;
  int GetTextureEx(int layer, int group) override;
  int SetTextureEx(int layer, const std::shared_ptr<VelmorTexture>& texture, int group) override;
  // Nothing in the game calls these; they complete the class's operations.
  int RemoveTextureEx(int layer, int group) override;
  int RemoveAllTextures() override;
  int SetShadowCast(int a, int b);

  // Lightmaps this mesh (VelmorLowLevelLightmapper::LightMapMesh with its engine mesh): the written
  // texture and mesh file names come back in the two strings; the result is the baker's.
  std::string GenerateLightmap(int width, int height, int set, int keep, int level, int blurRadius,
                               std::string& textureFile, std::string& meshFile, float offsetX,
                               float offsetY, float offsetZ);
  int DisableCollision(int group, int kind) override;
  int EnableCollision(int group, int kind) override;
  int EnableOverlay(int kitOverlay) override;
  int DisableOverlay() override;
  int ApplyNoShader();
  // Nothing in the game calls it; it completes the class's operations.
  int FindGroupByName(const std::string& name);
  // The centre of the box around the group's vertices, in the mesh's own space.
  // Nothing in the game calls it; it completes the class's operations.
  cTV_3DVECTOR GetGroupPosition(int group, int unused);
  int OffsetMesh(float dx, float dy, float dz);
  int ScaleMesh(float sx, float sy, float sz);

  // A group beyond the brush array is logged and nothing is stored.
  int Paint_Store(const std::shared_ptr<VelmorBrush>& brush, int group, int doNotStore) override;
  int Paint_Paint(const std::shared_ptr<VelmorBrush>& brush, int group) override;

 private:
  friend Velmor3DTransform;
  CTVMesh* EngineObject() const { return TVMeshHandle.get(); }
  struct CountedName {
    static constexpr const char* value = "Velmor3DMesh";
  };
  velmor::ReferenceCounted<CountedName> counted_;
};

extern template class Velmor3DTransform<Velmor3DMesh, Velmor3DRenderableEntity, CTVMesh,
                                        kMeshTransformRules>;
