/*
 * Stores the class-wide colours, up vectors and diffuse switch of a bake, and turns the engine
 * host's point lights into baking lights. The setters only store values, with alpha fixed at 1. A
 * registered reset puts the settings back to their starting values; the baking lights are not part
 * of it.
 */
#include "engine/render/lightmap/VelmorLightmapper.h"

#include "engine/host/EngineHost.h"
#include "engine/render/lightmap/VelmorLightmapPointLight.h"
#include "foundation/core/ClassStateRegistry.h"

cTV_COLOR VelmorLightmapper::SkyColor{1, 1, 1, 1};
cTV_COLOR VelmorLightmapper::GroundColor{0, 0, 0, 1};
cTV_COLOR VelmorLightmapper::AmbientColor{0, 0, 0, 1};
int VelmorLightmapper::DiffusePass = 0;
cTV_3DVECTOR VelmorLightmapper::BlendUp{0, 1, 0};
cTV_3DVECTOR VelmorLightmapper::HemisphereUp{0, 1, 0};

namespace {
// These values repeat the initialisers above, so a new default has to be entered in both places.
const velmor::ClassStateReset kSettings("VelmorLightmapper", velmor::StateLayer::Engine, [] {
  VelmorLightmapper::SkyColor = {1, 1, 1, 1};
  VelmorLightmapper::GroundColor = {0, 0, 0, 1};
  VelmorLightmapper::AmbientColor = {0, 0, 0, 1};
  VelmorLightmapper::DiffusePass = 0;
  VelmorLightmapper::BlendUp = {0, 1, 0};
  VelmorLightmapper::HemisphereUp = {0, 1, 0};
});
}  // namespace

int VelmorLightmapper::SetAmbient(float r, float g, float b) {
  AmbientColor = {r, g, b, 1};
  return 0;
}

int VelmorLightmapper::SetSkyColor(float r, float g, float b) {
  SkyColor = {r, g, b, 1};
  return 0;
}

int VelmorLightmapper::SetGroundColor(float r, float g, float b) {
  GroundColor = {r, g, b, 1};
  return 0;
}

int VelmorLightmapper::EnableDiffusePass() {
  DiffusePass = 1;
  return 0;
}

int VelmorLightmapper::DisableDiffusePass() {
  DiffusePass = 0;
  return 0;
}

int VelmorLightmapper::CreateLights() {
  // The old baking lights go first, so a repeated call replaces the set instead of doubling it.
  VelmorLightmapPointLight::DestroyAll();
  for (const velmor::EngineHost::PointLight& l : velmor::EngineHost::Get().PointLights()) {
    VelmorLightmapPointLight::Create(l.Position.x, l.Position.y, l.Position.z, l.Diffuse.r,
                                     l.Diffuse.g, l.Diffuse.b, l.Range, 0, 0, 0);
  }
  return 0;
}

int VelmorLightmapper::DestroyLights() {
  return VelmorLightmapPointLight::DestroyAll();
}
