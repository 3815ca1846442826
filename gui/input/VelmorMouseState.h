#pragma once
// The mouse as the game reads it: one snapshot per game step of the pointer (render-window and
// screen pixels), its movement, the wheel and the buttons with their change flags (1 pressed in
// this step, -1 released, 0 unchanged), the previous step's values, and the flag the interface
// sets when the pointer is over one of its gadgets. A caller can hold the pointer in place for a
// step (camera dragging): the step then reports the movement away from the hold point and puts
// the pointer back. The class-wide position is what mouse picking asks for. The program above the
// toolkit owns the snapshot; the GUI reaches it through its host (GUIHost::MouseState).

class VelmorMouseState {
 public:
  inline static int X = 0;
  inline static int Y = 0;
  static int GetPosition(int& x, int& y) {
    x = X;
    y = Y;
    return 0;
  }

  // Takes a new snapshot from the graphics engine's input (nothing changes without an engine).
  int Update();
  int GetState(int& mx, int& my, int& mb1, int& mb2, int& mb3, int& mb4, int& roll) const;
  int CopyCurrentToPrevious();
  // Holds the pointer for the next snapshot; call it before every step the hold should last.
  int HoldMousePosition() {
    HoldMouse = 1;
    return 0;
  }

  int GlobalMX = 0, GlobalMY = 0;  // position on the screen (-1, -1 when it cannot be read)
  int MX = 0, MY = 0;              // position in the render window
  int MXC = 0, MYC = 0;            // movement since the previous snapshot
  int MB1 = 0, MB2 = 0, MB3 = 0, MB4 = 0;
  int MB1C = 0, MB2C = 0, MB3C = 0, MB4C = 0;
  int Roll = 0, RollC = 0;  // wheel and its change
  int HoldX = 0, HoldY = 0;
  int HoldGlobalX = 0, HoldGlobalY = 0;
  int previous_MX = 0, previous_MY = 0;
  int previous_MXC = 0, previous_MYX = 0;  // never written
  int previous_MB1 = 0, previous_MB2 = 0, previous_MB3 = 0, previous_MB4 = 0;
  int previous_Roll = 0;
  // 1 when an interface gadget lies under the pointer in this step (the GUI sets it).
  int ObstructedByGUI = 0;
  int HoldMouse = 0;
  int HeldLastFrame = 0;

 private:
  bool first_ = true;
};
