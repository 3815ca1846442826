#pragma once
// Particle systems of the world. The class-wide update and render walks are what the graphics
// engine calls each step and each frame; the systems themselves come with the world objects.

class VelmorParticleSystem {
 public:
  static int UpdateAll(float /*delta*/) { return 0; }
  static int RenderAll() { return 0; }
};
