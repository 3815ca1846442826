#pragma once
// The scene-wide side of lightmapping: the colours and switches a bake reads, and the baking point
// lights made from the level's point lights. Type functions only; the state is class-wide.

#include "foundation/tv3d65/core/TVValueRecords.h"

class VelmorLightmapper {
 public:
  static cTV_COLOR SkyColor, GroundColor, AmbientColor;
  static int DiffusePass;  // 1: texels take the point lights' term
  // The up vector of the sky and ground blend, and the one the hemisphere's own axis points along.
  static cTV_3DVECTOR BlendUp, HemisphereUp;

  static int SetAmbient(float r, float g, float b);
  static int SetSkyColor(float r, float g, float b);
  static int SetGroundColor(float r, float g, float b);
  static int EnableDiffusePass();
  static int DisableDiffusePass();
  // Baking lights for the game's point lights (spot and directional lights are not baked).
  static int CreateLights();
  static int DestroyLights();
};
