/*
 * Sorts drawable entities into class-wide lists, walks those lists for the frame's passes and
 * keeps the brushes of each entity's groups. A flag setter changes one field and calls
 * RegisterWithRenderer, which relinks the entity from its present flags; the passes then draw what
 * the lists hold. Painting first stores a brush in Brush or FallbackBrush, then hands it to
 * Paint_Paint if bUseFallbackMaterials selects that set. NumGroups must be set before painting all
 * groups, since it sizes the sets.
 */
#include "engine/render/entities/Velmor3DRenderableEntity.h"

#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/brushes/VelmorBrushEffect.h"
#include "engine/render/resources/VelmorTexture.h"
#include "foundation/core/Error.h"
#include "foundation/debug/TDebugger.h"

namespace {

using RList = Velmor3DRenderableEntity::RList;

RList& MakeList() {
  return *new RList;
}

}  // namespace

// The lists are never destroyed: entities released during static destruction still find them.
RList& Velmor3DRenderableEntity::OpaqueList() {
  static RList& l = MakeList();
  return l;
}
RList& Velmor3DRenderableEntity::AlphaList() {
  static RList& l = MakeList();
  return l;
}
RList& Velmor3DRenderableEntity::OverlayList() {
  static RList& l = MakeList();
  return l;
}
RList& Velmor3DRenderableEntity::CasterOpaqueList() {
  static RList& l = MakeList();
  return l;
}
RList& Velmor3DRenderableEntity::CasterAlphaList() {
  static RList& l = MakeList();
  return l;
}
RList& Velmor3DRenderableEntity::CasterOverlayList() {
  static RList& l = MakeList();
  return l;
}
RList& Velmor3DRenderableEntity::GlowList() {
  static RList& l = MakeList();
  return l;
}
RList& Velmor3DRenderableEntity::NoGlowList() {
  static RList& l = MakeList();
  return l;
}
RList& Velmor3DRenderableEntity::OutlineList() {
  static RList& l = MakeList();
  return l;
}

Velmor3DRenderableEntity::Velmor3DRenderableEntity() {
  // The draw flags start at 0, so a new entity counts as opaque. It joins at the back, while
  // RegisterWithRenderer puts opaque entities at the front, so its first registration can change
  // the draw order.
  OpaqueList().PushBack(RenderLink);
}

Velmor3DRenderableEntity::~Velmor3DRenderableEntity() = default;

// Both links are dropped first, so repeated calls leave one entry per list. A repeat still alters
// the order: the entity moves to the front of OpaqueList or to the back of another list. A
// disabled or occluded entity ends up in no draw or glow list. OutlineLink is left alone, as it
// follows OutlineEnabled.
int Velmor3DRenderableEntity::RegisterWithRenderer() {
  RenderLink.Unlink();
  GlowLink.Unlink();
  if (Enabled != 1 || Occluded != 0) return 0;
  // Casters go into their own lists only, so RenderAll and the glow and outline passes do not meet
  // them. With CastShadows, OverlayEnabled and AlphaBlendingEnabled all 1, the entity lands in
  // CasterOverlayList alone.
  if (CastShadows == 1) {
    if (OverlayEnabled == 1) {
      CasterOverlayList().PushBack(RenderLink);
    } else if (AlphaBlendingEnabled == 1) {
      CasterAlphaList().PushBack(RenderLink);
    } else {
      CasterOpaqueList().PushBack(RenderLink);
    }
    return 0;
  }
  if (GlowPassIgnored == 0) {
    if (GlowEnabled == 1)
      GlowList().PushBack(GlowLink);
    else
      NoGlowList().PushBack(GlowLink);
  }
  if (OverlayEnabled == 1) {
    OverlayList().PushBack(RenderLink);
  } else if (AlphaBlendingEnabled == 1) {
    AlphaList().PushBack(RenderLink);
  } else {
    OpaqueList().PushFront(RenderLink);
  }
  return 0;
}

int Velmor3DRenderableEntity::Enable() {
  Enabled = 1;
  return RegisterWithRenderer();
}

int Velmor3DRenderableEntity::Disable(int /*unused*/) {
  Enabled = 0;
  return RegisterWithRenderer();
}

// The links are dropped before the base teardown, so no list holds the entity while it runs. Pass
// a nonzero keepBrushes when the brushes are shared, because DestroyBrushes destroys the brush
// objects themselves.
int Velmor3DRenderableEntity::Destroy(int mode, int keepBrushes) {
  RenderLink.Unlink();
  GlowLink.Unlink();
  OutlineLink.Unlink();
  Velmor3DEntity::Destroy(mode, keepBrushes);
  if (keepBrushes == 0) DestroyBrushes();
  return 0;
}

// Writing such a field directly would leave the entity in its old list until the next
// registration, so each generated setter pairs the write with RegisterWithRenderer.
#define VELMOR_FLAG_SETTER(Name, Field, Value) \
  int Velmor3DRenderableEntity::Name() {       \
    (Field) = Value;                           \
    return RegisterWithRenderer();             \
  }

int Velmor3DRenderableEntity::EnableOverlay(int /*kitOverlay*/) {
  OverlayEnabled = 1;
  return RegisterWithRenderer();
}
VELMOR_FLAG_SETTER(DisableOverlay, OverlayEnabled, 0)
VELMOR_FLAG_SETTER(EnableAlphaBlending, AlphaBlendingEnabled, 1)
VELMOR_FLAG_SETTER(DisableAlphaBlending, AlphaBlendingEnabled, 0)
VELMOR_FLAG_SETTER(EnableShadowReceiving, ReceiveShadows, 1)
VELMOR_FLAG_SETTER(DisableShadowReceiving, ReceiveShadows, 0)
VELMOR_FLAG_SETTER(EnableShadowCasting, CastShadows, 1)
VELMOR_FLAG_SETTER(DisableShadowCasting, CastShadows, 0)
VELMOR_FLAG_SETTER(Occlude, Occluded, 1)
VELMOR_FLAG_SETTER(UnOcclude, Occluded, 0)
VELMOR_FLAG_SETTER(IgnoreGlowPass, GlowPassIgnored, 1)
VELMOR_FLAG_SETTER(HeedGlowPass, GlowPassIgnored, 0)
#undef VELMOR_FLAG_SETTER

int Velmor3DRenderableEntity::EnableOutline() {
  OutlineEnabled = 1;
  // Without the Linked test a second call would push the same link again. The list only tells the
  // outline pass whether there is work; a disabled entity may stay in it undrawn.
  if (!OutlineLink.Linked()) OutlineList().PushBack(OutlineLink);
  return 0;
}

int Velmor3DRenderableEntity::DisableOutline() {
  OutlineEnabled = 0;
  OutlineLink.Unlink();
  return 0;
}

int Velmor3DRenderableEntity::IsShadowCastingEnabled() {
  return CastShadows;
}
int Velmor3DRenderableEntity::IsShadowReceivingEnabled() {
  return ReceiveShadows;
}
int Velmor3DRenderableEntity::IsEnabled() {
  return Enabled;
}
int Velmor3DRenderableEntity::CountGroups() {
  return NumGroups;
}

// ---- Passes ----

int Velmor3DRenderableEntity::UpdateBrushes(int& anyGlow) {
  if (!GlowList().Empty()) anyGlow = 1;
  return 0;
}

int Velmor3DRenderableEntity::RenderAll() {
  for (RList* list : {&OpaqueList(), &AlphaList(), &OverlayList()}) {
    list->ForEach([](Velmor3DRenderableEntity& e) { e.Render(0); });
  }
  return 0;
}

int Velmor3DRenderableEntity::RenderAllCasters() {
  int drawn = 0;
  for (RList* list : {&CasterOpaqueList(), &CasterAlphaList(), &CasterOverlayList()}) {
    list->ForEach([&](Velmor3DRenderableEntity& e) {
      e.Render(0);
      drawn = 1;
    });
  }
  return drawn;
}

int Velmor3DRenderableEntity::RenderOutlinePass() {
  // The prepare and restore calls stay paired even when nothing is outlined, since the break below
  // leaves the loop and not the function.
  VelmorBrushEffect::PrepareForOutlinePass();
  // Outlined entities are drawn in draw-list order; the walk is only paid when there are some.
  for (RList* list : {&OpaqueList(), &AlphaList()}) {
    if (OutlineList().Empty()) break;
    list->ForEach([](Velmor3DRenderableEntity& e) {
      // The draw lists mix outlined and plain entities, hence the test. OverlayList is not walked,
      // so an overlay entity gets no outline here.
      if (e.OutlineEnabled == 1) e.RenderNoUpdate(0);
    });
  }
  VelmorBrushEffect::RestoreFromOutlinePass();
  return 0;
}

int Velmor3DRenderableEntity::RenderGlowPass() {
  VelmorBrushEffect::PrepareForGlowPass_Glow();
  GlowList().ForEach([](Velmor3DRenderableEntity& e) { e.RenderNoUpdate(0); });
  VelmorBrushEffect::PrepareForGlowPass_NoGlow();
  NoGlowList().ForEach([](Velmor3DRenderableEntity& e) {
    // Only this half skips entities with an empty Brush set; the glowing half draws without that
    // test.
    if (!e.Brush.empty()) e.RenderNoUpdate(0);
  });
  VelmorBrushEffect::RestoreFromGlowPass_NoGlow();
  return 0;
}

// ---- Brush bookkeeping ----

void Velmor3DRenderableEntity::StoreBrush(std::vector<std::shared_ptr<VelmorBrush>>& set,
                                          int& allOne, int numGroups,
                                          const std::shared_ptr<VelmorBrush>& brush, int group) {
  // With numGroups 4, storing A for group -1 gives A, A, A, A and allOne 1; storing B for group 2
  // then gives A, A, B, A and allOne 0. Readers take allOne 1 to mean that slot 0 speaks for every
  // group. The set never shrinks here, and with numGroups 0 it can stay empty while allOne is 1,
  // so readers must test for that.
  if (group == -1) {
    if (static_cast<int>(set.size()) < numGroups) set.resize(static_cast<std::size_t>(numGroups));
    for (int i = 0; i < numGroups; ++i) set[static_cast<std::size_t>(i)] = brush;
    allOne = 1;
  } else if (group >= 0) {
    // Missing slots are made on demand: group 5 on an empty set gives six slots, the first five
    // null. A group below -1 matches neither branch and is ignored.
    if (group >= static_cast<int>(set.size())) set.resize(static_cast<std::size_t>(group) + 1);
    allOne = 0;
    set[static_cast<std::size_t>(group)] = brush;
  }
}

int Velmor3DRenderableEntity::Paint_Store(const std::shared_ptr<VelmorBrush>& brush, int group,
                                          int doNotStore) {
  if (doNotStore == 0) StoreBrush(Brush, AllOneBrush, NumGroups, brush, group);
  return 0;
}

int Velmor3DRenderableEntity::PaintFallback_Store(const std::shared_ptr<VelmorBrush>& brush,
                                                  int group, int doNotStore) {
  // Comes before the doNotStore test, so a brush that PaintFallback paints without storing is
  // instantiated too.
  if (brush) brush->Instantiate();
  if (doNotStore == 0) StoreBrush(FallbackBrush, AllOneFallbackBrush, NumGroups, brush, group);
  return 0;
}

int Velmor3DRenderableEntity::Paint(const std::shared_ptr<VelmorBrush>& brush, int group,
                                    int doNotStore) {
  Paint_Store(brush, group, doNotStore);
  if (bUseFallbackMaterials != 1) Paint_Paint(brush, group);
  return 0;
}

int Velmor3DRenderableEntity::PaintFallback(const std::shared_ptr<VelmorBrush>& brush, int group,
                                            int doNotStore) {
  PaintFallback_Store(brush, group, doNotStore);
  if (bUseFallbackMaterials == 1) Paint_Paint(brush, group);
  return 0;
}

int Velmor3DRenderableEntity::Repaint(int group) {
  if (bUseFallbackMaterials == 1) return 0;
  // The cast turns a group below -1 into a huge slot, but the range test rejects it. Group -1
  // reads slot 0 and is still passed on as -1, so the paint covers all groups.
  const std::size_t slot = group == -1 ? 0 : static_cast<std::size_t>(group);
  if (group < -1 || slot >= Brush.size()) return 0;
  return Paint_Paint(Brush[slot], group);
}

int Velmor3DRenderableEntity::RepaintFallback(int group) {
  if (bUseFallbackMaterials != 1) return 0;
  const std::size_t slot = group == -1 ? 0 : static_cast<std::size_t>(group);
  if (group < -1 || slot >= FallbackBrush.size()) return 0;
  return Paint_Paint(FallbackBrush[slot], group);
}

// The entity's GlowEnabled is a copy taken from the set in use; a later change to a brush's own
// flag shows only after another call.
int Velmor3DRenderableEntity::CheckIfGlowing() {
  GlowEnabled = 0;
  const bool fallback = bUseFallbackMaterials == 1;
  const auto& set = fallback ? FallbackBrush : Brush;
  const int allOne = fallback ? AllOneFallbackBrush : AllOneBrush;
  if (allOne == 1) {
    if (!set.empty() && set[0] && set[0]->GlowEnabled == 1) GlowEnabled = 1;
  } else {
    for (int i = 0; i < NumGroups && i < static_cast<int>(set.size()); ++i) {
      const auto& b = set[static_cast<std::size_t>(i)];
      if (b && b->GlowEnabled == 1) GlowEnabled = 1;
    }
  }
  return RegisterWithRenderer();
}

// A nonzero repaint only paints what is stored; zero goes through Paint or PaintFallback, which
// store each brush again before painting. Groups beyond the end of the set are passed over either
// way.
int Velmor3DRenderableEntity::ReapplyBrushes(int repaint) {
  const bool fallback = bUseFallbackMaterials == 1;
  // Copies: painting may store into the sets being walked.
  const auto set = fallback ? FallbackBrush : Brush;
  const int allOne = fallback ? AllOneFallbackBrush : AllOneBrush;
  auto repaintGroup = [&](int g) { return fallback ? RepaintFallback(g) : Repaint(g); };
  auto paintGroup = [&](const std::shared_ptr<VelmorBrush>& b, int g) {
    return fallback ? PaintFallback(b, g, 0) : Paint(b, g, 0);
  };
  if (allOne == 1) {
    if (repaint != 0) {
      repaintGroup(-1);
    } else if (!set.empty()) {
      paintGroup(set[0], -1);
    }
    return 0;
  }
  for (int i = 0; i < NumGroups; ++i) {
    if (repaint != 0) {
      repaintGroup(i);
    } else if (i < static_cast<int>(set.size())) {
      paintGroup(set[static_cast<std::size_t>(i)], i);
    }
  }
  return 0;
}

int Velmor3DRenderableEntity::DestroyBrushes() {
  auto destroySet = [](std::vector<std::shared_ptr<VelmorBrush>>& set, int allOne) {
    // With the flag set, the group slots share one brush, so it is destroyed once through slot 0
    // and not once per slot.
    if (allOne == 1) {
      if (!set.empty() && set[0]) set[0]->Destroy();
      if (!set.empty()) set[0].reset();
    } else {
      for (auto& b : set) {
        if (b) b->Destroy();
        b.reset();
      }
    }
  };
  destroySet(Brush, AllOneBrush);
  destroySet(FallbackBrush, AllOneFallbackBrush);
  Brush.clear();
  return 0;
}

void Velmor3DRenderableEntity::ForEachBrushTexture(const VelmorBrush& brush,
                                                   const std::function<void(int, int)>& put) {
  // The table holds pointers to the members, so no shared pointer is copied. Its order is the
  // order of the put calls, and a null texture causes no call at all.
  const std::pair<int, const std::shared_ptr<VelmorTexture>*> layers[] = {
      {kLayerBase, &brush.BaseTexture},
      {kLayerNormal, &brush.NormalTexture},
      {kLayerSpecular, &brush.SpecularTexture},
      {kLayerBump, &brush.BumpTexture},
      {kLayerEmissive, &brush.EmissiveTexture},
      {kLayerLightMap, &brush.LightMapTexture},
      {kLayerDetail, &brush.DetailTexture},
      {kLayerHeight, &brush.HeightTexture},
      {0, &brush.Stage0Texture},
      {1, &brush.Stage1Texture},
      {2, &brush.Stage2Texture},
      {3, &brush.Stage3Texture}};
  for (const auto& [layer, texture] : layers) {
    if (*texture) put(layer, (*texture)->TVTextureHandle);
  }
}

void Velmor3DRenderableEntity::FollowBrushGlow(const VelmorBrush& brush) {
  if (brush.IgnoreGlow == 1) {
    IgnoreGlowPass();
  } else if (brush.IgnoreGlow == 0) {
    HeedGlowPass();
  }
}

int Velmor3DRenderableEntity::PaintWithStandard(const std::shared_ptr<VelmorBrush>& standard) {
  Brush.assign(static_cast<std::size_t>(NumGroups), nullptr);
  FallbackBrush.assign(static_cast<std::size_t>(NumGroups), nullptr);
  // Each call makes a separate brush, so the brush and the fallback brush can be changed or
  // destroyed independently.
  auto clone = [&] { return standard ? standard->Clone() : std::make_shared<VelmorBrush>(); };
  Paint(clone(), -1, 0);
  PaintFallback(clone(), -1, 0);
  return 0;
}

int Velmor3DRenderableEntity::PaintWithDefaultBrush() {
  // Without groups both sets would be empty and nothing could be painted, so the failure is raised
  // here, before any brush is stored.
  if (NumGroups == 0) {
    const std::string text = "Mesh Failed To Load:" + getName();
    TDebugger::DebugLog(text, 1);
    throw velmor::RuntimeError(text);
  }
  return PaintWithStandard(VelmorBrush::StandardBrush);
}
