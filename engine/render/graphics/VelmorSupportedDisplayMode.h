#pragma once
// One full-screen display mode the device offers. Making one appends it to the class-wide list of
// display modes, which the capability cache fills (once per capability read) and the display-mode
// enumerations of the graphics engine walk.

#include <memory>
#include <vector>

class VelmorSupportedDisplayMode {
 public:
  // A new mode, appended to List().
  static std::shared_ptr<VelmorSupportedDisplayMode> Create(int width, int height, int format);
  static std::vector<std::shared_ptr<VelmorSupportedDisplayMode>>& List();
  static void ClearList();
  // 1 when a mode with exactly these values is listed, else 0.
  static int ModeIsAvailable(int width, int height, int format);
  // 1 when this mode sorts after `other` (by Format, then Height, then Width), else -1; never 0.
  int Compare(const VelmorSupportedDisplayMode& other) const;
  // Sorts the list by Compare; equal modes keep their order.
  static void SortList();

  int Height = 0;
  int Width = 0;
  int Format = 0;
};
