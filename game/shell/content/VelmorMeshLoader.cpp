/*
 * Finds or loads meshes by file name. LoadMesh first looks in the tree and duplicates the mesh
 * held there; a missing or null entry, or a tree already dropped by Shutdown, sends the request to
 * the graphics engine.
 */
#include "game/shell/content/VelmorMeshLoader.h"

#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/Error.h"

std::shared_ptr<VelmorMeshLoader> VelmorMeshLoader::Init() {
  auto loader = std::make_shared<VelmorMeshLoader>();
  loader->MeshTree = std::make_unique<std::map<std::string, std::shared_ptr<Velmor3DMesh>>>();
  return loader;
}

int VelmorMeshLoader::Shutdown() {
  if (MeshTree) MeshTree->clear();
  MeshTree.reset();
  return 0;
}

std::shared_ptr<Velmor3DEntity> VelmorMeshLoader::LoadMesh(const std::string& file,
                                                           const std::string& name, int a, int b) {
  // The two numbers reach the engine only; a duplicate is made without them.
  if (MeshTree) {
    auto it = MeshTree->find(file);
    if (it != MeshTree->end() && it->second) return it->second->Duplicate(name, 1);
  }
  VelmorGraphicsEngine* engine =
      velmor::CheckNotNull(VelmorGraphicsEngine::Get(), "graphics engine");
  return engine->LoadMesh(file, name, a, b);
}
