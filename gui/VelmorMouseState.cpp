/*
 * Reads the mouse from the graphics engine once per Update and compares it with the previous
 * snapshot, so the differences must be taken before the fields are overwritten.
 */
#include "gui/VelmorMouseState.h"

#include "engine/render/graphics/VelmorGraphicsEngine.h"

int VelmorMouseState::Update() {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (!engine) return 0;
  int x = MX, y = MY, b1 = 0, b2 = 0, b3 = 0, b4 = 0, roll = Roll;
  engine->GetMouseState(x, y, b1, b2, b3, b4, roll);
  // The first snapshot has nothing to compare with: no movement, no clicks.
  MXC = first_ ? 0 : x - MX;
  MYC = first_ ? 0 : y - MY;
  RollC = first_ ? 0 : roll - Roll;
  // Up before and down now gives 1 - 0 = 1, the reverse 0 - 1 = -1, and a button held in both
  // snapshots 0.
  MB1C = first_ ? 0 : (b1 != 0) - (MB1 != 0);
  MB2C = first_ ? 0 : (b2 != 0) - (MB2 != 0);
  MB3C = first_ ? 0 : (b3 != 0) - (MB3 != 0);
  first_ = false;
  MX = x, MY = y, Roll = roll;
  MB1 = b1 != 0, MB2 = b2 != 0, MB3 = b3 != 0;
  GlobalMX = x, GlobalMY = y;
  X = x, Y = y;
  return 0;
}
