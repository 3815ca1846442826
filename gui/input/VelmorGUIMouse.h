#pragma once
// The mouse as the GUI sees it: the game's mouse state mapped into the 1024 x 768 virtual screen
// once a step, with the previous step's values beside it so that gadgets see presses, releases
// and movement, and the GUI's own cursor drawn over everything. All state is class-wide; the GUI
// system holds the one object.
//
// A press begins in a step where Button1 = 1 and PreviousButton1 = 0, a release where Button1 = 0
// and PreviousButton1 = 1. Positions over the letterbox bars lie outside 0..1023 / 0..767 and are
// not clamped.

#include <memory>

struct qnUVSection;

// The cursor's image in the theme.
inline constexpr const char* XMLNAME_MouseCursorNormalStatic = "Mouse01_NormalStatic.png";

class VelmorGUIMouse {
 public:
  inline static std::shared_ptr<qnUVSection> CursorImage;
  inline static int Initialized = 0;
  inline static int X = 0, Y = 0;
  inline static int Button1 = 0, Button2 = 0, Button3 = 0, Button4 = 0;
  inline static int Wheel = 0;
  inline static int PreviousX = 0, PreviousY = 0;
  inline static int PreviousButton1 = 0, PreviousButton2 = 0, PreviousButton3 = 0,
                    PreviousButton4 = 0;
  inline static int PreviousWheel = 0;
  inline static int CursorHidden = 0;

  // Init once.
  static int Initialize();
  // Hides the system cursor and takes the cursor image from the theme.
  static int Init();
  static int Shutdown() { return 0; }
  // Nothing in the game calls it; it completes the class's operations.
  static int ShowCursor();
  static int HideCursor();
  // Nothing in the game calls it; it completes the class's operations.
  static int ToggleCursorHidden();
  static int GetXChange() { return X - PreviousX; }
  static int GetYChange() { return Y - PreviousY; }
  // Move the mouse (virtual coordinates): the 3D engine's input learns the new position, and in a
  // window the system cursor follows.
  static int SetX(int x);
  static int SetY(int y);
  static int SetPosition(int x, int y);
  // Keeps the previous values, then reads the game's mouse state and maps it into the virtual
  // screen.
  static int Update();
  // Draws the cursor (between the begin and end of 2D drawing) unless hidden.
  static int Render();
  static int ForceHardwareMouseUpdate();
};
