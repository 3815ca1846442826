/*
 * Keeps the baking lights in two parallel static containers: owned_ holds the objects, and List
 * links them through a member inside each light. Create and DestroyAll must change both together.
 */
#include "engine/render/lightmap/VelmorLightmapPointLight.h"

#include "foundation/core/ClassStateRegistry.h"

velmor::InstanceList<VelmorLightmapPointLight> VelmorLightmapPointLight::List;
std::vector<std::unique_ptr<VelmorLightmapPointLight>> VelmorLightmapPointLight::owned_;

namespace {
const velmor::ClassStateReset kBakingLights("VelmorLightmapPointLight", velmor::StateLayer::Engine,
                                            [] { VelmorLightmapPointLight::DestroyAll(); });
}  // namespace

VelmorLightmapPointLight* VelmorLightmapPointLight::Create(float x, float y, float z, float r,
                                                           float g, float b, float range, float a0,
                                                           float a1, float a2) {
  auto light = std::make_unique<VelmorLightmapPointLight>();
  light->Position = {x, y, z};
  light->Color = {r, g, b, 1.0f};
  light->Range = range;
  light->Attenuation0 = a0;
  light->Attenuation1 = a1;
  light->Attenuation2 = a2;
  // Moving the unique_ptr afterwards leaves the light at the same address, so its link stays
  // valid. The returned pointer is non-owning and dies with DestroyAll.
  List.PushBack(light->Link);
  owned_.push_back(std::move(light));
  return owned_.back().get();
}

int VelmorLightmapPointLight::DestroyAll() {
  // Unlinked first, since the links live inside the lights that the next line frees.
  List.Clear();
  owned_.clear();
  return 0;
}
