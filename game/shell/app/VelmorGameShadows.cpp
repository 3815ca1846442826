// What the dynamic shadows ask of the loaded level, in the level's map order: the areas first, then
// the entities that receive shadows. The engine's shadow pass reaches these through the host.

#include <memory>

#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorArea.h"
#include "game/world/level/VelmorLevel.h"

namespace {

// Calls f with the base mesh of every area, then of every entity that receives shadows.
template <class F>
void ForEachReceiverMesh(F&& f) {
  if (!VelmorGame::CurrentLevel) return;
  const auto& objects = VelmorGame::CurrentLevel->ObjectList;
  for (const auto& [name, object] : objects) {
    if (auto* area = dynamic_cast<VelmorArea*>(object.get()); area && area->BaseMesh) {
      f(*area->BaseMesh);
    }
  }
  for (const auto& [name, object] : objects) {
    auto* entity = dynamic_cast<VelmorEntity*>(object.get());
    if (entity && entity->BaseMesh && entity->IsShadowReceivingEnabled() == 1) {
      f(*entity->BaseMesh);
    }
  }
}

// The mesh's brushes take the shadow textures again, and the mesh is painted with them.
void UpdateDynamicShadowmap(Velmor3DMesh& mesh) {
  for (std::size_t group = 0; group < mesh.Brush.size(); ++group) {
    if (!mesh.Brush[group]) continue;
    mesh.Brush[group]->UpdateDynamicShadowMap();
    mesh.Repaint(mesh.AllOneBrush == 1 ? -1 : static_cast<int>(group));
  }
}

}  // namespace

int VelmorGame::UpdateObjectShadows() {
  if (!CurrentLevel) return 0;
  VelmorArea::UpdateShadows();
  return VelmorEntity::UpdateShadows();
}

int VelmorGame::RenderShadowReceivers() {
  ForEachReceiverMesh([](Velmor3DMesh& mesh) { mesh.Render(0); });
  return 0;
}

int VelmorGame::LinkObjectsToShadows() {
  if (!CurrentLevel) return 0;
  for (const auto& [name, object] : CurrentLevel->ObjectList) {
    if (auto* area = dynamic_cast<VelmorArea*>(object.get())) area->UpdateDynamicShadowmap();
  }
  for (const auto& [name, object] : CurrentLevel->ObjectList) {
    auto* entity = dynamic_cast<VelmorEntity*>(object.get());
    if (entity && entity->BaseMesh && entity->IsShadowReceivingEnabled() == 1) {
      UpdateDynamicShadowmap(*entity->BaseMesh);
    }
  }
  return 0;
}
