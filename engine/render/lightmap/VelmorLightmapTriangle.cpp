/*
 * Creates lightmap triangles, which owned_ keeps alive while List links them in the same creation
 * order, and drops them all together.
 */
#include "engine/render/lightmap/VelmorLightmapTriangle.h"

#include "foundation/core/ClassStateRegistry.h"

velmor::InstanceList<VelmorLightmapTriangle> VelmorLightmapTriangle::List;
std::vector<std::unique_ptr<VelmorLightmapTriangle>> VelmorLightmapTriangle::owned_;

namespace {
const velmor::ClassStateReset kTriangles("VelmorLightmapTriangle", velmor::StateLayer::Engine,
                                         [] { VelmorLightmapTriangle::DestroyAll(); });
}  // namespace

VelmorLightmapTriangle* VelmorLightmapTriangle::Create() {
  owned_.push_back(std::make_unique<VelmorLightmapTriangle>());
  List.PushBack(owned_.back()->Link);
  return owned_.back().get();
}

int VelmorLightmapTriangle::DestroyAll() {
  // The links sit inside the triangles, so the list lets go before owned_ frees their memory.
  List.Clear();
  owned_.clear();
  return 0;
}
