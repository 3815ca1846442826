#pragma once
// The base of every level object, as far as the game's start-up calls it: the class-wide set-up.
// The objects come with the world.

class VelmorBaseObject {
 public:
  virtual ~VelmorBaseObject() = default;
  static int Init() { return 0; }
};
