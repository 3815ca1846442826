#pragma once
// Meshes loaded once and duplicated after: the tree maps a mesh file to the mesh loaded from it.

#include <map>
#include <memory>
#include <string>

class Velmor3DMesh;
class Velmor3DEntity;

class VelmorMeshLoader {
 public:
  // A new loader with an empty tree.
  static std::shared_ptr<VelmorMeshLoader> Init();
  // Clears and drops the tree.
  int Shutdown();
  // A duplicate of the mesh kept for `file` under `name`, or the mesh the graphics engine loads.
  std::shared_ptr<Velmor3DEntity> LoadMesh(const std::string& file, const std::string& name, int a,
                                           int b);

  std::unique_ptr<std::map<std::string, std::shared_ptr<Velmor3DMesh>>> MeshTree;
};
