#pragma once
// Prefabs: the class-wide per-step update. The prefabs come with the world.

class VelmorPrefab {
 public:
  static int UpdateAll() { return 0; }
};
