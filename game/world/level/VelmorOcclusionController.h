#pragma once
// One level object's record of the areas that can hide it: the object is hidden only while every
// one of its areas is hidden. The occlusion manager fills it; the areas' notifications count.

#include <map>
#include <memory>

class VelmorArea;
class VelmorBaseObject;

// The object's entry with one area.
struct VelmorOcclusionRecord {
  std::weak_ptr<VelmorArea> Area;
  // 1 while this area counts as hidden for the object.
  int Occluded = 0;
};

class VelmorOcclusionController {
 public:
  // The areas the object is registered with, in the order of their addresses.
  std::map<const VelmorArea*, VelmorOcclusionRecord> Map;
  int AreasOccluded = 0;
  int TotalAreas = 0;

  // Leaves every area's occlusion list and forgets them.
  int Destroy() { return RemoveAllAreas(); }
  int RemoveAllAreas();
  // Adds the object to the area's occlusion list once; an area already recorded is left.
  int InsertArea(VelmorBaseObject& object, const std::shared_ptr<VelmorArea>& area);
  // The area's notifications; an area without a record for the object is ignored.
  int AreaIsOccluded(VelmorBaseObject& object, const VelmorArea& area);
  int AreaIsUnOccluded(VelmorBaseObject& object, const VelmorArea& area);

 private:
  // The object the lists hold (known from the first InsertArea).
  const VelmorBaseObject* owner_ = nullptr;
};
