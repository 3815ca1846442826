#include "engine/render/effects/VelmorShadowMappingSystem.h"

#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/brushes/VelmorBrushEffect.h"
#include "foundation/core/ClassStateRegistry.h"

std::shared_ptr<VelmorTexture> VelmorShadowMappingSystem::DepthTexture;
std::shared_ptr<VelmorTexture> VelmorShadowMappingSystem::ShadowTexture;
int VelmorShadowMappingSystem::SoftShadows = 0;
float VelmorShadowMappingSystem::MapHeight = VelmorShadowMappingSystem::DefaultMaxMapHeight;
int VelmorShadowMappingSystem::FirstUpdateDone = 0;

namespace {
const velmor::ClassStateReset kShadowState("VelmorShadowMappingSystem", velmor::StateLayer::Engine,
                                           [] {
                                             VelmorShadowMappingSystem::DepthTexture.reset();
                                             VelmorShadowMappingSystem::ShadowTexture.reset();
                                             VelmorShadowMappingSystem::SoftShadows = 0;
                                             VelmorShadowMappingSystem::MapHeight =
                                                 VelmorShadowMappingSystem::DefaultMaxMapHeight;
                                             VelmorShadowMappingSystem::FirstUpdateDone = 0;
                                           });
}  // namespace

int VelmorShadowMappingSystem::UpdateBrush(VelmorBrush& brush) {
  // A brush without an effect has no shadow channels.
  if (!brush.Effect) return 0;
  const int depth = brush.Effect->GetDynamicShadowMappingDepthTextureChannel();
  if (depth >= 0 && depth <= 3) brush.StageTexture(depth) = DepthTexture;
  if (SoftShadows == 1 && depth != -1) {
    const int shadow = brush.Effect->GetDynamicShadowMappingShadowTextureChannel();
    if (shadow >= 0 && shadow <= 3) brush.StageTexture(shadow) = ShadowTexture;
  }
  return 0;
}
