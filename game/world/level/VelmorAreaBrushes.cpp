// An area's brushes and shadows: painting with the brush names recorded, the shadow mesh's
// shadow-caster brushes, and the switches that make its meshes cast and receive shadows.

#include <memory>

#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/effects/VelmorShadowMappingSystem.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/level/VelmorArea.h"

// Puts brushes on an area's meshes and keeps its shadow and lighting switches in step with them.
// Painting goes to the base mesh first and is then recorded through RecordBrush, so that
// Repaint(1) can find the brushes again by name. The shadow mesh is painted from what the base
// mesh holds at that moment, so the base brushes must be in place before
// InstantiateShadowBrushInfo runs. Casting concerns the shadow mesh, receiving the base mesh, and
// both flags are stored even while no mesh is loaded.
int VelmorArea::PaintBest(const std::shared_ptr<VelmorBrush>& brush, int group, int flag) {
  if (!BaseMesh) return 0;
  BaseMesh->Paint(brush, group, flag);
  AllOneBaseBrush = group == -1 ? 1 : 0;
  RecordBrush(brush, group, false);
  return 0;
}

int VelmorArea::PaintFallback(const std::shared_ptr<VelmorBrush>& brush, int group, int flag) {
  if (!BaseMesh) return 0;
  BaseMesh->PaintFallback(brush, group, flag);
  AllOneBaseFallbackBrush = group == -1 ? 1 : 0;
  RecordBrush(brush, group, true);
  return 0;
}

int VelmorArea::InstantiateShadowBrushInfo() {
  if (!ShadowMesh || !ShadowBrushesWanted()) return 0;
  // The brush base group b holds; none for -1 or a group without one.
  auto baseBrush = [this](int b) -> std::shared_ptr<VelmorBrush> {
    if (!BaseMesh || b < 0 || b >= static_cast<int>(BaseMesh->Brush.size())) return nullptr;
    return BaseMesh->Brush[static_cast<std::size_t>(b)];
  };
  // One brush for the whole mesh: an empty list or -1 takes the shared caster, while another
  // number names the base group whose brush decides.
  if (AllOneShadowBrush == 1) {
    const int b = ShadowBrushInfo.empty() ? -1 : ShadowBrushInfo[0];
    ShadowMesh->Paint(
        b == -1 ? VelmorShadowMappingSystem::ShadowCasterBrush : ShadowBrushFor(baseBrush(b)), -1,
        0);
  } else {
    // Entry i belongs to shadow group i and holds a base group number. With {2, -1}, group 0
    // follows base group 2 and group 1 is left unpainted.
    for (std::size_t i = 0; i < ShadowBrushInfo.size(); ++i) {
      const std::shared_ptr<VelmorBrush> base = baseBrush(ShadowBrushInfo[i]);
      if (base) ShadowMesh->Paint(ShadowBrushFor(base), static_cast<int>(i), 0);
    }
  }
  ShadowMesh->PaintFallback(VelmorGame::StandardBrush, -1, 0);
  return 0;
}

int VelmorArea::Repaint(int flag) {
  if (!BaseMesh) return 0;
  if (flag == 1) return PaintFromNames(*BaseMesh);
  RepaintHeldBrushes(*BaseMesh);
  return 0;
}

int VelmorArea::EnableShadowCasting() {
  ShadowCastingEnabled = 1;
  if (ShadowMesh) ShadowMesh->EnableShadowCasting();
  return 0;
}

int VelmorArea::DisableShadowCasting() {
  ShadowCastingEnabled = 0;
  if (ShadowMesh) ShadowMesh->DisableShadowCasting();
  return 0;
}

int VelmorArea::EnableShadowReceiving() {
  ShadowReceivingEnabled = 1;
  if (BaseMesh) BaseMesh->EnableShadowReceiving();
  return 0;
}

int VelmorArea::DisableShadowReceiving() {
  ShadowReceivingEnabled = 0;
  if (BaseMesh) BaseMesh->DisableShadowReceiving();
  return 0;
}

int VelmorArea::EnableDynamicLighting() {
  bUseFallbackMaterials = 0;
  if (BaseMesh) {
    BaseMesh->bUseFallbackMaterials = 0;
    BaseMesh->ReapplyBrushes(0);
  }
  // Comes after the base brushes are reapplied, because the shadow brushes are chosen from them.
  return InstantiateShadowBrushInfo();
}

int VelmorArea::DisableDynamicLighting() {
  bUseFallbackMaterials = 1;
  if (BaseMesh) {
    BaseMesh->bUseFallbackMaterials = 1;
    BaseMesh->ReapplyBrushes(0);
  }
  return 0;
}
