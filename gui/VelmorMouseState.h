#pragma once
// The mouse as the game reads it: one snapshot per game step of the pointer (render-window and
// screen pixels), its movement, the wheel and the buttons with their change flags (a change above 0
// is a press, below 0 a release). The class-wide position is what mouse picking asks for.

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

  int MX = 0, MY = 0;              // position in the render window
  int MXC = 0, MYC = 0;            // movement since the previous snapshot
  int GlobalMX = 0, GlobalMY = 0;  // position on the screen
  int Roll = 0, RollC = 0;         // wheel and its change
  int MB1 = 0, MB2 = 0, MB3 = 0;   // buttons held
  int MB1C = 0, MB2C = 0, MB3C = 0;

 private:
  bool first_ = true;
};
