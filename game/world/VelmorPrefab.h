#pragma once
// Prefabs: groups of level objects that move as one. What the base object needs of them is here
// (the type code, the pivot the members hang from and the members by name); loading, the per-step
// update and the rest come with the prefab itself.

#include <string>

#include "game/world/VelmorBaseObject.h"

class VelmorPrefab : public VelmorBaseObject {
 public:
  VelmorPrefab() { VelmorPrefab::SetObjectType(); }

  static int UpdateAll() { return 0; }

  int SetObjectType() override {
    ObjectType = OBJECTTYPE_PREFAB;
    return 0;
  }

  // The prefab's members by name.
  ObjectMap ObjectList;
};
