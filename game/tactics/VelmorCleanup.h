#pragma once
// The tactical state torn down when a level is destroyed: selection, players, the clicked soldier,
// reaction candidates, the inventory theme, the AI machine, the sight tables and the current
// mission and level.

class VelmorCleanup {
 public:
  VelmorCleanup() = delete;
  static int CleanupAll(int unused);
};
