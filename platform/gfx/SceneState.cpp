/*
 * Holds the scene and collision-result tables, each built on first use; the living scene with the
 * highest id counts as the current one.
 */
#include "platform/gfx/SceneState.h"

namespace platform::gfx {

ObjectTable<SceneObject>& SceneTable() {
  static ObjectTable<SceneObject> table(ObjectKind::Scene);
  return table;
}

int CurrentSceneId() {
  return SceneTable().LastId();
}

SceneObject* CurrentScene() { return SceneTable().Find(CurrentSceneId()); }

ObjectTable<CollisionResultObject>& CollisionResultTable() {
  static ObjectTable<CollisionResultObject> table(ObjectKind::CollisionResult);
  return table;
}

}  // namespace platform::gfx
