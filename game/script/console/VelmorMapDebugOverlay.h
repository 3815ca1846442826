#pragma once
// The grid numbers over the level: one label per column and per row of the current level's tile
// grid, each following its world point on screen (column i at the grid's x offset + i on the first
// row, row i at its z offset + i on the first column), on the in-game text interface. The console's
// "showpaths" and "hidepaths" make and remove them. Class-wide; never instantiated.

#include <memory>
#include <vector>

class VelmorGUITextOverlay;

class VelmorMapDebugOverlay {
 public:
  VelmorMapDebugOverlay() = delete;

  // Labels of an overlay already shown are destroyed first, so that they do not stay behind.
  static int Create();
  static int Destroy();
  static const std::vector<std::shared_ptr<VelmorGUITextOverlay>>& Columns();
  static const std::vector<std::shared_ptr<VelmorGUITextOverlay>>& Rows();
};
