#pragma once
// One level object's record of the areas that can hide it. The occlusion manager fills it and the
// areas hide and show the object by it; until occlusion exists the record stays empty.

#include <map>
#include <memory>
#include <string>

class VelmorArea;

class VelmorOcclusionController {
 public:
  // The areas the object follows, by name.
  std::map<std::string, std::weak_ptr<VelmorArea>> Areas;
  int AreasOccluded = 0;
  int TotalAreas = 0;

  // Forgets every area and sets both counters to 0.
  int Destroy() {
    Areas.clear();
    AreasOccluded = 0;
    TotalAreas = 0;
    return 0;
  }
};
