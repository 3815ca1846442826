/*
 * Update samples the engine's mouse into one snapshot and derives the changes by subtracting the
 * saved previous one, so CopyCurrentToPrevious must run before the new values are stored. A
 * requested hold replaces the movement with the distance from an anchor on the screen.
 */
#include "gui/input/VelmorMouseState.h"

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "platform/os/Cursor.h"

int VelmorMouseState::GetState(int& mx, int& my, int& mb1, int& mb2, int& mb3, int& mb4,
                               int& roll) const {
  mx = MX;
  my = MY;
  mb1 = MB1;
  mb2 = MB2;
  mb3 = MB3;
  mb4 = MB4;
  roll = Roll;
  return 0;
}

int VelmorMouseState::CopyCurrentToPrevious() {
  previous_MX = MX;
  previous_MY = MY;
  previous_MB1 = MB1;
  previous_MB2 = MB2;
  previous_MB3 = MB3;
  previous_MB4 = MB4;
  previous_Roll = Roll;
  return 0;
}

int VelmorMouseState::Update() {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (!engine) return 0;
  ObstructedByGUI = 0;
  CopyCurrentToPrevious();
  if (!platform::os::Cursor::GetPosition(GlobalMX, GlobalMY)) GlobalMX = GlobalMY = -1;
  // Position and wheel start from the last values, so they stay unchanged if the engine writes
  // nothing; buttons start as up.
  int x = MX, y = MY, b1 = 0, b2 = 0, b3 = 0, b4 = 0, roll = Roll;
  engine->GetMouseState(x, y, b1, b2, b3, b4, roll);
  MX = x, MY = y, Roll = roll;
  MB1 = b1 != 0, MB2 = b2 != 0, MB3 = b3 != 0, MB4 = b4 != 0;
  // The first snapshot has nothing to compare with: no movement, no clicks.
  if (first_) CopyCurrentToPrevious();
  first_ = false;
  MB1C = MB1 - previous_MB1;
  MB2C = MB2 - previous_MB2;
  MB3C = MB3 - previous_MB3;
  MB4C = MB4 - previous_MB4;
  RollC = Roll - previous_Roll;
  if (HoldMouse == 0) {
    MXC = MX - previous_MX;
    MYC = MY - previous_MY;
    HeldLastFrame = 0;
  } else {
    MXC = GlobalMX - HoldGlobalX;
    MYC = GlobalMY - HoldGlobalY;
    // The first held step only sets the anchor. Later, with the anchor at 400 and the pointer at
    // 412, MXC is 12.
    if (HeldLastFrame == 0) {
      HoldGlobalX = GlobalMX;
      HoldGlobalY = GlobalMY;
      HoldX = MX;
      HoldY = MY;
      MXC = MYC = 0;
    }
    platform::os::Cursor::SetPosition(HoldGlobalX, HoldGlobalY);
    HoldMouse = 0;
    HeldLastFrame = 1;
  }
  X = MX, Y = MY;
  return 0;
}
