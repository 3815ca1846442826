// An entity's brushes and shadows: the base mesh painted from the recorded library names, the
// shadow mesh painted with shadow-caster brushes that follow the base brushes, and the switches
// that make the meshes cast and receive shadows.

#include <memory>
#include <string>

#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/brushes/VelmorShadowEffects.h"
#include "engine/render/effects/VelmorShadowMappingSystem.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/tv3d65/surfaces/CTVShader.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorLevel.h"

// Sizes four parallel lists to one empty entry per base mesh group, so index i means the same
// group in each of them; names recorded earlier are lost. Without a base mesh the lists stay as
// they were, and the shadow side is still initialised.
int VelmorEntity::InitBrushInfo() {
  if (BaseMesh) {
    const int groups = BaseMesh->CountGroups();
    // A negative count cast straight to size_t would become a huge size, so zero and anything
    // below it give empty lists.
    const std::size_t n = groups > 0 ? static_cast<std::size_t>(groups) : 0;
    BaseBrushCategoryInfo.assign(n, "");
    BaseBrushNameInfo.assign(n, "");
    BaseFallbackBrushCategoryInfo.assign(n, "");
    BaseFallbackBrushNameInfo.assign(n, "");
  }
  return InitShadowBrushInfo();
}

// Puts -1, meaning that no base brush is chosen, in one slot per base mesh group. With
// AllOneShadowBrush at 1, InstantiateShadowBrushInfo then reads slot 0 alone and paints the shared
// caster brush over the whole shadow mesh.
int VelmorEntity::InitShadowBrushInfo() {
  if (!ShadowMesh) return 0;
  const int groups = BaseMesh ? BaseMesh->CountGroups() : 0;
  ShadowBrushInfo.assign(groups > 0 ? static_cast<std::size_t>(groups) : 0, -1);
  AllOneShadowBrush = 1;
  return 0;
}

// Painting and recording go together: a brush painted straight on the mesh would be missing from
// the names that Repaint(1) paints from. The false marks the record as the best brush, where
// PaintFallback passes true.
int VelmorEntity::PaintBest(const std::shared_ptr<VelmorBrush>& brush, int group, int flag) {
  if (!BaseMesh) return 0;
  BaseMesh->Paint(brush, group, flag);
  RecordBrush(brush, group, false);
  return 0;
}

int VelmorEntity::PaintFallback(const std::shared_ptr<VelmorBrush>& brush, int group, int flag) {
  if (!BaseMesh) return 0;
  BaseMesh->PaintFallback(brush, group, flag);
  RecordBrush(brush, group, true);
  return 0;
}

// Paints the preloaded mesh, not the live one. An empty name list stops the work only when groups
// have their own brushes; with one brush for all groups the painting goes ahead.
int VelmorEntity::PreloadBaseBrushInfo() {
  if (!BaseMesh_Preload) return 0;
  if (AllOneBaseBrush != 1 && BaseBrushNameInfo.empty()) return 0;
  return PaintFromNames(*BaseMesh_Preload, "VelmorEntity->PreloadBaseBrushInfo",
                        VelmorGame::StandardBrush);
}

// Derives the shadow mesh's brushes from those the base mesh holds now, so the base mesh has to be
// painted first and this run again after its brushes change.
int VelmorEntity::InstantiateShadowBrushInfo() {
  if (!ShadowMesh || !ShadowBrushesWanted()) return 0;
  // Gives null for an index outside the base mesh's brushes, so an entry left over from a mesh
  // with more groups can't read past the end.
  auto baseBrush = [this](int b) -> std::shared_ptr<VelmorBrush> {
    if (!BaseMesh || b < 0 || b >= static_cast<int>(BaseMesh->Brush.size())) return nullptr;
    return BaseMesh->Brush[static_cast<std::size_t>(b)];
  };
  if (AllOneShadowBrush == 1) {
    // Here -1 means the shared caster brush, while in the per-group branch it means base brush 0.
    // With {-1, 2}, this branch paints the caster everywhere; the other gives group 0 the brush
    // made for base brush 0 and group 1 the one made for base brush 2.
    const int b = ShadowBrushInfo.empty() ? -1 : ShadowBrushInfo[0];
    const auto& caster = VelmorShadowMappingSystem::ShadowCasterBrush;
    ShadowMesh->Paint(b == -1 ? caster : ShadowBrushFor(baseBrush(b)), -1, 0);
  } else {
    for (std::size_t i = 0; i < ShadowBrushInfo.size(); ++i) {
      const int b = ShadowBrushInfo[i] == -1 ? 0 : ShadowBrushInfo[i];
      const std::shared_ptr<VelmorBrush> base = baseBrush(b);
      if (!base) {
        if (VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get()) {
          engine->AddToLog(
              "*Exception* - VelmorEntity->InstantiateShadowBrushInfo - BaseMesh.Brush[" +
              std::to_string(b) + "] is Null - Name:" + Name);
        }
        // The group keeps the brush it had, and the remaining groups are still painted.
        continue;
      }
      ShadowMesh->Paint(ShadowBrushFor(base), static_cast<int>(i), 0);
    }
  }
  ShadowMesh->PaintFallback(VelmorGame::StandardBrush, -1, 0);
  return 0;
}

// Flag 1 looks the brushes up again from the recorded names, and does nothing if there are none to
// use; any other value reapplies the brushes the mesh already holds.
int VelmorEntity::Repaint(int flag) {
  if (!BaseMesh) return 0;
  if (flag == 1) {
    if (AllOneBaseBrush == 1 || !BaseBrushNameInfo.empty()) PaintFromNames(*BaseMesh);
    return 0;
  }
  RepaintHeldBrushes(*BaseMesh);
  return 0;
}

int VelmorEntity::UpdateDynamicShadowmap() {
  if (!BaseMesh) return 0;
  const std::size_t n = AllOneBaseBrush == 1 ? 1 : BaseMesh->Brush.size();
  // The second bound matters when one brush serves all groups: n is then 1 even if the brush list
  // is empty.
  for (std::size_t i = 0; i < n && i < BaseMesh->Brush.size(); ++i) {
    if (BaseMesh->Brush[i]) BaseMesh->Brush[i]->UpdateDynamicShadowMap();
  }
  // The maps are refreshed first, so that the repaint applies brushes that already carry them.
  return Repaint(0);
}

int VelmorEntity::UpdateShadows() {
  if (!VelmorGame::CurrentLevel) return 0;
  for (const auto& [name, object] : VelmorGame::CurrentLevel->ObjectList) {
    auto* entity = dynamic_cast<VelmorEntity*>(object.get());
    if (entity && entity->IsShadowReceivingEnabled() == 1) entity->UpdateShadow();
  }
  return 0;
}

// Reads nothing from the entity: the light matrix goes into one shader shared by all shadow
// receivers, so LightViewProjectionMatrix must be up to date before the call.
int VelmorEntity::UpdateShadow() {
  if (const auto& shader = VelmorBrushEffect_ShadowMappingShadow::SharedShader) {
    shader->SetEffectParamMatrix("LightVPMatrix",
                                 VelmorShadowMappingSystem::LightViewProjectionMatrix);
  }
  return 0;
}

int VelmorEntity::EnableShadowCasting() {
  ShadowCastingEnabled = 1;
  if (ShadowMesh) ShadowMesh->EnableShadowCasting();
  return 0;
}

int VelmorEntity::DisableShadowCasting() {
  ShadowCastingEnabled = 0;
  if (ShadowMesh) ShadowMesh->DisableShadowCasting();
  return 0;
}

// Receiving is switched on the base mesh, casting on the shadow mesh. In both cases the entity's
// own flag is set even when that mesh is absent.
int VelmorEntity::EnableShadowReceiving() {
  ShadowReceivingEnabled = 1;
  if (BaseMesh) BaseMesh->EnableShadowReceiving();
  return 0;
}

int VelmorEntity::DisableShadowReceiving() {
  ShadowReceivingEnabled = 0;
  if (BaseMesh) BaseMesh->DisableShadowReceiving();
  return 0;
}

// The mesh's copy of the flag is set before ReapplyBrushes so that the reapplied brushes follow
// the new choice. The shadow brushes come last because they derive from the base brushes.
int VelmorEntity::EnableDynamicLighting() {
  bUseFallbackMaterials = 0;
  if (BaseMesh) {
    BaseMesh->bUseFallbackMaterials = 0;
    BaseMesh->ReapplyBrushes(0);
  }
  return InstantiateShadowBrushInfo();
}

// Only the base mesh changes here; the shadow mesh keeps the brushes it has.
int VelmorEntity::DisableDynamicLighting() {
  bUseFallbackMaterials = 1;
  if (BaseMesh) {
    BaseMesh->bUseFallbackMaterials = 1;
    BaseMesh->ReapplyBrushes(0);
  }
  return 0;
}
