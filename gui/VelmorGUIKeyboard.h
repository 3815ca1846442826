#pragma once
// The keyboard as the game reads it: the key states of this step and of the previous one, indexed
// by key code 0-255 (1 = down), filled once a step by the GUI's input update.

#include <array>

class VelmorGUIKeyboard {
 public:
  inline static std::array<int, 256> KeyState{};
  inline static std::array<int, 256> PreviousKeyState{};
};
