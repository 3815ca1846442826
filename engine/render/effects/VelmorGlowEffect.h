#pragma once
// The glow post-effect: a pre-pass that renders the glowing entities into the glow surface and a
// composite over the frame. The surfaces and shaders come with the glow effect itself.

class VelmorGlowEffect {
 public:
  int Update() { return 0; }
  int Render() { return 0; }
};
