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
  static constexpr float DefaultMaxMapHeight = 12.0f;
  // The highest point the shadow light's camera must clear (a loaded level's MaxMapHeight), and
  // whether the one-time set-up for it has run; a level load clears the flag so it runs again.
  static float MapHeight;
  static int FirstUpdateDone;
};
