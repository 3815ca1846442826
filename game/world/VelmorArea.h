#pragma once
// A level area as the path grid uses it: its global bounding box on the ground, and the look-up of
// the area that contains a ground point. Areas' meshes and occlusion come with the world.

#include <memory>

#include "game/world/VelmorBaseObject.h"

class VelmorArea : public VelmorBaseObject {
 public:
  // What a level file needs of an area until the area file comes: its type code and its name.
  VelmorArea() { VelmorArea::SetObjectType(); }
  int SetObjectType() override {
    ObjectType = OBJECTTYPE_AREA;
    return 0;
  }
  int SaveToNode(xmlNode* element) override;

  // Global bounding box on the ground.
  float MinX = 0.0f, MinZ = 0.0f, MaxX = 0.0f, MaxZ = 0.0f;

  // The first area of the current level whose box holds the point (min.x < x <= max.x,
  // min.z <= z <= max.z), else null.
  static std::shared_ptr<VelmorArea> FindByCoords(float x, float z);
};
