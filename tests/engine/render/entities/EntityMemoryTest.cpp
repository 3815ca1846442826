// Where meshes live: whole cache-line places of their own blocks, taken again once a mesh goes,
// each place with sixteen side bytes beside its neighbours'.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/entities/Velmor3DEntityMemory.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "tests/support/EntityTestSupport.h"

namespace {

using velmor::test::EntityTest;

std::uintptr_t Address(const std::shared_ptr<Velmor3DMesh>& mesh) {
  return reinterpret_cast<std::uintptr_t>(mesh.get());
}

// A call through the entities' base reads the virtual table pointer and the members after it:
// the first 32 bytes lie in one line.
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

// Every byte of a place finds the same side bytes, its own: side by side in the order the places
// lie, ahead of all the block's places, for places of any size (the place found by multiplying is
// exact up to the last byte of a full block's last place).
TEST(EntityMemory, EveryByteOfAPlaceFindsItsOwnSideBytesAheadOfTheBlocksPlaces) {
  constexpr std::size_t kBlock = std::size_t{2} << 20;
  for (const std::size_t lines : {1, 7, 13, 64}) {
    SCOPED_TRACE(lines);
    const std::size_t bytes = lines * 64;
    // More places than one block holds, so a second block of the size is begun.
    const std::size_t count = kBlock / bytes + 2;
    std::vector<std::byte*> places;
    for (std::size_t i = 0; i < count; ++i)
      places.push_back(static_cast<std::byte*>(velmor::TakeEntityPlace(bytes, 64)));
    std::map<std::uintptr_t, std::uintptr_t> firstPlaceOfBlock;
    for (std::byte* place : places) {
      const auto at = reinterpret_cast<std::uintptr_t>(place);
      auto [it, fresh] = firstPlaceOfBlock.emplace(at & ~(kBlock - 1), at);
      if (!fresh && at < it->second) it->second = at;
    }
    EXPECT_GE(firstPlaceOfBlock.size(), 2u);
    const void* previousSide = nullptr;
    const std::byte* previousPlace = nullptr;
    int wrong = 0;
    for (std::byte* place : places) {
      void* side = velmor::EntitySideBytes(place);
      const auto block = reinterpret_cast<std::uintptr_t>(place) & ~(kBlock - 1);
      const auto s = reinterpret_cast<std::uintptr_t>(side);
      bool ok = side != nullptr && velmor::EntitySideBytes(place + 16) == side &&
                velmor::EntitySideBytes(place + bytes - 1) == side &&
                (s & ~(kBlock - 1)) == block && s + 16 <= firstPlaceOfBlock[block];
      // Places side by side (the free places of the size, given back earlier, come first and in
      // any order): their side bytes side by side.
      if (place == previousPlace + bytes)
        ok = ok && s == reinterpret_cast<std::uintptr_t>(previousSide) + 16;
      if (!ok && ++wrong <= 3) ADD_FAILURE() << "place " << static_cast<void*>(place);
      previousSide = side;
      previousPlace = place;
    }
    EXPECT_EQ(wrong, 0);
    for (std::byte* place : places) velmor::GiveEntityPlaceBack(place, bytes, 64);
  }
  // Memory no block holds has none.
  int onTheStack = 0;
  auto onTheHeap = std::make_unique<std::byte[]>(512);
  EXPECT_EQ(velmor::EntitySideBytes(&onTheStack), nullptr);
  EXPECT_EQ(velmor::EntitySideBytes(onTheHeap.get() + 100), nullptr);
}

// A mesh in the place of one that went knows nothing of the old one's transform: its moves move
// itself, and the old one's values, given to a later mesh, stay that mesh's.
TEST_F(EntityTest, AMeshInAGoneMeshsPlaceMovesItsOwnTransform) {
  auto gone = engine->CreateMesh("Crate");
  gone->SetPosition(5, 5, 5);
  const void* place = gone.get();
  gone->Destroy(0, 0);
  gone.reset();
  auto other = engine->CreateMesh("Barrel");
  auto next = engine->CreateMesh("Crate");
  ASSERT_EQ(static_cast<const void*>(other.get()), place);
  other->SetPosition(1, 2, 3);
  next->SetPosition(7, 8, 9);
  EXPECT_EQ(other->GetPositionVector().x, 1);
  EXPECT_EQ(next->GetPositionVector().x, 7);
  other->Destroy(0, 0);
  next->Destroy(0, 0);
}

}  // namespace
