#pragma once
// Level entities: the class-wide per-step update, and what the path grid asks of an entity: whether
// it is enabled, whether it obstructs paths and the marking of the tiles under it. The entities
// come with the world.

#include "game/world/VelmorBaseObject.h"

class VelmorEntity : public VelmorBaseObject {
 public:
  // What a level file needs of an entity until the entity file comes: its type code and its name.
  VelmorEntity() { VelmorEntity::SetObjectType(); }
  int SetObjectType() override {
    ObjectType = OBJECTTYPE_ENTITY;
    return 0;
  }
  int SaveToNode(xmlNode* element) override;
  int AcceptsOnUseScripts() override { return 1; }
  int AcceptsOnOpenScripts() override { return 1; }
  int AcceptsOnCloseScripts() override { return 1; }
  int AcceptsOnExplodeScripts() override { return 1; }
  int AcceptsOnHitScripts() override { return 1; }
  int AcceptsOnDestroyScripts() override { return 1; }

  static int UpdateAll(float /*delta*/) { return 0; }
  static int WakeLoose() { return 0; }

  int Enabled = 1;
  int ObstructPaths = 0;
  // Ground footprint around the position (half extents along x and z).
  float FootprintHalfX = 0.0f, FootprintHalfZ = 0.0f;

  virtual int AffectsPaths() { return ObstructPaths; }
  // Sets (1) or clears (0) OccupiedByEntity on the current level's tiles under the footprint.
  virtual int PlotInPathSystem(int value);
};
