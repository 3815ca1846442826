#include "platform/gfx/core/SceneState.h"

namespace platform::gfx {

ObjectTable<SceneObject>& SceneTable() {
  static auto* table =
      new ObjectTable<SceneObject>(ObjectKind::Scene);  // lives until the process ends
  return *table;
}

int CurrentSceneId() {
  return SceneTable().LastId();
}

SceneObject* CurrentScene() {
  return SceneTable().Find(CurrentSceneId());
}

ObjectTable<CollisionResultObject>& CollisionResultTable() {
  static auto* table = new ObjectTable<CollisionResultObject>(
      ObjectKind::CollisionResult);  // lives until the process ends
  return *table;
}

}  // namespace platform::gfx
