#pragma once
// The keyboard as the GUI and the game read it, for each key code 0-255 (the 3D engine's scan
// codes): down now, down at the start of this step, and how long it has been held. A key press
// (VelmorGUIKeyPress) is made when a key is released, so an ordinary tap gives exactly one press,
// in the step of its release; the text-input gadgets consume the presses of the step. A key that
// goes down and up within one step counts as down at the step's start (KeyWasDown), so that every
// tap reads as a release to the readers that compare the two tables.
// Each press carries the shift state of its key's going down, taken in the order of the events.
//
// Hold time runs on the game's step clock (the elapsed time given to Update). A held key repeats
// only after KeyRepeatDelay seconds of holding: 175 s, so in practice a held key gives its one
// press on release and never repeats while held.

#include <array>
#include <memory>
#include <vector>

class VelmorGUIKeyPress {
 public:
  int KeyCode = 0;
  // Whether a shift key was down when the key went down (1 or 0), so that the character a press
  // gives does not depend on how the step's events fell; -1 when not known (a press made
  // elsewhere): the shift keys' state at the time it is read.
  int Shifted = -1;

  // A new press of the key, appended to this step's presses.
  static std::shared_ptr<VelmorGUIKeyPress> create(int code);
  static void Clear();
  // This step's presses, oldest first.
  inline static std::vector<std::shared_ptr<VelmorGUIKeyPress>> Presses;
};

class VelmorGUIKeyboard {
 public:
  static constexpr float KeyRepeatDelay = 175.0f;

  inline static std::array<int, 256> KeyIsDown{};
  inline static std::array<int, 256> KeyWasDown{};
  inline static std::array<float, 256> KeyHoldTime{};
  // Whether a shift key was down when each key last went down (-1 before it did).
  inline static std::array<int, 256> KeyShiftedWhenDown = [] {
    std::array<int, 256> shifts{};
    shifts.fill(-1);
    return shifts;
  }();
  inline static int Initialized = 0;
  // The names the key responses and the engine's key queries read the tables by.
  inline static std::array<int, 256>& KeyState = KeyIsDown;
  inline static std::array<int, 256>& PreviousKeyState = KeyWasDown;

  static int Initialize();
  static int Shutdown();
  // One game step of elapsed seconds: last step's presses go, hold times grow, then this step's
  // key changes from the 3D engine's keyboard buffer are taken in order.
  static int Update(float elapsed);
  // Whether either shift key is down now.
  static bool ShiftDown();
};
