// Loading through the graphics engine (cache, then archives, then disk) and sharing through the
// resource manager: counted duplicates, release with the last user, failed loads.

#include <filesystem>

#include "engine/render/entities/BulletTrail.h"
#include "engine/render/entities/Velmor3DActor.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/resources/VelmorResourceList.h"
#include "engine/render/resources/VelmorTexture.h"
#include "foundation/core/Error.h"
#include "foundation/tv3d65/geometry/CTVActor.h"
#include "platform/gfx/geometry/SceneMeshes.h"
#include "platform/gfx/surfaces/Textures.h"
#include "tests/support/EntityTestSupport.h"

namespace {

using velmor::test::EntityTest;
using RM = VelmorResourceManager;
using velmor::test::ReadFile;

// Asks the platform's mesh table, not an engine wrapper, so it tells whether the underlying mesh
// is still alive even after its wrapper was destroyed.
bool MeshExists(int index) {
  return platform::gfx::MeshTable().Find(index) != nullptr;
}

TEST_F(EntityTest, SharedMeshIsCountedAndReleasedWithItsLastUser) {
  Put("Data/Meshes/crate.tvm", MeshFileBytes(false));
  auto first = engine->LoadMesh("Data/Meshes/crate.tvm", "Crate", 1, 1);
  // The cache goes by path, not by name, so "Crate2" joins the existing record: one entry, two
  // users.
  auto second = engine->LoadMesh("Data/Meshes/crate.tvm", "Crate2", 1, 1);
  ASSERT_EQ(RM::GetMeshMapSize(), 1);
  auto record = RM::Meshes().at("Data/Meshes/crate.tvm");
  EXPECT_EQ(record->RefCount, 2);
  auto base = record->Mesh;
  // The record keeps a base mesh of its own, from which the users' meshes are duplicated. It is
  // disabled and moved far away so that it takes no part in the scene, and it is not counted as a
  // user.
  EXPECT_EQ(base->getName(), "Crate_BaseDuplicate");
  EXPECT_EQ(base->Enabled, 0);
  EXPECT_FLOAT_EQ(base->GetPositionVector().z, -50000.0f);
  EXPECT_EQ(first->getName(), "Crate");
  EXPECT_EQ(first->Enabled, 1);
  EXPECT_EQ(first->Filename, "Data/Meshes/crate.tvm");
  EXPECT_NE(first->getIndex(), second->getIndex());
  EXPECT_EQ(first->GetVertexCount(), second->GetVertexCount());
  // Noted now, because the lookups below come after the meshes have been destroyed.
  const int baseIndex = base->getIndex(), firstIndex = first->getIndex();

  // Brings the count from 2 to 1 and frees only this duplicate. The base stays until the second
  // Destroy brings the count to 0, when the record leaves the map as well.
  first->Destroy(1, 0);
  EXPECT_EQ(record->RefCount, 1);
  EXPECT_TRUE(MeshExists(baseIndex));
  EXPECT_FALSE(MeshExists(firstIndex));
  second->Destroy(1, 0);
  EXPECT_EQ(RM::GetMeshMapSize(), 0);
  EXPECT_FALSE(MeshExists(baseIndex));
  EXPECT_EQ(RM::FindMesh("Data/Meshes/crate.tvm", "Again"), nullptr);
}

TEST_F(EntityTest, MeshComesFromTheArchiveBeforeTheDiskAndFromTheDiskOtherwise) {
  const std::string box = MeshFileBytes(false), sphere = MeshFileBytes(true);
  // An archive entry is named without the leading "Data/", so this one answers for
  // Data/Meshes/rock.tvm. The disk has a box under the same path; the differing shapes show which
  // source was used.
  AttachPak("Data/Meshes.pak", {{"Meshes/rock.tvm", sphere}});
  Put("Data/Meshes/rock.tvm", box);
  Put("Data/Loose/rock.tvm", box);
  Put("Data/Other/ball.tvm", sphere);
  auto archived = engine->LoadMesh("Data/Meshes/rock.tvm", "Rock", 1, 1);
  auto loose = engine->LoadMesh("Data/Loose/rock.tvm", "Rock", 1, 1);
  EXPECT_GT(archived->CountGroups(), 0);
  EXPECT_GT(loose->CountGroups(), 0);
  EXPECT_NE(archived->GetVertexCount(), loose->GetVertexCount());
  auto ball = engine->LoadMesh("Data/Other/ball.tvm", "Ball", 1, 1);
  // The ball is the same sphere read from disk. Equal vertex counts prove that the archived rock
  // was the sphere and not the box.
  EXPECT_EQ(archived->GetVertexCount(), ball->GetVertexCount());
  // Three paths make three records, even though two of the meshes share the name "Rock".
  EXPECT_EQ(RM::GetMeshMapSize(), 3);
}

TEST_F(EntityTest, MeshThatCannotBeReadIsLoggedAndRaisedAndLeavesNothingBehind) {
  Put("Data/broken.tvm", "not a mesh");
  // Covers an absent file, a file whose contents are no mesh, and a path with another extension.
  for (const char* file : {"Data/missing.tvm", "Data/broken.tvm", "Data/readme.txt"}) {
    SCOPED_TRACE(file);
    const int meshesBefore = platform::gfx::MeshTable().Count();
    // Written out instead of using EXPECT_THROW so that the message can be checked; the
    // ADD_FAILURE line is reached only if LoadMesh returns normally.
    try {
      engine->LoadMesh(file, "Ghost", 1, 1);
      ADD_FAILURE() << "no error";
    } catch (const velmor::RuntimeError& e) {
      EXPECT_STREQ(e.what(), "Mesh Failed To Load:Ghost");
    }
    // A mesh created before the failure must be freed again, or the table would grow by one with
    // each failed load.
    EXPECT_EQ(platform::gfx::MeshTable().Count(), meshesBefore);
  }
  EXPECT_NE(Errors().find("Mesh Failed To Load:Ghost"), std::string::npos);
  EXPECT_EQ(RM::GetMeshMapSize(), 0);
}

TEST_F(EntityTest, ActorFromDiskIsSharedAndAMissingOneIsLoggedWithoutAnError) {
  Put("Data/Actors/arm.x", ReadFile(velmor::test::Fixture("models/arm.x")));
  auto arm = engine->LoadActor("Data/Actors/arm.x", "Arm", 1, 1);
  ASSERT_NE(arm, nullptr);
  EXPECT_GT(arm->CountGroups(), 0);
  // The log shows which way each load went: the first tries the file, the second is answered by
  // the resource manager's FindActor.
  EXPECT_NE(Log().find("Trying to load from File::Data/Actors/arm.x::Data/Actors/arm.x::Arm::1::1"),
            std::string::npos);
  auto again = engine->LoadActor("Data/Actors/arm.x", "Arm2", 1, 1);
  EXPECT_NE(Log().find("ResourceManager->FindActor::Data/Actors/arm.x::Arm2"), std::string::npos);
  EXPECT_EQ(RM::Actors().at("Data/Actors/arm.x")->RefCount, 2);
  EXPECT_EQ(again->GetBoneCount(), arm->GetBoneCount());

  // Unlike a mesh, an actor that cannot be loaded raises nothing: the caller gets an actor without
  // groups and the failure is logged. That empty actor is cached too, so asking again raises its
  // count to 2.
  auto missing = engine->LoadActor("Data/Actors/none.x", "Nobody", 1, 1);
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->CountGroups(), 0);
  EXPECT_NE(Errors().find("Actor Failed To Load:Nobody"), std::string::npos);
  auto missingAgain = engine->LoadActor("Data/Actors/none.x", "Nobody", 1, 1);
  EXPECT_EQ(RM::Actors().at("Data/Actors/none.x")->RefCount, 2);

  arm->Destroy(1, 0);
  again->Destroy(1, 0);
  EXPECT_EQ(RM::Actors().count("Data/Actors/arm.x"), 0u);
}

TEST_F(EntityTest, ArchivedActorLogsEachStepAndAnUnknownExtensionGivesNull) {
  const std::string arm = ReadFile(velmor::test::Fixture("models/arm.x"));
  // The same bytes are stored under both names, so only the extension can make the difference.
  AttachPak("Data/Actors.pak", {{"Actors/arm.x", arm}, {"Actors/arm.bin", arm}});
  auto actor = engine->LoadActor("Data/Actors/arm.x", "Arm", 1, 1);
  ASSERT_NE(actor, nullptr);
  EXPECT_GT(actor->CountGroups(), 0);
  const std::string log = Log();
  std::size_t at = 0;
  for (const char* line :
       {"X\r\n", "Data Source:", "Actor Loaded\r\n", "Successfully\r\n", "Closing Stream\r\n",
        "Adding Actor To Resource Manager\r\n", "Succeeded\r\n"}) {
    // Each search starts where the previous line was found, so the lines must appear in this
    // order. After a miss `at` is npos and all later searches fail as well.
    at = log.find(line, at);
    EXPECT_NE(at, std::string::npos) << line;
  }
  // An unknown extension gives null, not the empty actor a missing file gives, and nothing is
  // cached. The message shows the extension in upper case.
  EXPECT_EQ(engine->LoadActor("Data/Actors/arm.bin", "Arm", 1, 1), nullptr);
  const std::string text = "Invalid File Extension - File::Data/Actors/arm.bin - Ext:BIN";
  EXPECT_NE(Log().find(text), std::string::npos);
  EXPECT_NE(Errors().find(text), std::string::npos);
  EXPECT_EQ(RM::Actors().count("Data/Actors/arm.bin"), 0u);
}

TEST_F(EntityTest, ArchivedTextureIsLoggedOnceAndSharedUntilItsLastRelease) {
  AttachPak("Data/Textures.pak", {{"Textures/stone.png", PngBytes(64, 32)}});
  auto first = engine->LoadTexture("Data/Textures/stone.png", "Stone");
  EXPECT_NE(first->TVTextureHandle, 0);
  EXPECT_EQ(first->GetWidth(), 64);
  EXPECT_EQ(first->FilenameAndPath, "Data/Textures/stone.png");
  const std::string line = "Loaded Texture From Archive:Data/Textures/stone.png";
  EXPECT_NE(EngineLog().find(line), std::string::npos);
  const std::size_t logSize = EngineLog().size();

  auto second = engine->LoadTexture("Data/Textures/stone.png", "Stone");
  // An unchanged log size proves that the second load came from the cache, since reading the
  // archive would have added another line.
  EXPECT_EQ(EngineLog().size(), logSize);
  // Textures are shared by handle, where each user of a mesh gets a duplicate with an index of its
  // own.
  EXPECT_EQ(second->TVTextureHandle, first->TVTextureHandle);
  EXPECT_EQ(second->GetWidth(), first->GetWidth());
  EXPECT_EQ(second->FilenameAndPath, "Data/Textures/stone.png");
  auto record = RM::Textures(VelmorTexture::TEXTURETYPE_STANDARD).at("Data/Textures/stone.png");
  EXPECT_EQ(record->RefCount, 2);

  // The same file as another kind is cached apart.
  auto alpha = engine->LoadTextureWithAlphaChannel("Data/Textures/stone.png", "Stone");
  EXPECT_NE(alpha->TVTextureHandle, first->TVTextureHandle);
  // Still 1 after the alpha load: each kind has its own map, and this size does not include the
  // alpha one.
  EXPECT_EQ(RM::GetTextureMapSize(), 1);

  const int handle = first->TVTextureHandle;
  // With 0 as first argument the share is kept and the count stays at 2. With 1 it is given up:
  // the count drops to 1, and the engine texture goes only with the second user.
  first->Destroy(0, 0);
  EXPECT_EQ(record->RefCount, 2);
  first->Destroy(1, 0);
  EXPECT_TRUE(platform::gfx::TextureTable().Find(handle));
  second->Destroy(1, 0);
  EXPECT_FALSE(platform::gfx::TextureTable().Find(handle));
  EXPECT_EQ(RM::GetTextureMapSize(), 0);
}

TEST_F(EntityTest, MissingTextureGivesAnEmptyHandleAndASecondLoadComesFromTheCache) {
  auto t = engine->LoadTexture("Data/none.png", "None");
  EXPECT_EQ(t->TVTextureHandle, 0);
  auto again = engine->LoadTexture("Data/none.png", "None");
  // The failed load left a record with handle 0, and the second request became another user of it.
  EXPECT_EQ(RM::Textures(0).at("Data/none.png")->RefCount, 2);
  EXPECT_EQ(EngineLog().find("From Archive"), std::string::npos);
}

TEST_F(EntityTest, BrushLoadsItsTexturesOnceThroughTheCache) {
  Put("Data/Textures/wall.png", PngBytes(8, 8));
  auto brush = engine->CreateBrush();
  brush->BaseTextureFilename = "Data/Textures/wall.png";
  brush->Stage2TextureFilename = "Data/Textures/missing.png";
  auto mesh = engine->CreateBox(1, 1, 1, 0);
  mesh->Paint(brush, -1, 0);
  // The second Paint finds BaseTexture already set and does not load it again, so the count stays
  // at 1.
  mesh->Paint(brush, -1, 0);
  ASSERT_NE(brush->BaseTexture, nullptr);
  EXPECT_EQ(RM::Textures(0).at("Data/Textures/wall.png")->RefCount, 1);
  EXPECT_EQ(mesh->TVMeshHandle->GetTextureEx(130, 0), brush->BaseTexture->TVTextureHandle);
  EXPECT_EQ(brush->Stage2Texture, nullptr);
  // The name is cleared when its texture cannot be loaded, so a later Paint has nothing to look
  // for.
  EXPECT_EQ(brush->Stage2TextureFilename, "");
  // Destroying the mesh also gives up its brush's textures, even though the test still holds the
  // brush.
  mesh->Destroy(-1, 0);
  EXPECT_EQ(RM::GetTextureMapSize(), 0);
}

TEST(BulletTrail, ThirtySixVerticesInThreeStripsOfSixPairsAlongPlusZ) {
  const auto& v = velmor::BulletTrailVertices();
  ASSERT_EQ(v.size(), 36u);
  // Each strip has three segments, 0 to 0.25, 0.25 to 1.25 and 1.25 to 1.5. The inner values
  // appear twice because neighbouring segments cannot share vertices: v2 ends one at 0.875 and
  // begins the next at 1.
  const float z[6] = {0, 0.25f, 0.25f, 1.25f, 1.25f, 1.5f};
  const float tv[6] = {1, 0.875f, 0.875f, 0.125f, 0.125f, 0};
  const float firstY[3] = {0, 0.5f, -0.5f};
  for (std::size_t i = 0; i < 36; ++i) {
    // For i = 17 this gives strip 1, pair 2 and the second vertex of the pair: z 0.25, v 0.875, u
    // 0 and y -0.5.
    const std::size_t strip = i / 12, pair = (i % 12) / 2;
    const bool first = i % 2 == 0;
    SCOPED_TRACE(i);
    EXPECT_EQ(v[i].z, z[pair]);
    EXPECT_EQ(v[i].v, tv[pair]);
    EXPECT_EQ(v[i].u, first ? 1.0f : 0.0f);
    EXPECT_EQ(v[i].u2, v[i].u);
    EXPECT_EQ(v[i].v2, pair % 2 == 0 ? 1.0f : 0.875f);
    // In strip 0 both vertices lie at height 0; the negated value is -0, which compares equal to
    // 0. Strips 1 and 2 run between 0.5 and -0.5 in opposite directions.
    EXPECT_EQ(v[i].y, first ? firstY[strip] : -firstY[strip]);
    EXPECT_EQ(v[i].ny, strip == 0 ? 1.0f : 0.0f);
    EXPECT_EQ(v[i].nx, strip == 0 ? 0.0f : -1.0f);
  }
}

TEST_F(EntityTest, BulletTrailMeshIsWeldedWhiteAndRunsOneAndAHalfUnitsAlongPlusZ) {
  auto trail = engine->CreateBulletTrailMesh();
  EXPECT_EQ(trail->getName(), "BulletTrail");
  EXPECT_GT(trail->CountGroups(), 0);
  const int n = trail->GetVertexCount();
  EXPECT_GT(n, 0);
  // Welding merges equal vertices, so 36 is an upper limit and the exact number is left open.
  EXPECT_LE(n, 36);
  cTV_3DVECTOR min, max;
  trail->GetBoundingBox(min, max, 1);
  velmor::test::ExpectNear(min, {-0.5f, -0.5f, 0.0f});
  velmor::test::ExpectNear(max, {0.5f, 0.5f, 1.5f});
  for (int i = 0; i < n; ++i) {
    float x, y, z, nx, ny, nz, u, v, u2, v2;
    int colour = 0;
    trail->GetVertex(i, x, y, z, nx, ny, nz, u, v, u2, v2, colour);
    // -1 has all 32 bits set, which is opaque white.
    EXPECT_EQ(colour, -1) << i;
  }
}

TEST_F(EntityTest, PrimitivesArePaintedNamedAndCollisionFree) {
  EXPECT_EQ(engine->CreateCylinder(1, 2, 8, 0)->getName(), "Cone");
  EXPECT_EQ(engine->CreateCone(1, 2, 8, 0)->getName(), "Cone");
  auto box = engine->CreateBox(1, 2, 3, 0);
  EXPECT_EQ(box->getName(), "Box");
  EXPECT_EQ(box->AllOneBrush, 1);
  // There is one brush slot per group even when a single brush serves the whole mesh.
  EXPECT_EQ(box->Brush.size(), static_cast<std::size_t>(box->CountGroups()));
  auto pivot = engine->CreateMeshPivot("Hand");
  EXPECT_EQ(pivot->getName(), "HandMeshPivot");
  EXPECT_EQ(pivot->Enabled, 0);
  // A pivot is on no render list, besides being disabled.
  EXPECT_EQ(pivot->RenderLink.List(), nullptr);
}

}  // namespace

namespace {

using velmor::test::EntityTest;
using RM = VelmorResourceManager;

TEST_F(EntityTest, ReloadKeepsTheOldImageAliveUntilTheLastUserGoes) {
  Put("Data/Textures/sign.png", PngBytes(16, 16));
  auto a = engine->LoadTexture("Data/Textures/sign.png", "Sign");
  const int oldHandle = a->TVTextureHandle;
  // The new image differs in size, so the width tells which version a texture holds.
  Put("Data/Textures/sign.png", PngBytes(32, 8));
  EXPECT_EQ(VelmorTexture::ForceablyReloadTexture("Data/Textures/sign.png"), 0);
  auto record = RM::Textures(0).at("Data/Textures/sign.png");
  EXPECT_EQ(record->RefCount, 1);
  // The old handle is set aside in the record because `a` still carries it. The reload itself is
  // not a user, so the count stays at 1.
  ASSERT_EQ(record->AdditionalHandles.size(), 1u);
  const int newHandle = record->Texture->TVTextureHandle;
  EXPECT_NE(newHandle, oldHandle);
  EXPECT_EQ(record->Texture->GetWidth(), 32);
  auto b = engine->LoadTexture("Data/Textures/sign.png", "Sign");
  EXPECT_EQ(b->TVTextureHandle, newHandle);
  EXPECT_TRUE(platform::gfx::TextureTable().Find(oldHandle));
  b->Destroy(1, 0);
  a->Destroy(1, 0);
  // Both images go together when the count reaches 0, no matter which user was the last to leave.
  EXPECT_FALSE(platform::gfx::TextureTable().Find(oldHandle));
  EXPECT_FALSE(platform::gfx::TextureTable().Find(newHandle));
  EXPECT_EQ(RM::GetTextureMapSize(), 0);
}

TEST_F(EntityTest, TextureArrayHasTheTexturesWidthAndHeight) {
  Put("Data/Textures/wide.png", PngBytes(64, 32));
  auto t = engine->LoadTexture("Data/Textures/wide.png", "Wide");
  velmor::Grid2D<std::int32_t> pixels = engine->GetTextureArray(*t);
  // The image is not square, so swapped dimensions would be caught: N is the width and M the
  // height.
  EXPECT_EQ(pixels.DimN(), 64);
  EXPECT_EQ(pixels.DimM(), 32);
  EXPECT_EQ(t->GetTextureType(), t->TextureInfo.TextureType);
  t->Destroy(1, 0);
}

TEST_F(EntityTest, TextureRegisteredAsAnUnknownKindIsCachedNowhere) {
  auto t = std::make_shared<VelmorTexture>();
  // Kind 9 lies outside the kinds 0 to 5 checked below. The texture keeps the number but enters
  // none of those maps, so the Destroy at the end runs without a record in them.
  t->Register(9, "Data/x.png", "x", "Data/x.png");
  EXPECT_EQ(t->TextureType, 9);
  for (int kind = 0; kind <= 5; ++kind) EXPECT_TRUE(RM::Textures(kind).empty());
  t->Destroy(1, 0);
}

}  // namespace

namespace {

using velmor::test::EntityTest;

TEST_F(EntityTest, ReloadedMeshKeepsTheOldEngineMeshUntilTheRecordGoes) {
  Put("Data/Meshes/shape.tvm", MeshFileBytes(false));
  auto mesh = engine->LoadMesh("Data/Meshes/shape.tvm", "Shape", 1, 1);
  auto record = VelmorResourceManager::Meshes().at("Data/Meshes/shape.tvm");
  const int oldBase = record->Mesh->getIndex();
  const int boxVertices = record->Mesh->GetVertexCount();
  Put("Data/Meshes/shape.tvm", MeshFileBytes(true));
  // The result is to be found in the record, whose base mesh is replaced; the return value is null
  // here.
  EXPECT_EQ(VelmorResourceManager::ReloadMesh("Data/Meshes/shape.tvm", "Shape", 1, 1), nullptr);
  EXPECT_NE(record->Mesh->getIndex(), oldBase);
  EXPECT_NE(record->Mesh->GetVertexCount(), boxVertices);
  // The former base is kept beside the new one while the mesh loaded before the reload is in use;
  // destroying that last user frees both.
  EXPECT_EQ(record->AdditionalHandles.size(), 1u);
  EXPECT_TRUE(platform::gfx::MeshTable().Find(oldBase));
  const int newBase = record->Mesh->getIndex();
  mesh->Destroy(1, 0);
  EXPECT_FALSE(platform::gfx::MeshTable().Find(oldBase));
  EXPECT_FALSE(platform::gfx::MeshTable().Find(newBase));
}

}  // namespace

TEST_F(EntityTest, ResourceListFromAFolderOrADeviceIsEmpty) {
  // A device never ends its first line; a folder has none.
  for (const char* path : {"/dev/zero", "."}) {
    SCOPED_TRACE(path);
    // Returning at all is part of the check: /dev/zero holds no line break, so a reader that
    // waited for one would never finish.
    VelmorResourceList::LoadList(path);
    ASSERT_NE(VelmorResourceList::Current, nullptr);
    EXPECT_TRUE(VelmorResourceList::Current->empty());
  }
  // Current is static and would outlive this test, so it is cleared for whatever runs next.
  VelmorResourceList::Current.reset();
}
