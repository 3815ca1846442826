#pragma once
// The mouse pointer as the game reads it: the position in screen pixels of the render window,
// kept up to date by the GUI's input update.

class VelmorMouseState {
 public:
  inline static int X = 0;
  inline static int Y = 0;
  static int GetPosition(int& x, int& y) {
    x = X;
    y = Y;
    return 0;
  }
};
