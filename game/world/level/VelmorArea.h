#pragma once
// A piece of static level geometry: up to four meshes on one pivot, each with its own offset and
// uniform scale. The base mesh is seen, the floor mesh is what the path grid is cast onto, the
// shadow mesh casts shadows and the physics mesh becomes a static body that rays and bodies hit.
// Areas answer which of them holds a ground point and hide with their objects when out of view.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/world/objects/VelmorBaseObject.h"
#include "game/world/objects/VelmorBrushInfo.h"

class Velmor3DMesh;
class VelmorBoundingBox;
class VelmorParticleSystem;
class VelmorPhysicsMaterial;
class VelmorStaticBody;

class VelmorArea : public VelmorBaseObject, public VelmorBrushInfo {
 public:
  VelmorArea();
  ~VelmorArea() override;
  int SetObjectType() override {
    ObjectType = OBJECTTYPE_AREA;
    return 0;
  }

  // ---- Fields ----
  std::string BaseMeshFilenameAndPath, PhysicsMeshFilenameAndPath, FloorMeshFilenameAndPath,
      ShadowMeshFilenameAndPath;
  std::shared_ptr<Velmor3DMesh> BaseMesh, PhysicsMesh, FloorMesh, ShadowMesh;
  std::shared_ptr<Velmor3DMesh> BaseMesh_Preload, PhysicsMesh_Preload, FloorMesh_Preload,
      ShadowMesh_Preload;
  int BaseMeshUpdated = 0, PhysicsMeshUpdated = 0, FloorMeshUpdated = 0, ShadowMeshUpdated = 0;
  std::shared_ptr<VelmorBoundingBox> GlobalBoundingBox;
  std::string PhysicsMaterialName;
  int Enabled = 0;
  float BaseOffsetX = 0.0f, BaseOffsetY = 0.0f, BaseOffsetZ = 0.0f;
  float ShadowOffsetX = 0.0f, ShadowOffsetY = 0.0f, ShadowOffsetZ = 0.0f;
  float PhysicsOffsetX = 0.0f, PhysicsOffsetY = 0.0f, PhysicsOffsetZ = 0.0f;
  float FloorOffsetX = 0.0f, FloorOffsetY = 0.0f, FloorOffsetZ = 0.0f;
  float BaseScale = 1.0f, PhysicsScale = 1.0f, ShadowScale = 1.0f, FloorScale = 1.0f;
  std::shared_ptr<VelmorStaticBody> StaticBody;
  // The objects hidden together with this area (weak: an object leaves with its controller).
  std::vector<std::weak_ptr<VelmorBaseObject>> OcclusionList;
  std::string OnHitParticleSystemCategory, OnHitParticleSystemName;
  std::shared_ptr<VelmorParticleSystem> OnHitParticleSystem;
  cTV_3DVECTOR OnHitParticleSystemOffset;

  // ---- Class-wide ----
  // A new area read from its element (a missing base scale keeps 1.0, with a log line naming the
  // file).
  static std::shared_ptr<VelmorArea> CreateFromNode(xmlNode* node);
  // A copy of the area library's entry, or none.
  static std::shared_ptr<VelmorArea> LoadFromLibrary(const std::string& category,
                                                     const std::string& name);
  // Nothing calls it: the level's readers make their objects through CreateFromNode.
  std::shared_ptr<VelmorBaseObject> CreateBaseFromNode(xmlNode* node) override {
    return CreateFromNode(node);
  }
  static std::shared_ptr<VelmorArea> ImportFromFile(const std::string& file);
  // The first area of the current level (map order) whose global box holds the ground point,
  // edges included; null when none does.
  static std::shared_ptr<VelmorArea> FindByCoords(float x, float z);
  // The point's box grown by the box of every area of the current level that is not occluded.
  static std::shared_ptr<VelmorBoundingBox> GetAllVisibleBoundings(const cTV_3DVECTOR& point);
  // The number of live areas.
  static int LiveCount();

  // ---- Reading and writing ----
  int SaveToNode(xmlNode* node) override;
  int SaveToFile(const std::string& file);
  int Export(const std::string& file) override;
  std::shared_ptr<VelmorArea> Clone(int flag);
  std::shared_ptr<VelmorBaseObject> CloneBase(int flag) override { return Clone(flag); }

  // ---- Questions ----
  // 1 when the box moved by (x, z) overlaps the global box on the ground, touching included.
  int ContainsBox(float x, float z, const VelmorBoundingBox& box) const;

  // ---- Life cycle ----
  int PreloadResources(int flag) override;
  int Instantiate(int flag) override;
  int Destroy() override;
  int InstantiateMeshes();
  int InstantiatePhysics();
  int ComputeBoundingBox();
  // Nothing in the game calls it; it completes the class's operations.
  int SetPhysicsMaterial(const std::shared_ptr<VelmorPhysicsMaterial>& material);

  // ---- Switches and transforms ----
  int IsEnabled() override { return Enabled; }
  int Enable() override;
  int Disable() override;
  int Occlude() override;
  int UnOcclude() override;
  int SetPosition(float x, float y, float z) override;
  int ForcePositionUpdate() override;
  int SetQuaternion(const cTV_3DQUATERNION& q) override;
  int SetQuaternionRotations(float x, float y, float z, float w) override;
  int GetScale(float& x, float& y, float& z) override;
  int SetScale(float /*x*/, float /*y*/, float /*z*/) override { return 0; }
  int GetGlobalPosition(float& x, float& y, float& z) override;
  int MatchPhysicsBodyToObject() override;

  // ---- Brushes and shadows ----
  // Paint the base mesh (group -1: every group, AllOneBaseBrush 1) and record the brush's names.
  int PaintBest(const std::shared_ptr<VelmorBrush>& brush, int group, int flag);
  int PaintFallback(const std::shared_ptr<VelmorBrush>& brush, int group, int flag);
  // The shadow mesh's shadow-caster brushes, chosen from the base mesh's brushes.
  int InstantiateShadowBrushInfo();
  // 1: the brushes resolved again from their names; 0: the held brushes painted again.
  int Repaint(int flag);
  int EnableShadowCasting() override;
  int DisableShadowCasting() override;
  int EnableShadowReceiving() override;
  int DisableShadowReceiving() override;
  int EnableDynamicLighting() override;

  // ---- Baked light and the shadow map ----
  // Bakes the base mesh's lightmap into folder + "/AreaLMMesh<index>.tvm" and
  // "/AreaLightmap<index>.png" and paints lightmapped copies of the fallback brushes.
  int GenerateLightmap(const std::string& folder, int index, const std::string& levelName);
  // The fallback brushes, each with the lightmap, under "Areas\<level>\" in the brush library.
  int PutLightmapIntoBrushes(const std::string& lightmapFile, int index,
                             const std::string& levelName);
  // The base mesh's brushes take the shadow map again and are repainted.
  int UpdateDynamicShadowmap();
  // The shadow-receiving shader of the base mesh's first brush takes the light's transform.
  int UpdateShadow();
  // UpdateShadow for every area of the current level.
  static int UpdateShadows();
  int DisableDynamicLighting() override;

  // ---- Editing the meshes (the level editor's operations) ----
  // Each loader stores the path, releases the old mesh and loads the new one (or takes the
  // preloaded one), then scales, parents and places it. The base loader paints every group with
  // the standard brush unless keepBrushes is 1.
  int LoadBaseMesh(const std::string& file, const std::string& name, int keepBrushes,
                   int usePreloaded);
  int LoadFloorMesh(const std::string& file, const std::string& name, int flag, int usePreloaded);
  int LoadShadowMesh(const std::string& file, const std::string& name, int flag, int usePreloaded);
  int LoadPhysicsMesh(const std::string& file, const std::string& name, int flag, int usePreloaded);
  int ReloadBaseMesh(int keepBrushes);
  int ReloadFloorMesh();
  int ReloadPhysicsMesh();
  // The four meshes loaded again, brushes reset (empty paths skipped).
  int ReloadMeshes();
  // Offsets and scales: stored, applied to the mesh, and the kind no longer counts as baked.
  int SetBaseMeshOffset(float x, float y, float z);
  int SetShadowMeshOffset(float x, float y, float z);
  int SetFloorMeshOffset(float x, float y, float z);
  int SetPhysicsMeshOffset(float x, float y, float z);
  int GetBaseMeshOffset(float& x, float& y, float& z) const;
  int GetShadowMeshOffset(float& x, float& y, float& z) const;
  int GetFloorMeshOffset(float& x, float& y, float& z) const;
  int GetPhysicsMeshOffset(float& x, float& y, float& z) const;
  int SetBaseMeshScale(float s);
  int SetShadowMeshScale(float s);
  int SetFloorMeshScale(float s);
  int SetPhysicsMeshScale(float s);
  float GetBaseMeshScale() const { return BaseScale; }
  float GetShadowMeshScale() const { return ShadowScale; }
  float GetFloorMeshScale() const { return FloorScale; }
  float GetPhysicsMeshScale() const { return PhysicsScale; }
  // The kind's scale and offset baked into the mesh's vertices.
  int FinalizeBaseTransforms();
  int FinalizeShadowTransforms();
  int FinalizeFloorTransforms();
  int FinalizePhysicsTransforms();
  // Nothing in the game calls it; it completes the class's operations.
  int CompileMeshes() { return 0; }
  // The path stored and the mesh written in the engine's mesh format.
  int SaveBaseMesh(const std::string& file);
  int SaveShadowMesh(const std::string& file);
  int SaveFloorMesh(const std::string& file);
  int SavePhysicsMesh(const std::string& file);
  // One mesh shown or hidden, when it exists.
  int EnableBase() override;
  int DisableBase() override;
  int EnableFloor();
  int DisableFloor();
  int EnableShadow() override;
  int DisableShadow() override;
  int EnablePhysics() override;
  int DisablePhysics() override;
  int EnableBoundingBoxes() override;
  int DisableBoundingBoxes() override;
  int ToggleEnabled() { return Enabled == 1 ? Disable() : Enable(); }
  // Turns the pivot and keeps the stored orientation in step (the body is not matched).
  int TurnByAxis(float x, float y, float z, float angle) override;

  int GetTargetType() override { return 3; }
  // A shot that strikes the area plays its on-hit effect at the impact point (VelmorAreaHit.cpp).
  int GetsHit(const std::shared_ptr<VelmorHitResult>& result) override;
  // The on-hit effect, made ready in the current level under the area's name; it is not saved
  // with the level.
  int InstantiateParticleSystems(int final);
  // The on-hit effect goes with the area into the level.
  int ParentToLevel(const std::shared_ptr<VelmorLevel>& level) override;
  std::string GetStandardScriptFileLocation() override { return "Scripts/Behaviours/Area.lua"; }
  // Constant answers per class; nothing reads them.
  int AcceptsOnAttackedScripts() override { return 1; }
  int ExportResourceList(std::map<std::string, std::string>& resources) override;

 private:
  bool listed_ = true;
  std::shared_ptr<Velmor3DMesh> LoadMeshOf(const std::string& file, int flags,
                                           std::shared_ptr<Velmor3DMesh>& preload,
                                           const char* which);
};
