/*
 * Lets a mesh entity bake its own lightmap by handing its engine mesh and the caller's settings,
 * unchanged, to the low-level baker.
 */
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/lightmap/VelmorLowLevelLightmapper.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"

std::string Velmor3DMesh::GenerateLightmap(int width, int height, int set, int keep, int level,
                                           int blurRadius, std::string& textureFile,
                                           std::string& meshFile, float offsetX, float offsetY,
                                           float offsetZ) {
  CTVMesh* mesh = EngineObject();
  // Without an engine mesh nothing is baked, and both file name arguments keep the caller's
  // values.
  if (!mesh) return "";
  return VelmorLowLevelLightmapper::LightMapMesh(*mesh, width, height, set, keep, level, blurRadius,
                                                 textureFile, meshFile, offsetX, offsetY, offsetZ);
}
