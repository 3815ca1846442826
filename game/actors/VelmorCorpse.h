#pragma once
// A dead soldier's body: a level object that takes over the soldier's animated models, posed on
// the last frame of the death, and after a while swaps them for static meshes baked from that pose
// and painted with the same brushes, so that the dead cost no skinned model for long. Successive
// swaps are staggered by a second. Corpses are saved with the level, take part in enabling and the
// shadow switches, run no scripts and never hold up the end of a turn.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/world/objects/VelmorBaseObject.h"

class Velmor3DActor;
class Velmor3DMesh;
class VelmorActor;
class VelmorBrush;

class VelmorCorpse : public VelmorBaseObject {
 public:
  static constexpr float MinSwitchTime = 5.0f;

  VelmorCorpse();

  // ---- Fields ----
  std::shared_ptr<Velmor3DMesh> BaseMesh;
  std::shared_ptr<Velmor3DMesh> ShadowMesh;
  std::shared_ptr<Velmor3DActor> BaseActor;
  std::shared_ptr<Velmor3DActor> BaseActor_Preload;
  std::string BaseActorFilenameAndPath;
  std::shared_ptr<Velmor3DActor> ShadowActor;
  // 1 fell backward, 2 fell forward.
  int Direction = 0;
  // The animation whose last frame is the pose.
  int AnimID = 0;
  int Enabled = 0;
  int FromActor = 0;
  float BaseScale = 0.0f;
  float BaseOffsetX = 0.0f, BaseOffsetY = 0.0f, BaseOffsetZ = 0.0f;
  float ShadowScale = 0.0f;
  float ShadowOffsetX = 0.0f, ShadowOffsetY = 0.0f, ShadowOffsetZ = 0.0f;
  int AllOneBaseBrush = 0;
  std::vector<std::string> BaseBrushCategoryInfo, BaseBrushNameInfo;
  int AllOneBaseFallbackBrush = 0;
  std::vector<std::string> BaseFallbackBrushCategoryInfo, BaseFallbackBrushNameInfo;
  int Switched = 0;
  // Seconds waited so far, and how long to wait before the swap.
  float SwitchTime = 0.0f;
  float TargetSwitchTime = 0.0f;

  // ---- Class-wide ----
  // The dying soldier's body becomes a corpse of the current level; the soldier is destroyed.
  static std::shared_ptr<VelmorCorpse> CreateFromActor(const std::shared_ptr<VelmorActor>& actor,
                                                       int direction);
  // From the level file's "Object" element (missing attributes read 0 or empty).
  static std::shared_ptr<VelmorCorpse> CreateFromNode(xmlNode* element);
  // Nothing calls it: the level's readers make their objects through CreateFromNode.
  std::shared_ptr<VelmorBaseObject> CreateBaseFromNode(xmlNode* element) override {
    return CreateFromNode(element);
  }
  // Once a step: every waiting corpse of the current level counts on and swaps when due.
  static int UpdateAll(float delta);
  // The corpse still waiting to swap whose target the next corpse's follows (null when none).
  static std::shared_ptr<VelmorCorpse> LastPendingCorpse();

  int Update(float /*delta*/) { return 0; }
  int CalculateSwitchTime();
  int SwitchActorForMesh();
  int CopyPaint();
  // Nothing in the game calls it; it completes the class's operations.
  int CopyPaintBase(const std::shared_ptr<Velmor3DMesh>& /*model*/) { return CopyPaint(); }

  // ---- Files ----
  int SaveToNode(xmlNode* element) override;
  // A document with root "VelmorCorpse", written through a temporary file.
  int Export(const std::string& path) override;
  int LoadBaseBrushInfoFromNode(xmlNode* element);
  int SaveBrushInfoToNode(xmlNode* element) const;

  // ---- Lifecycle ----
  int PreloadResources(int flag) override;
  int Instantiate(int finalRelease) override;
  int Destroy() override;
  int PreloadActorMeshes();
  int InstantiateActorMeshes(int flag);
  int LoadBaseActor(const std::string& file, const std::string& name, int skipPaint,
                    int usePreloaded);
  int LoadShadowActor();
  int InitBrushInfo();
  int PreloadBaseBrushInfo();
  int InstantiateBaseBrushInfo();
  int InstantiateShadowBrushInfo();
  int PaintBest(const std::shared_ptr<VelmorBrush>& brush, int group, int flag);
  int PaintFallback(const std::shared_ptr<VelmorBrush>& brush, int group, int flag);

  std::shared_ptr<VelmorCorpse> Clone(int flag);
  std::shared_ptr<VelmorBaseObject> CloneBase(int flag) override { return Clone(flag); }
  int CloneBaseBrushInfo(VelmorCorpse& target) const;

  // ---- Base-object answers ----
  int SetObjectType() override {
    ObjectType = OBJECTTYPE_CORPSE;
    return 0;
  }
  std::string GetStandardScriptFileLocation() override { return ""; }
  int AcceptsOnCreateScripts() override { return 0; }
  int AcceptsOnDestroyScripts() override { return 0; }
  // Constant answers per class; nothing reads them.
  int AcceptsOnUpdateScripts() override { return 0; }
  int AcceptsOnTurnEndScripts() override { return 0; }
  int AcceptsOnCollisionScripts() override { return 0; }
  int AcceptsOnAttackedScripts() override { return 0; }
  int IsHappyToEndTurn(int /*longWait*/) override { return 1; }
  int ForceTurnEnd() override { return 0; }
  int ExportResourceList(std::map<std::string, std::string>& /*resources*/) override { return 0; }
  int MatchPhysicsBodyToObject() override { return 0; }
  int EnablePhysics() override { return 0; }
  int DisablePhysics() override { return 0; }
  int SetScale(float /*x*/, float /*y*/, float /*z*/) override { return 0; }
  // Corpses are not library objects.
  static std::shared_ptr<VelmorCorpse> LoadFromLibrary(const std::string& /*category*/,
                                                       const std::string& /*name*/) {
    return nullptr;
  }
  int GetScale(float& x, float& y, float& z) override;
  int Enable() override;
  int Disable() override;
  int IsEnabled() override { return Enabled; }
  int EnableBase() override;
  int DisableBase() override;
  int EnableShadow() override;
  int DisableShadow() override;
  int EnableShadowCasting() override;
  int DisableShadowCasting() override;
  int EnableShadowReceiving() override;
  int DisableShadowReceiving() override;
  int EnableBoundingBoxes() override;
  int DisableBoundingBoxes() override;
  int SetPosition(float x, float y, float z) override;
  int GetGlobalPosition(float& x, float& y, float& z) override;
  int ForcePositionUpdate() override;
  int SetQuaternionRotations(float x, float y, float z, float w) override;
  int SetQuaternion(const cTV_3DQUATERNION& q) override;
  int TurnByAxis(float x, float y, float z, float angle) override;
};
