#pragma once
// The two directional lights of the dynamic lighting and the wind of wind-blown foliage: class-wide
// values that every effect lighting with them receives, at once when they change and when an
// effect sets up its shader later.

#include "foundation/tv3d65/core/TVValueRecords.h"

class VelmorWindSystem {
 public:
  // Only x, y and z change; w stays 0.
  static int SetWindVector(float x, float y, float z);
  static int UpdateWind();
  static cTV_4DVECTOR WindVector;
};

class VelmorDynamicLightSystem {
 public:
  // Direction and colour of each light; only x, y and z change (w stays 0 for directions and 1
  // for colours).
  static int SetLightOne(float dx, float dy, float dz, float r, float g, float b);
  static int SetLightTwo(float dx, float dy, float dz, float r, float g, float b);
  static int SetLights(float dx1, float dy1, float dz1, float r1, float g1, float b1, float dx2,
                       float dy2, float dz2, float r2, float g2, float b2);
  static int UpdateLight1();
  static int UpdateLight2();
  static int ForceUpdate();

  // Called by each effect class as its shader is set up: the current lights for that class.
  static int ShadowMappingShadowShaderInit();
  static int AlphaTestedShadowMappingShadowShaderInit();
  static int AlphaTestedWindBlownShadowMappingShadowShaderInit();
  static int ActorNormalSpecularColorOneLightShaderInit();
  static int BasicMaterialShaderInit();

  static cTV_4DVECTOR LightOneDirection, LightOneColour, LightTwoDirection, LightTwoColour;
};
