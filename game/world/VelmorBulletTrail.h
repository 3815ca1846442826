#pragma once
// Bullet trails: the class-wide per-step update and drawing. The trails come with the world.

class VelmorBulletTrail {
 public:
  static int UpdateAll() { return 0; }
  static int RenderAll() { return 0; }
  static int AnyExist() { return 0; }
  // The trail's head in the world (the camera snaps there).
  int GetGlobalPosition(float& x, float& y, float& z) const {
    x = y = z = 0.0f;
    return 0;
  }
};
