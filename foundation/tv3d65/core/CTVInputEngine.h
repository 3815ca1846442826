#pragma once
// Keyboard and mouse input of the engine. Key codes are keyboard scan codes; mouse buttons are
// numbered 0 to 3. Members on a wrapper whose handle names no input object do nothing and answer 0.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

class CTVInputEngine : public CTVBaseClass {
 public:
  std::string Internal_GetClass() const override { return "CTVInputEngine"; }
  static int Internal_DestroyBM(TVHandle handle);

  static std::shared_ptr<CTVInputEngine> create();
  // 1 once the devices are ready.
  int Initialize(int keyboard = 1, int mouse = 1);
  int IsKeyPressed(int key);
  // Movement and wheel since the previous call; buttons 1 to 4 held (1) or not (0).
  int GetMouseState(int& x, int& y, int& button1, int& button2, int& button3, int& button4,
                    int& roll);
  // Absolute pointer position and accumulated wheel; the buttons one change per call, oldest
  // first, so a click between two reads is seen pressed and then released.
  int GetAbsMouseState(int& x, int& y, int& button1, int& button2, int& button3, int& button4,
                       int& roll);
  int SetMouseSensitivity(float sensitivity);
  int GetMousePosition(int& x, int& y);
  // The key changes since the last call, oldest first, at most 1,024 per call (the rest come with
  // the next call); `keys` is replaced by a new array of `count` records.
  int GetKeyBuffer(std::vector<cTV_KEYDATA>& keys, int& count);
  int SetRepetitionDelay(int delay, int rate);
  // One byte per scan code (1 held), as many as the array holds (up to 256).
  int GetKeyPressedArray(std::span<std::uint8_t> keys);
  int GetASCIIFromKey(int key);
  int ForceUpdate();
  int SetMousePosition(int x, int y);
  int IsMouseButtonPressed(int button);
  int ClearKeyBuffer();
  int EnableWindowsKey(int enable);
};
