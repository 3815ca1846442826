#pragma once
// A program folder (ProgramFolderTest) whose graphics engine has the 3D engine parts the entity
// layer uses: scene, texture, material and camera factories, maths, 2D drawing and the engine's
// own log.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/entities/Velmor2DRenderableEntity.h"
#include "engine/render/entities/Velmor3DEntity.h"
#include "engine/render/entities/Velmor3DRenderableEntity.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorResourceManager.h"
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
#include "platform/gfx/surfaces/Draw2D.h"
#include "tests/support/Expect3D.h"
#include "tests/support/ProgramFolderTestSupport.h"

namespace velmor::test {

class EntityTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    OpenEngineLog();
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
    engine->CreateDefaultMaterial();
    platform::gfx::DrawLog::Instance().Clear();
  }

  void TearDown() override {
    // The caches, the standard brushes and the default material hold entities of this engine's
    // scene: they go while the scene still stands.
    ResetClassWideState();
    engine->TVScene->DestroyAllMeshes();
    engine->TVScene->DestroyAllActors();
    ProgramFolderTest::TearDown();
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
};

}  // namespace velmor::test
