/*
 * Checks the engine wrappers: cameras, scenes, viewport, device queries, frame timing, log and
 * data sources. A wrapper holds only a handle to an object in a table of the gfx layer, so the
 * tests often drop the wrapper and then ask the table what became of the object. Wrappers from
 * getters leave the object alone, while wrappers from a class's own create call destroy it. Failed
 * look-ups give a wrapper with handle 0 instead of null, and calls through a dead or zero handle
 * answer with defaults.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/tv3d65/core/CTVCamera.h"
#include "foundation/tv3d65/core/CTVCameraFactory.h"
#include "foundation/tv3d65/core/CTVCollisionResult.h"
#include "foundation/tv3d65/core/CTVDeviceInfo.h"
#include "foundation/tv3d65/core/CTVEngine.h"
#include "foundation/tv3d65/core/CTVGlobals.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/core/CTVViewport.h"
#include "foundation/tv3d65/core/CTVWindow.h"
#include "platform/gfx/core/Camera.h"
#include "platform/gfx/core/Device.h"
#include "platform/gfx/core/Engine.h"
#include "platform/gfx/core/MemorySources.h"
#include "platform/gfx/core/SceneState.h"
#include "platform/os/Clock.h"
#include "platform/os/Window.h"
#include "tests/support/Files.h"
#include "tests/support/FreshState.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TempDir.h"

namespace gfx = platform::gfx;

namespace {

class EngineCoreTest : public velmor::test::FreshStateTest {};

TEST_F(EngineCoreTest, ReleasingAGetterWrapperKeepsTheObjectReleasingACreatedOneDestroysIt) {
  auto engine = CTVEngine::Create();
  int cameraId;
  {
    auto camera = engine->GetCamera();
    // The number is copied out because the wrapper is gone by the time the table is asked.
    cameraId = camera->WrapperHandle;
    ASSERT_NE(cameraId, 0);
  }
  EXPECT_TRUE(gfx::CameraTable().Contains(cameraId));
  auto again = engine->GetCamera();
  EXPECT_EQ(again->WrapperHandle, cameraId);

  int sceneId;
  {
    auto scene = CTVScene::create();
    sceneId = scene->WrapperHandle;
    EXPECT_TRUE(gfx::SceneTable().Contains(sceneId));
  }
  EXPECT_FALSE(gfx::SceneTable().Contains(sceneId));

  int ownedCamera;
  {
    auto c = CTVCamera::create();
    ownedCamera = c->WrapperHandle;
    EXPECT_TRUE(gfx::CameraTable().Contains(ownedCamera));
  }
  EXPECT_FALSE(gfx::CameraTable().Contains(ownedCamera));

  // A wrapper only constructed has handle 0 and the default release; releasing it frees nothing.
  {
    auto bare = std::make_shared<CTVCamera>();
    EXPECT_EQ(bare->WrapperHandle, 0);
    EXPECT_EQ(bare->Internal_Destroy, &CTVBaseClass::Internal_DestroyTV);
    EXPECT_EQ(bare->SetPosition(1, 1, 1), 0);
  }
  EXPECT_TRUE(gfx::CameraTable().Contains(cameraId));

  int engineId = engine->WrapperHandle;
  // Destroying the engine takes its main camera along, although the wrapper in again still refers
  // to it.
  engine.reset();
  EXPECT_FALSE(gfx::EngineTable().Contains(engineId));
  EXPECT_FALSE(gfx::CameraTable().Contains(cameraId));
  // A wrapper whose object went away answers with defaults and does no harm.
  EXPECT_EQ(again->SetPosition(1, 2, 3), 0);
  EXPECT_EQ(again->GetPosition().x, 0);
}

TEST_F(EngineCoreTest, FactoryCamerasBelongToTheEngine) {
  auto engine = CTVEngine::Create();
  auto factory = CTVCameraFactory::create();
  // Later counts are compared with this one, so the test does not depend on how many cameras the
  // engine starts with.
  int before = factory->GetCount();
  int id;
  {
    auto cam = factory->CreateCamera("Overview");
    id = cam->WrapperHandle;
  }
  // The wrapper has already been released here; the camera stays because the engine owns it,
  // unlike one from CTVCamera::create.
  EXPECT_EQ(factory->GetCount(), before + 1);
  EXPECT_EQ(factory->GetCameraByName("Overview")->WrapperHandle, id);
  // An unknown name still gives an object that can be dereferenced, so callers must test the
  // handle and not the pointer.
  EXPECT_EQ(factory->GetCameraByName("Nope")->WrapperHandle, 0);
  EXPECT_EQ(factory->GetCamera(id)->getName(), "Overview");
  EXPECT_EQ(factory->RemoveCamera(nullptr), 0);
  factory->RemoveCamera(factory->GetCamera(id));
  EXPECT_EQ(factory->GetCount(), before);
  // The engine's main camera cannot be removed through the factory.
  factory->RemoveCamera(factory->GetDefaultCamera());
  EXPECT_NE(engine->GetCamera()->WrapperHandle, 0);
  EXPECT_EQ(factory->GetActiveCount(), 1);
}

TEST_F(EngineCoreTest, DeviceYesNoQueriesAnswerBitZero) {
  gfx::DeviceModel d;
  auto info = CTVDeviceInfo::Create();
  struct Case {
    int raw, answer;
  } cases[] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {-1, 1}};
  for (const Case& c : cases) {
    d.pixelShaderSupported = d.vertexShaderSupported = d.stencilShadowsSupported = c.raw;
    d.bumpmappingSupported = d.reflectionSupported = d.doubleSidedStencilSupported = c.raw;
    d.maxPixelShaderVersion = 2.5f;
    // info was created before this call, so its queries must read the device model at the time
    // they are asked, not a copy made at creation.
    gfx::ConfigureDevice(d);
    EXPECT_EQ(info->IsPixelShaderSupported(), c.answer) << c.raw;
    EXPECT_EQ(info->IsVertexShaderSupported(), c.answer);
    EXPECT_EQ(info->IsStencilShadowsSupported(), c.answer);
    EXPECT_EQ(info->IsBumpmappingSupported(), c.answer);
    EXPECT_EQ(info->IsReflectionSupported(), c.answer);
    EXPECT_EQ(info->IsDoubleSidedStencilSupported(), c.answer);
    EXPECT_EQ(info->GetMaxPixelShaderVersion(), 2.5f);
  }
}

TEST_F(EngineCoreTest, DeviceModelDrivesModesAndSupport) {
  gfx::DeviceModel d;
  d.displayModes = {{1024, 768, 22}, {640, 480, 23}};
  d.antialiasingWindowed = {2};
  d.antialiasingFullscreen = {2, 4};
  d.maxAnisotropy = 4;
  d.renderSurfaceFormats = {22};
  gfx::ConfigureDevice(d);
  auto info = CTVDeviceInfo::Create();
  ASSERT_EQ(info->GetDisplayModeCount(), 2);
  cTV_MODEFORMAT m = info->GetDisplayMode(1);
  EXPECT_EQ(m.Width, 640);
  EXPECT_EQ(m.Format, 23);
  // Valid indexes run from 0 to the count minus 1; outside them the mode comes back zeroed.
  EXPECT_EQ(info->GetDisplayMode(2).Width, 0);
  EXPECT_EQ(info->GetDisplayMode(-1).Width, 0);
  // The second argument is 1 for windowed and 0 for full screen, each with its own list: 4 samples
  // are offered in full screen only.
  EXPECT_EQ(info->IsAntialiasingSupported(2, 1), 1);
  EXPECT_EQ(info->IsAntialiasingSupported(4, 1), 0);
  EXPECT_EQ(info->IsAntialiasingSupported(4, 0), 1);
  EXPECT_EQ(info->IsAntialiasingSupported(8, 0), 0);
  EXPECT_EQ(info->GetMaxAnisotropy(), 4);
  EXPECT_EQ(info->IsRenderSurfaceFormatSupported(22), 1);
  EXPECT_EQ(info->IsRenderSurfaceFormatSupported(21), 0);
}

TEST_F(EngineCoreTest, WindowedStartUpTakesTheClientSize) {
  auto window = CTVWindow::Create(800, 600, "t", 0x00C80000);
  auto engine = CTVEngine::Create();
  EXPECT_EQ(engine->Clear(), 0);  // no device yet
  EXPECT_EQ(engine->Init3DWindowed(window->hWnd, 1), 1);
  int w = 0, h = 0, bpp = 0;
  engine->GetVideoMode(w, h, bpp);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  auto vp = engine->GetViewport();
  EXPECT_EQ(vp->GetWidth(), 800);
  // The area is set through one wrapper and read through a newly fetched one, which shows that
  // both refer to the same viewport.
  vp->SetTargetArea(100, 0, 600, 600);
  EXPECT_EQ(engine->GetViewport()->GetWidth(), 600);
  EXPECT_EQ(engine->Clear(), 1);
  EXPECT_EQ(engine->RenderToScreen(), 1);
  // A window handle that does not exist makes start-up fail.
  EXPECT_EQ(engine->Init3DWindowed(9999, 1), 0);

  // Full screen and back, then a new window size, as the display settings do it.
  EXPECT_EQ(engine->SwitchFullscreen(1024, 768, 32, 0, 1), 1);
  engine->GetVideoMode(w, h, bpp);
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(engine->SwitchWindowed(0), 1);
  window->Resize(640, 480);
  // The window has already changed, but the device takes the new size in this call. The viewport,
  // narrowed to 600 above, then spans the full 640 again.
  EXPECT_EQ(engine->ResizeDevice(), 1);
  engine->GetVideoMode(w, h, bpp);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_EQ(engine->GetViewport()->GetWidth(), 640);
}

TEST_F(EngineCoreTest, FrameTimeAndRateFollowTheClock) {
  // Time moves only when the test advances it, which makes the figures below exact enough to
  // compare.
  velmor::test::ManualClock clock(100.0);
  auto engine = CTVEngine::Create();
  EXPECT_EQ(engine->RenderToScreen(), 0);  // no device yet
  engine->Init3DFullScreen(640, 480, 32, 1, 0, 0, 1.0f, 0);
  for (int i = 0; i < 50; ++i) {
    platform::os::Clock::Advance(0.02);
    engine->Clear();
    engine->RenderToScreen();
  }
  // Fifty steps of 0.02 s make one second: 20 ms for each frame, 50 frames per second and 1000
  // ticks. The ticks leave out the 100 s at which the clock started.
  EXPECT_NEAR(engine->TimeElapsed(), 20.0f, 1e-3f);
  EXPECT_EQ(engine->GetFPS(), 50);
  EXPECT_NEAR(engine->TickCount(), 1000, 1);
}

TEST_F(EngineCoreTest, DebugFileGetsForwardSlashesAndTheLogLines) {
  velmor::test::TempDir dir;
  std::string folder = dir.Path().string();
  std::string withBackslashes = folder;
  for (char& c : withBackslashes)
    if (c == '/') c = '\\';
  auto engine = CTVEngine::Create();
  // 0 is the normal answer of both log calls, not a sign of failure; the lines do reach the file.
  EXPECT_EQ(engine->SetDebugFile(withBackslashes + "\\GEDebug.txt"), 0);
  EXPECT_EQ(engine->AddToLog("Missing brush: Crate"), 0);
  engine->AddToLog("second");
  EXPECT_EQ(gfx::EngineLog::Path(), folder + "/GEDebug.txt");
  // Closed before reading, so that the comparison does not depend on text still held in a buffer.
  gfx::EngineLog::Close();
  EXPECT_EQ(velmor::test::ReadFile(folder + "/GEDebug.txt"), "Missing brush: Crate\r\nsecond\r\n");
}

TEST_F(EngineCoreTest, SceneSettingsAndTheCurrentCamera) {
  auto engine = CTVEngine::Create();
  auto scene = CTVScene::create();
  scene->SetBackgroundColor(0.1f, 0.2f, 0.3f, 1);
  scene->SetMousePickRangeLimit(250);
  // Reads the object behind the wrapper, because the test has to see what the setters stored
  // there.
  gfx::SceneObject* s = gfx::SceneTable().Find(scene->WrapperHandle);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(gfx::CurrentScene(), s);
  EXPECT_EQ(s->backgroundG, 0.2f);
  EXPECT_EQ(s->mousePickRangeLimit, 250);
  scene->SetCamera(0, 10, -10, 0, 0, 0);
  auto cam = scene->GetCamera();
  EXPECT_EQ(cam->WrapperHandle, engine->GetCamera()->WrapperHandle);
  // From (0, 10, -10) to the origin is (0, -10, 10). Divided by its length, about 14.14, that
  // gives -0.7071 for y and +0.7071 for z.
  cTV_3DVECTOR d = cam->GetDirection();
  EXPECT_NEAR(d.y, -std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(d.z, std::sqrt(0.5f), 1e-5f);
  auto other = CTVCameraFactory::create()->CreateCamera("b");
  // The scene keeps no camera of its own here: its GetCamera follows whichever one the engine was
  // given last.
  engine->SetCamera(other);
  EXPECT_EQ(scene->GetCamera()->WrapperHandle, other->WrapperHandle);
}

TEST_F(EngineCoreTest, GlobalsLookUpsAndDataSources) {
  auto engine = CTVEngine::Create();
  auto globals = CTVGlobals::Create();
  auto cam = CTVCameraFactory::create()->CreateCamera("Tracker");
  EXPECT_EQ(globals->GetCamera("Tracker")->WrapperHandle, cam->WrapperHandle);
  EXPECT_EQ(globals->GetCameraFromID(cam->WrapperHandle)->WrapperHandle, cam->WrapperHandle);
  EXPECT_EQ(globals->GetCameraFromID(123456)->WrapperHandle, 0);
  EXPECT_EQ(globals->GetMat("unknown"), 0);
  // -1 has all 32 bits set, so every channel is 255 and decodes to 1.0.
  cTV_COLOR white = globals->DecodeRGBA(-1);
  EXPECT_EQ(white.r, 1.0f);
  EXPECT_EQ(white.a, 1.0f);
  // Red lands in bits 16 to 23, and the top byte stays 0 although alpha is 1.
  EXPECT_EQ(globals->Colorkey(FromRGBA(1, 0, 0, 1)), 0x00FF0000);

  const unsigned char block[] = {'a', 'b', 'c'};
  // The block is registered under a generated name, which ReadSource accepts in place of a file
  // path. An empty name means that nothing was registered.
  std::string name = globals->GetDataSourceFromMemory(block, 3);
  ASSERT_FALSE(name.empty());
  gfx::ByteBuffer bytes;
  ASSERT_TRUE(gfx::ReadSource(name, bytes));
  EXPECT_EQ(bytes.size(), 3u);
  EXPECT_EQ(globals->GetDataSourceFromMemory(nullptr, 5), "");

  velmor::test::TempDir dir;
  velmor::test::WriteFile(dir.Path().string() + "/part.bin", "0123456789");
  // Start 2 and length 3 select the bytes at 2, 3 and 4, which are "234".
  std::string part = globals->GetDataSourceFromFilePart(dir.Path().string() + "/part.bin", 2, 3);
  ASSERT_TRUE(gfx::ReadSource(part, bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "234");
  // Start 8 plus length 5 ends at 13, beyond the ten bytes. The request is refused as a whole and
  // not cut down to "89".
  EXPECT_EQ(globals->GetDataSourceFromFilePart(dir.Path().string() + "/part.bin", 8, 5), "");
  EXPECT_EQ(globals->GetDataSourceFromFilePart(dir.Path().string() + "/none.bin", 0, 1), "");
  // A folder or a device holds no part; a gigabyte is never set aside for one.
  EXPECT_EQ(globals->GetDataSourceFromFilePart(dir.Path().string(), 0, 1), "");
  EXPECT_EQ(globals->GetDataSourceFromFilePart("/dev/zero", 0, 1 << 30), "");
  EXPECT_EQ(globals->GetDataSourceFromFilePart(dir.Path().string() + "/part.bin", 0, 1 << 30), "");
}

TEST_F(EngineCoreTest, CollisionResultWrappers) {
  auto owned = CTVCollisionResult::create();
  EXPECT_EQ(owned->IsCollision(), 0);
  // The fields are filled in directly through the table, since this test runs no collision query
  // that would do it.
  gfx::CollisionResultObject* r = gfx::CollisionResultTable().Find(owned->WrapperHandle);
  ASSERT_NE(r, nullptr);
  r->collided = 1;
  r->impact = {1, 2, 3};
  r->groupIndex = 4;
  EXPECT_EQ(owned->IsCollision(), 1);
  EXPECT_EQ(owned->GetCollisionImpact().y, 2);
  EXPECT_EQ(owned->GetCollisionGroup(), 4);
  int id = owned->WrapperHandle;
  owned.reset();
  // The result came from create, so releasing its wrapper destroys the object too.
  EXPECT_FALSE(gfx::CollisionResultTable().Contains(id));
}

}  // namespace
