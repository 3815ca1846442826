#pragma once
// A graphics engine with the 3D engine parts the entity layer uses (scene, texture, material and
// camera factories, maths, 2D drawing, data sources and the engine's own log), run in a temporary
// program folder that is also the base folder, with an empty archive set. Class-wide caches and
// lists are emptied after each test.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/files/VelmorArchive.h"
#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/entities/Velmor2DRenderableEntity.h"
#include "engine/render/entities/Velmor3DEntity.h"
#include "engine/render/entities/Velmor3DRenderableEntity.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorResourceManager.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/tv3d65/core/CTVCameraFactory.h"
#include "foundation/tv3d65/core/CTVEngine.h"
#include "foundation/tv3d65/core/CTVGlobals.h"
#include "foundation/tv3d65/core/CTVMathLibrary.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "foundation/tv3d65/surfaces/CTVLightEngine.h"
#include "foundation/tv3d65/surfaces/CTVMaterialFactory.h"
#include "foundation/tv3d65/surfaces/CTVScreen2DImmediate.h"
#include "foundation/tv3d65/surfaces/CTVScreen2DText.h"
#include "foundation/tv3d65/surfaces/CTVTextureFactory.h"
#include "foundation/zipengine/ZipEngine.h"
#include "platform/gfx/core/Engine.h"
#include "platform/gfx/surfaces/Draw2D.h"
#include "tests/support/TestSupport.h"

namespace velmor::test {

class EntityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    VelmorGraphicsEngine::SetBaseFolder(dir.Dir());
    TDebugger::Shutdown();
    TDebugger::Initialize(dir.File("log.txt"), dir.File("errors.txt"));
    platform::gfx::EngineLog::SetFile(dir.File("GEDebug.txt"));
    engine = std::make_unique<VelmorGraphicsEngine>();
    engine->TVEngine = CTVEngine::Create();
    engine->TVEngine->Init3DFullScreen(800, 600, 32, 1, 0, 0, 0, 0);
    engine->TVScene = CTVScene::create();
    engine->TVTextureFactory = CTVTextureFactory::Create();
    engine->TVMaterialFactory = CTVMaterialFactory::create();
    engine->TVCameraFactory = CTVCameraFactory::create();
    engine->TVLightEngine = CTVLightEngine::Create();
    engine->TVMathLibrary = CTVMathLibrary::create();
    engine->TVGlobals = CTVGlobals::Create();
    engine->TVScreen2D = CTVScreen2DImmediate::create();
    engine->TVText2D = CTVScreen2DText::create();
    engine->Archive = std::make_shared<VelmorArchive>();
    engine->CreateDefaultMaterial();
    platform::gfx::DrawLog::Instance().Clear();
  }

  void TearDown() override {
    VelmorResourceManager::Meshes().clear();
    VelmorResourceManager::Actors().clear();
    for (int kind = 0; kind <= 5; ++kind) VelmorResourceManager::Textures(kind).clear();
    VelmorBrush::StandardBrush.reset();
    VelmorBrush::StandardActorBrush.reset();
    VelmorGraphicsEngine::DefaultMaterial.reset();
    VelmorGraphicsEngine::AnyGlow = 0;
    engine->TVScene->DestroyAllMeshes();
    engine->TVScene->DestroyAllActors();
    engine.reset();
    platform::gfx::EngineLog::Close();
    TDebugger::Shutdown();
    VelmorGraphicsEngine::SetBaseFolder("");
    std::filesystem::current_path(previous_);
  }

  std::string Log() const {
    TDebugger::Flush();
    return ReadFile(dir.File("log.txt"));
  }
  std::string Errors() const { return ReadFile(dir.File("errors.txt")); }
  std::string EngineLog() const { return ReadFile(dir.File("GEDebug.txt")); }

  // Writes a file below the program folder, making its folders.
  void Put(const std::string& relative, const std::string& bytes) {
    std::filesystem::path p = dir.Path() / relative;
    std::filesystem::create_directories(p.parent_path());
    WriteFile(p.string(), bytes);
  }

  // An archive of (entry name, content) pairs at `relative`, attached.
  void MakePak(const std::string& relative,
               const std::vector<std::pair<std::string, std::string>>& files) {
    std::filesystem::path p = dir.Path() / relative;
    std::filesystem::create_directories(p.parent_path());
    ZipWriter writer;
    ASSERT_EQ(writer.OpenZip(p.string(), 0), 1);
    for (const auto& [name, content] : files) {
      ZipRamStream stream(std::vector<std::uint8_t>(content.begin(), content.end()));
      ASSERT_EQ(writer.AddStream(&stream, name, ""), 1) << name;
    }
    ASSERT_EQ(writer.CloseZip(), 1);
    engine->Archive->AttachArchive(relative);
  }

  // The bytes of a mesh file made by the 3D engine: a box, or a sphere when `sphere`.
  std::string MeshFileBytes(bool sphere) {
    std::shared_ptr<CTVMesh> m = engine->TVScene->CreateMeshBuilder("maker");
    if (sphere)
      m->CreateSphere(1, 8, 8);
    else
      m->CreateBox(1, 1, 1);
    const std::string path = dir.File("maker.tvm");
    EXPECT_EQ(m->SaveTVM(path), 1);
    engine->TVScene->DestroyMesh(m);
    std::string bytes = ReadFile(path);
    std::filesystem::remove(path);
    return bytes;
  }

  // The bytes of a PNG image of the given size made by the 3D engine.
  std::string PngBytes(int width, int height) {
    CTVTextureFactory& f = *engine->TVTextureFactory;
    const int t = f.CreateTexture(width, height, 0, "maker");
    const std::string path = dir.File("maker.png");
    EXPECT_EQ(f.SaveTexture(t, path, 3), 1);
    f.DeleteTexture(t);
    std::string bytes = ReadFile(path);
    std::filesystem::remove(path);
    return bytes;
  }

  TempDir dir;
  std::unique_ptr<VelmorGraphicsEngine> engine;

 private:
  std::filesystem::path previous_;
};

inline void ExpectNear(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Rotations compared up to sign (q and -q are one rotation).
inline void ExpectSameRotation(const cTV_3DQUATERNION& a, const cTV_3DQUATERNION& b,
                               float eps = 1e-4f) {
  const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  EXPECT_NEAR(std::abs(dot), 1.0f, eps)
      << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs (" << b.x << ", " << b.y
      << ", " << b.z << ", " << b.w << ")";
}

}  // namespace velmor::test
