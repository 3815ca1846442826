#pragma once
// The 3D engine's index of one light, set by the graphics engine's light makers.

class Velmor3DLight {
 public:
  int TVLightHandle = 0;
};
