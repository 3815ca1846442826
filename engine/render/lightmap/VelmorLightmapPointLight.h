#pragma once
// A point light the lightmap baker lights texels with, made from a level's point light for the
// length of a bake. The class-wide list holds them in creation order.

#include <memory>
#include <vector>

#include "foundation/core/InstanceList.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

class VelmorLightmapPointLight {
 public:
  velmor::ListLink<VelmorLightmapPointLight> Link{this};
  cTV_3DVECTOR Position;
  cTV_COLOR Color;
  float Range = 0.0f;  // kept as the level gives it; the light's term does not use it
  float Attenuation0 = 0.0f, Attenuation1 = 0.0f, Attenuation2 = 0.0f;

  static velmor::InstanceList<VelmorLightmapPointLight> List;

  // Appends a light (colour alpha 1) to the class-wide list.
  static VelmorLightmapPointLight* Create(float x, float y, float z, float r, float g, float b,
                                          float range, float a0, float a1, float a2);
  static int DestroyAll();
  static int Count() { return static_cast<int>(List.Size()); }
  // The listed lights by position, read without touching the list (the bake's threads share it).
  static const std::vector<std::unique_ptr<VelmorLightmapPointLight>>& All() { return owned_; }

 private:
  static std::vector<std::unique_ptr<VelmorLightmapPointLight>> owned_;
};
