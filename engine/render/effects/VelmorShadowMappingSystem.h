#pragma once
// Dynamic shadow mapping: the per-frame shadow-map pass and the shadow textures brushes take.
// The maps, lights and shaders come with the shadow system itself; until then there are no
// textures and the pass draws nothing.

#include <memory>

class VelmorBrush;
class VelmorTexture;

class VelmorShadowMappingSystem {
 public:
  static int Update() { return 0; }
  // Puts the depth texture (and with soft shadows the shadow texture) into the brush stages its
  // effect names.
  static int UpdateBrush(VelmorBrush& brush);

  static std::shared_ptr<VelmorTexture> DepthTexture;
  static std::shared_ptr<VelmorTexture> ShadowTexture;
  static int SoftShadows;
};
