#pragma once
// Placeholder level objects for a sound source and a listener: they hold nothing of their own, set
// no object type and are never loaded from or written to a level; a prefab can still hold one.

#include "game/world/objects/VelmorBaseObject.h"

class VelmorSoundEmitter : public VelmorBaseObject {
 public:
  int Destroy() override { return VelmorBaseObject::Destroy(); }
};

class VelmorSoundListener : public VelmorBaseObject {
 public:
  int Destroy() override { return VelmorBaseObject::Destroy(); }
};
