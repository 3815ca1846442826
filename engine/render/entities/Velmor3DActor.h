#pragma once
// The engine-side wrapper of one skinned, animated 3D-engine actor: the mesh's transform, texture,
// painting and list behaviour on an actor, plus animation, bones, a render switch and the
// deformed-mesh snapshot. Painting applies to the whole actor where the actor has no per-group
// switch (blending, alpha test); stage texture effects are not applied to actors.

#include <memory>
#include <string>

#include "engine/objects/VelmorReferenceCounter.h"
#include "engine/render/entities/Velmor3DObjectHandle.h"
#include "engine/render/entities/Velmor3DRenderableEntity.h"
#include "engine/render/entities/Velmor3DTransform.h"

class CTVActor;
class Velmor3DMesh;

// The transform and rotation members come from Velmor3DTransform.
class Velmor3DActor final : public Velmor3DTransform<Velmor3DActor, Velmor3DRenderableEntity,
                                                     CTVActor, kActorTransformRules> {
 public:
  Velmor3DActor() = default;
  ~Velmor3DActor() override;

  std::string Filename;
  // 1: Render only animates, draws nothing.
  int RenderingDisabled = 0;
  // Pointing it elsewhere is counted (see Velmor3DObjectHandle.h).
  Velmor3DObjectHandle<CTVActor> TVActorHandle;
  float AnimationSpeed = 0.0f;

  std::string getName() override;
  int setName(const std::string& name);
  int getIndex() override;
  int GetIndex();
  int GetActorIndex();
  int ToggleEnabled() override;
  using Velmor3DTransform::GetWorldPosition;
  int GetGlobalPosition(float& x, float& y, float& z) override;
  // The translation of the actor's world matrix, without the 3D engine's world-position query.
  // Nothing in the game calls it; it completes the class's operations.
  int HovrinHack_GetWorldPosition(float& x, float& y, float& z);
  cTV_3DMATRIX GetMatrix() override;
  int SetMatrix(const cTV_3DMATRIX& m) override;
  int ForceMatrixUpdate();
  int SetParent(Velmor3DEntity* parent) override;
  int Destroy(int mode, int keepBrushes) override;

  int GetVertexCount() override;
  int CalculateGroups() override;
  int Render(int force) override;
  int RenderNoUpdate(int force) override;
  int DisableRendering();
  int Update();
  int SetBoneMode();
  int SetLightingMode(int mode, int a, int b) override;
  // Nothing in the game calls it; it completes the class's operations.
  int SetManagedLighting(int a, int b);
  int UpdateNormals() override;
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
  std::shared_ptr<Velmor3DMesh> GetDeformedMesh();
  int GetTexture(int group) override;
  int GetTextureEx(int layer, int group) override;
  int SetTextureEx(int layer, const std::shared_ptr<VelmorTexture>& texture, int group) override;
  // Nothing in the game calls these; they complete the class's operations.
  int RemoveTextureEx(int layer, int group) override;
  int RemoveAllTextures() override;
  int SetShadowCast(int a, int b, int c);

  int DisableCollision(int group, int kind) override;
  int EnableCollision(int group, int kind) override;
  int EnableOverlay(int kitOverlay) override;
  int DisableOverlay() override;
  int ApplyNoShader(int group);
  int SaveTVA(const std::string& file);
  // Paints clones of the standard actor brush; an actor without groups is logged ("Actor Failed
  // To Load:") and painted with empty arrays, without an error.
  int PaintWithDefaultBrush() override;

  int Paint_Paint(const std::shared_ptr<VelmorBrush>& brush, int group) override;

  // Animation.
  int PlayAnimation(float speed);
  float GetAnimationSpeed();
  int StopAnimation();
  int PauseAnimation();
  int GetAnimationCount();
  int SetAnimationID(int n);
  int SetAnimationByName(const std::string& name);
  int GetAnimationIDByName(const std::string& name);
  int GetCurrentAnimation();
  std::string GetAnimationName(int n);
  float GetAnimationLength(int n);
  int IsAnimationFinished();
  int EnableAnimationLooping();
  int DisableAnimationLooping();
  int BlendAnimationTo(int n, float time);
  int SetCustomAnimation(float start, float end);
  int AddAnimationRange(int n, float start, float end, const std::string& name);
  int DeleteAnimationRange(int n);
  int SetAnimationRange(int n, float start, float end);
  int RenameAnimation(int n, const std::string& name);
  int ExportAnimations(const std::string& file, int flag);
  int ImportAnimations(const std::string& file, int flag);
  float GetAnimationTime();
  // Nothing in the game calls it; it completes the class's operations.
  float GetKeyframe();
  int SetAnimationTime(float t);
  int SetKeyFrame(float t);
  int GetBoneCount();
  int GetBoneID(const std::string& name);
  std::string GetBoneName(int n);

 private:
  friend Velmor3DTransform;
  CTVActor* EngineObject() const { return TVActorHandle.get(); }
  struct CountedName {
    static constexpr const char* value = "Velmor3DActor";
  };
  velmor::ReferenceCounted<CountedName> counted_;
};

extern template class Velmor3DTransform<Velmor3DActor, Velmor3DRenderableEntity, CTVActor,
                                        kActorTransformRules>;
