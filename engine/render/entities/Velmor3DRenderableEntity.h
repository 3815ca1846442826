#pragma once
// A 3D entity that draws: per-group brushes (and fallback brushes), the flags that choose its draw
// list, and the class-wide draw lists walked by the frame's passes.
//
// Registration (RegisterWithRenderer) runs only when a flag changes, never per frame: a visible
// entity is in exactly one of the six draw lists (casters apart), and a visible non-caster in at
// most one of the two glow lists. Shadow casting takes precedence over overlay, overlay over alpha
// blending. Opaque entities are inserted at the front, so the latest registered is drawn first.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/entities/Velmor3DEntity.h"

class VelmorBrush;
class VelmorTexture;

class Velmor3DRenderableEntity : public Velmor3DEntity {
 public:
  using RList = velmor::InstanceList<Velmor3DRenderableEntity>;
  using RLink = velmor::ListLink<Velmor3DRenderableEntity>;

  Velmor3DRenderableEntity();
  ~Velmor3DRenderableEntity() override;

  RLink RenderLink{this};
  RLink GlowLink{this};
  // In OutlineList while OutlineEnabled is 1, so that a frame with no outline skips the pass.
  RLink OutlineLink{this};
  int NumGroups = 0;
  std::vector<std::shared_ptr<VelmorBrush>> Brush;
  int AllOneBrush = 0;
  std::vector<std::shared_ptr<VelmorBrush>> FallbackBrush;
  int AllOneFallbackBrush = 0;
  int bUseFallbackMaterials = 0;
  int AlphaBlendingEnabled = 0;
  int AlphaTest = 1;
  int OutlineEnabled = 0;
  int GlowEnabled = 0;
  int OverlayEnabled = 0;
  int ReceiveShadows = 0;
  int CastShadows = 0;
  int Occluded = 0;
  int GlowPassIgnored = 0;

  static RList& OpaqueList();
  static RList& AlphaList();
  static RList& OverlayList();
  static RList& CasterOpaqueList();
  static RList& CasterAlphaList();
  static RList& CasterOverlayList();
  static RList& GlowList();
  static RList& NoGlowList();
  static RList& OutlineList();

  virtual int GetVertexCount() = 0;
  virtual int CalculateGroups() = 0;
  virtual int Render(int force) = 0;
  virtual int RenderNoUpdate(int force) = 0;
  virtual int SetLightingMode(int mode, int a, int b) = 0;
  virtual int UpdateNormals() = 0;
  virtual int SetTextureClamping(int on) = 0;
  virtual int SetTexture(const std::shared_ptr<VelmorTexture>& texture, int group) = 0;
  virtual int SetMaterial(int material, int group) = 0;
  // Nothing in the game calls it; it completes the class's operations.
  virtual int SetBlendMode(int mode, int group) = 0;
  virtual int SetAlphaTest(int on, int ref, int depthWrite, int group) = 0;
  virtual int ShowBoundingBox(int flag) = 0;
  virtual int HideBoundingBox() = 0;
  virtual int GetBoundingBox(cTV_3DVECTOR& min, cTV_3DVECTOR& max, int local) = 0;
  virtual int GetBoundingSphere(cTV_3DVECTOR& centre, float& radius, int local) = 0;
  virtual std::shared_ptr<Velmor3DEntity> Duplicate(const std::string& name, int flag) = 0;
  virtual int GetTexture(int group) = 0;
  virtual int GetTextureEx(int layer, int group) = 0;
  virtual int SetTextureEx(int layer, const std::shared_ptr<VelmorTexture>& texture, int group) = 0;
  // Nothing in the game calls these; they complete the class's operations.
  virtual int RemoveTextureEx(int layer, int group) = 0;
  virtual int RemoveAllTextures() = 0;

  virtual int DisableCollision(int group, int kind) = 0;
  virtual int EnableCollision(int group, int kind) = 0;
  virtual int EnableOutline();
  virtual int DisableOutline();
  virtual int DestroyBrushes();
  // Stores the brush (unless doNotStore) and paints it when the normal set is in use.
  virtual int Paint(const std::shared_ptr<VelmorBrush>& brush, int group, int doNotStore);
  // Stores the fallback brush (unless doNotStore) and paints it when the fallback set is in use.
  virtual int PaintFallback(const std::shared_ptr<VelmorBrush>& brush, int group, int doNotStore);
  // Paints the stored brush of a group again (group -1: the all-groups slot 0) when its set is in
  // use; a group outside the array is ignored.
  virtual int Repaint(int group);
  virtual int RepaintFallback(int group);
  virtual int Paint_Store(const std::shared_ptr<VelmorBrush>& brush, int group, int doNotStore);
  virtual int PaintFallback_Store(const std::shared_ptr<VelmorBrush>& brush, int group,
                                  int doNotStore);
  // The engine calls that put a brush on a group of the underlying mesh or actor.
  virtual int Paint_Paint(const std::shared_ptr<VelmorBrush>& brush, int group) = 0;
  virtual int ReapplyBrushes(int repaint);
  virtual int CheckIfGlowing();

  // Class functions of the frame.
  // Sets anyGlow to 1 when GlowList holds an entity; never clears it.
  static int UpdateBrushes(int& anyGlow);
  // 1 when some caster was drawn.
  static int RenderAllCasters();
  static int RenderAll();
  static int RenderGlowPass();
  static int RenderOutlinePass();

  virtual int CountGroups();
  // Paints clones of the standard brush on every group. A mesh without groups cannot be painted:
  // "Mesh Failed To Load:" + name is logged as a serious error and raised.
  virtual int PaintWithDefaultBrush();
  virtual int RegisterWithRenderer();
  virtual int EnableOverlay(int kitOverlay);
  virtual int DisableOverlay();
  virtual int EnableAlphaBlending();
  virtual int DisableAlphaBlending();
  virtual int EnableShadowReceiving();
  virtual int DisableShadowReceiving();
  virtual int EnableShadowCasting();
  virtual int DisableShadowCasting();
  virtual int UnOcclude();
  virtual int Occlude();
  virtual int IgnoreGlowPass();
  virtual int HeedGlowPass();
  virtual int IsShadowCastingEnabled();
  virtual int IsShadowReceivingEnabled();
  virtual int IsEnabled();
  virtual int SetMatrix(const cTV_3DMATRIX& m) = 0;

  int Enable() override;
  int Disable(int unused) override;
  int Destroy(int mode, int keepBrushes) override;

 protected:
  // Texture layers of a painted group, beside the four stages 0 to 3.
  static constexpr int kLayerLightMap = 128, kLayerHeight = 129, kLayerBase = 130,
                       kLayerDetail = 131, kLayerNormal = 132, kLayerBump = 133,
                       kLayerSpecular = 134, kLayerEmissive = 135;
  // The simple blending mode that stands for a brush's source and destination pair.
  static constexpr int kBlendComplex = 5;
  // The collision kinds that a kind of -1 stands for, in the order they are switched.
  static constexpr int kCollisionKinds[] = {1, 3, 2, 4, 0};

  // Switches collision of a group of the engine object (mesh or actor) on or off.
  template <class Obj>
  static void SetCollisionOn(Obj& o, int enable, int group, int kind);
  // Empties every texture layer of every group of the engine object.
  template <class Obj>
  static void RemoveAllTexturesOn(Obj& o);
  // Calls put(layer, texture handle) for each texture the brush carries, in painting order.
  static void ForEachBrushTexture(const VelmorBrush& brush,
                                  const std::function<void(int, int)>& put);
  // Ignores or heeds the glow pass as the brush asks (it may ask neither).
  void FollowBrushGlow(const VelmorBrush& brush);
  // Makes both brush arrays NumGroups empty slots and paints clones of `standard` (a fresh brush
  // when the library has none) as brush and fallback brush for all groups.
  int PaintWithStandard(const std::shared_ptr<VelmorBrush>& standard);
  // Stores a brush in one set: group -1 fills every slot and sets the all-groups flag.
  static void StoreBrush(std::vector<std::shared_ptr<VelmorBrush>>& set, int& allOne, int numGroups,
                         const std::shared_ptr<VelmorBrush>& brush, int group);
};

template <class Obj>
void Velmor3DRenderableEntity::SetCollisionOn(Obj& o, int enable, int group, int kind) {
  if (kind == -1) {
    for (int k : kCollisionKinds) o.SetCollisionEnable(enable, group, k);
  } else {
    o.SetCollisionEnable(enable, group, kind);
  }
}

template <class Obj>
void Velmor3DRenderableEntity::RemoveAllTexturesOn(Obj& o) {
  for (int layer = 0; layer <= 3; ++layer) o.SetTextureEx(layer, 0, -1);
  for (int layer = kLayerLightMap; layer <= kLayerEmissive; ++layer) o.SetTextureEx(layer, 0, -1);
}
