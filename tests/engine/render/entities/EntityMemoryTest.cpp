// Where meshes live: whole cache-line places of their own blocks, taken again once a mesh goes.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/entities/Velmor3DMesh.h"
#include "tests/support/EntityTestSupport.h"

namespace {

using velmor::test::EntityTest;

std::uintptr_t Address(const std::shared_ptr<Velmor3DMesh>& mesh) {
  return reinterpret_cast<std::uintptr_t>(mesh.get());
}

// A move reads the virtual table pointer and the transform the entity knows: its first 32 bytes.
bool FirstMembersInOneLine(const std::shared_ptr<Velmor3DMesh>& mesh) {
  return Address(mesh) / 64 == (Address(mesh) + 31) / 64;
}

TEST_F(EntityTest, MeshesKeepTheirFirstMembersInOneLineAndAGoneMeshsPlaceIsTakenAgain) {
  std::vector<std::shared_ptr<Velmor3DMesh>> meshes;
  for (int i = 0; i < 8; ++i) meshes.push_back(engine->CreateMesh("Crate"));
  meshes[0]->TVMeshHandle->AddFloor(0, 0, 0, 1, 1, 0);
  meshes[0]->CalculateGroups();
  meshes.push_back(std::static_pointer_cast<Velmor3DMesh>(meshes[0]->Duplicate("Copy", 0)));
  for (const auto& mesh : meshes) EXPECT_TRUE(FirstMembersInOneLine(mesh)) << Address(mesh);

  // Levels made and unmade in turn need no more places than the most meshes alive at once.
  const std::uintptr_t gone = Address(meshes[3]);
  meshes[3]->Destroy(0, 0);
  meshes[3].reset();
  auto next = engine->CreateMesh("Barrel");
  EXPECT_EQ(Address(next), gone);
  next->SetPosition(1, 2, 3);
  EXPECT_EQ(next->GetPositionVector().y, 2);
  next->Destroy(0, 0);
  for (auto& mesh : meshes)
    if (mesh) mesh->Destroy(0, 0);
}

}  // namespace
