/*
 * Fetches each collision event the graphics engine has counted and drops the result; without an
 * engine it does nothing.
 */
#include "game/tactics/control/VelmorPhysicsEventManager.h"

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/physics/VelmorPhysicsCollisionEvent.h"
#include "game/shell/app/VelmorGame.h"

int VelmorPhysicsEventManager::Update() {
  const auto& engine = VelmorGame::GraphicsEngine;
  if (!engine) return 0;
  const int count = engine->CountPhysicsEvents();
  for (int i = 0; i < count; ++i) engine->GetPhysicsCollisionEvent(i);
  return 0;
}
