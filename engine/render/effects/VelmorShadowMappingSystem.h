#pragma once
// Dynamic shadow mapping: the per-frame shadow-map pass. The maps, lights and shaders come with
// the shadow system itself.

class VelmorShadowMappingSystem {
 public:
  static int Update() { return 0; }
};
