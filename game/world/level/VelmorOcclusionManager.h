#pragma once
// Hides the areas the game camera cannot see, once per game step, and with them the objects that
// stand only in hidden areas. Class-wide functions; never instantiated.

#include <memory>

class VelmorArea;
class VelmorBaseObject;
class VelmorBoundingBox;

class VelmorOcclusionManager {
 public:
  // Each area of the current level whose box the game camera sees is shown, every other hidden.
  // Nothing in developer mode, without a level or without a game camera.
  static int Update();
  static int OccludeArea(VelmorArea& area);
  static int UnOccludeArea(VelmorArea& area);
  static int OccludeObject(VelmorBaseObject& object, VelmorArea& area);
  static int UnOccludeObject(VelmorBaseObject& object, VelmorArea& area);
  // Registers the object with every area of the current level that its box, moved to the
  // object's global position, overlaps on the ground; an object in no area is never hidden.
  static int RegisterAutomatically(VelmorBaseObject& object, const VelmorBoundingBox& box);
  // The object's first area: any earlier registration goes, and the object takes the area's state.
  static int RegisterArea(VelmorBaseObject& object, const std::shared_ptr<VelmorArea>& area);
  static int RegisterAdditionalArea(VelmorBaseObject& object,
                                    const std::shared_ptr<VelmorArea>& area);
};
