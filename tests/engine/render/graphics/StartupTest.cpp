/*
 * Brings the engine up in its windowed, full-screen and developer forms and checks the state of
 * the device, the scene and the engine's own objects. Start takes size, window kind, anti-aliasing
 * index and filtering index, and the tests compare these with what the device and scene report.
 * Teardown has two stages, Shutdown and then ReleaseAll, each releasing a different set of
 * objects. Tests that start several times must also reset the window and, where device support
 * changes, the cached capabilities.
 */
#include <filesystem>

#include "engine/files/VelmorArchive.h"
#include "engine/render/effects/VelmorGlowEffect.h"
#include "engine/render/resources/VelmorResourceManager.h"
#include "foundation/tv3d65/core/CTVEngine.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/geometry/CTVPhysics.h"
#include "foundation/tv3d65/surfaces/CTVTextureFactory.h"
#include "platform/gfx/core/Camera.h"
#include "platform/gfx/core/SceneState.h"
#include "tests/support/EngineTestSupport.h"

namespace gfx = platform::gfx;

namespace velmor::test {
namespace {

using StartupTest = EngineGraphicsTest;

// Follows one engine through start-up, GUI creation, Shutdown and ReleaseAll, checking after each
// stage what exists and what is gone.
TEST_F(StartupTest, WindowedStartUpBringsTheKitUpAndTheTeardownReleasesItInOrder) {
  Start(1024, 768, 1);

  const gfx::EngineObject* device = gfx::CurrentEngine();
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->initialized, 1);
  EXPECT_EQ(device->fullscreen, 0);
  EXPECT_EQ(device->width, 1024);
  EXPECT_EQ(device->height, 768);
  EXPECT_EQ(device->angleSystem, 1);
  EXPECT_EQ(device->smoothTime, 1);
  EXPECT_EQ(device->smoothTimeFrames, 10);
  EXPECT_EQ(device->effectCompileMode, 1);
  EXPECT_EQ(device->vsync, 1);
  EXPECT_EQ(engine_->DevMode, 0);
  EXPECT_EQ(engine_->gBPP, 32);
  EXPECT_EQ(engine_->gWindowed, 1);
  EXPECT_NE(engine_->WindowHandle, 0);
  // One window handle has to reach the host and the sound side as well as the engine.
  EXPECT_EQ(host_.Window, engine_->WindowHandle);
  EXPECT_EQ(velmor::soundlinks::WindowHandle(), engine_->WindowHandle);
  EXPECT_EQ(VelmorGraphicsEngine::BaseFolder(), dir.Dir());
  // The members have unrelated types, so they are cast to plain pointers to be checked in one
  // loop.
  for (const void* kit : {static_cast<const void*>(engine_->TVScene.get()),
                          static_cast<const void*>(engine_->TVTextureFactory.get()),
                          static_cast<const void*>(engine_->TVMaterialFactory.get()),
                          static_cast<const void*>(engine_->TVCameraFactory.get()),
                          static_cast<const void*>(engine_->TVLightEngine.get()),
                          static_cast<const void*>(engine_->TVInputEngine.get()),
                          static_cast<const void*>(engine_->TVMathLibrary.get()),
                          static_cast<const void*>(engine_->TVGlobals.get()),
                          static_cast<const void*>(engine_->TVPackage.get()),
                          static_cast<const void*>(engine_->TVScreen2D.get()),
                          static_cast<const void*>(engine_->TVText2D.get()),
                          static_cast<const void*>(engine_->TVPhysics.get()),
                          static_cast<const void*>(engine_->Archive.get()),
                          static_cast<const void*>(engine_->ResourceManager.get()),
                          static_cast<const void*>(engine_->GlowEffect.get()),
                          static_cast<const void*>(engine_->EngineCaps.get())}) {
    EXPECT_NE(kit, nullptr);
  }
  // This member stays null in a started engine, as does TVAtmosphere below; the maths object that
  // exists is TVMathLibrary.
  EXPECT_EQ(engine_->TVMaths, nullptr);
  EXPECT_NE(VelmorGraphicsEngine::DefaultMaterial, nullptr);
  EXPECT_EQ(engine_->TVAtmosphere, nullptr);
  // The scratch quaternions start as (0, 0, 1, 0).
  EXPECT_EQ(VelmorGraphicsEngine::ScratchQuaternion[3].z, 1.0f);
  // The engine's own log lands in the data folder.
  EXPECT_TRUE(std::filesystem::exists(dir.File("GEDebug.txt")));

  // The GUI is not part of start-up. It is created by this separate call, and the engine and host
  // then share the same object.
  engine_->InitGUI();
  ASSERT_NE(engine_->gui, nullptr);
  EXPECT_EQ(engine_->gui, host_.StartedGUI);
  EXPECT_EQ(host_.GUIScreenAnswer.Width, 1024);

  // The first stage drops physics, archive, resources and the default material while the device
  // itself is still alive.
  engine_->Shutdown();
  EXPECT_EQ(engine_->TVPhysics, nullptr);
  EXPECT_EQ(engine_->Archive, nullptr);
  EXPECT_EQ(engine_->ResourceManager, nullptr);
  EXPECT_EQ(VelmorGraphicsEngine::DefaultMaterial, nullptr);
  EXPECT_EQ(engine_->TVPackage, nullptr);
  EXPECT_EQ(engine_->TVDeviceInfo, nullptr);
  EXPECT_EQ(engine_->TVCameraFactory, nullptr);
  // Shutdown leaves the engine, the scene, the factories and the window to ReleaseAll.
  EXPECT_NE(engine_->TVEngine, nullptr);
  EXPECT_NE(engine_->TVScene, nullptr);
  EXPECT_NE(engine_->TVWindow, nullptr);
  EXPECT_EQ(VelmorGraphicsEngine::ScratchQuaternion[3].z, 1.0f);

  engine_->ReleaseAll();
  // The test has done the teardown itself, so the fixture's flag is cleared by hand to match.
  started_ = false;
  EXPECT_EQ(engine_->TVEngine, nullptr);
  EXPECT_EQ(engine_->TVScene, nullptr);
  EXPECT_EQ(engine_->TVTextureFactory, nullptr);
  EXPECT_EQ(engine_->TVMaterialFactory, nullptr);
  EXPECT_EQ(gfx::CurrentEngine(), nullptr);
  // The window lives on with the process; the glow effect and the 2D objects are not touched.
  EXPECT_NE(engine_->TVWindow, nullptr);
  EXPECT_NE(engine_->GlowEffect, nullptr);
}

TEST_F(StartupTest, FullScreenStartUpUsesTheGivenModeAndTheFullScreenAntiAliasing) {
  // Index 3 asks for 8 samples, which the full-screen device grants.
  Start(1280, 1024, 0, /*antiAliasing=*/3);
  const gfx::EngineObject* device = gfx::CurrentEngine();
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->initialized, 1);
  EXPECT_EQ(device->fullscreen, 1);
  EXPECT_EQ(device->width, 1280);
  EXPECT_EQ(device->height, 1024);
  EXPECT_EQ(device->antialiasing, 1);
  EXPECT_EQ(device->antialiasingSamples, 8);
  EXPECT_EQ(engine_->gWindowed, 0);
  // 5:4 is not 4:3: the area is narrowed and new cameras get the standard ratio.
  EXPECT_FLOAT_EQ(engine_->gAspectRatio, 1.3333334f);
}

TEST_F(StartupTest, AntiAliasingFollowsTheChoiceAndWhatTheDeviceSupportsForTheWindowKind) {
  // A row gives the choice, what the device supports for each window kind, and the resulting
  // device state.
  struct Case {
    int windowed, index;
    std::vector<int> windowedSupport, fullscreenSupport;
    int enabled, samples;
  };
  // Indices 1, 2 and 3 ask for 2, 4 and 8 samples. An unsupported choice turns anti-aliasing off
  // and does not fall back to a lower count: the first row asks for 4 where only 2 is supported
  // and gets 0.
  const Case cases[] = {
      {1, 2, {2}, {2, 4, 8}, 0, 0},  // 4x not supported windowed: off
      {1, 1, {2}, {}, 1, 2},         // 2x windowed
      {0, 3, {}, {2, 4, 8}, 1, 8},   // 8x full screen
      {0, 2, {2, 4, 8}, {2}, 0, 0},  // full screen reads the full-screen flags
      {1, 0, {2, 4, 8}, {2, 4, 8}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "windowed " << c.windowed << " index " << c.index);
    gfx::DeviceModel d;
    d.antialiasingWindowed = c.windowedSupport;
    d.antialiasingFullscreen = c.fullscreenSupport;
    gfx::ConfigureDevice(d);
    // Capabilities are cached, so the copy in memory and the file both have to go; otherwise this
    // round would read the support flags of the previous device.
    INIFileManager::ClearAll();
    std::filesystem::remove(dir.File("Game.ini"));
    Start(1024, 768, c.windowed, c.index);
    EXPECT_EQ(gfx::CurrentEngine()->antialiasing, c.enabled);
    EXPECT_EQ(gfx::CurrentEngine()->antialiasingSamples, c.samples);
    engine_->Shutdown();
    engine_->ReleaseAll();
    started_ = false;
    // ReleaseAll leaves the window alive, so it is reset here to let the next round create its
    // own.
    CTVWindow::ResetModule();
  }
}

TEST_F(StartupTest, FilteringChoicesSetTheScenesFilterAndAnisotropy) {
  struct Case {
    int index, filter, anisotropy;
  };
  // Indices 0 and 1 select filters 1 and 2 without anisotropy. From 2 on the filter is 3 and the
  // index sets the degree, with 2 giving 2 and 5 giving 16. Index 6 ends at filter 0 and
  // anisotropy 1.
  const Case cases[] = {{0, 1, 1}, {1, 2, 1}, {2, 3, 2}, {5, 3, 16}, {6, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // Anti-aliasing is held at 0, so the filtering index is the only thing that varies between
    // rounds.
    Start(1024, 768, 1, 0, c.index);
    const gfx::SceneObject* scene = gfx::CurrentScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->textureFilter, c.filter);
    EXPECT_EQ(scene->maxAnisotropy, c.anisotropy);
    engine_->Shutdown();
    engine_->ReleaseAll();
    started_ = false;
    CTVWindow::ResetModule();
  }
}

TEST_F(StartupTest, AVSyncValueOtherThanZeroOrOneLeavesTheDefault) {
  // The value 2 is neither on nor off, so the device keeps vsync 0, whereas the windowed start-up
  // test above ends with 1.
  Start(1024, 768, 1, 0, 0, 1, /*vsync=*/2);
  EXPECT_EQ(gfx::CurrentEngine()->vsync, 0);
}

TEST_F(StartupTest, DeveloperStartUpUsesTheHostWindowAndKeepsTheWholeScreen) {
  // The window belongs to the host here; the engine uses its handle and creates no window of its
  // own.
  auto host = CTVWindow::Create(1920, 1080, "Host", 0);
  // InitDev is called directly and not through Start, so the started flag has to be set by hand
  // afterwards.
  engine_->InitDev(dir.Dir(), host->hWnd, 1920, 1080, 0, 32, 1, 1, 1);
  started_ = true;
  EXPECT_EQ(engine_->DevMode, 1);
  EXPECT_EQ(engine_->WindowHandle, host->hWnd);
  EXPECT_EQ(host_.Window, host->hWnd);
  EXPECT_EQ(engine_->TVWindow, nullptr);
  EXPECT_EQ(gfx::CurrentEngine()->fullscreen, 0);  // windowed whatever the setting says
  // A normal start would narrow a 16:9 screen to a 4:3 area; developer mode keeps the full size
  // and leaves the target width at 0.
  EXPECT_EQ(engine_->UMSAdjustmentRequired, 0);
  EXPECT_EQ(engine_->UMSTargetAreaWidth, 0);
  EXPECT_EQ(gfx::CurrentScene()->textureFilter, 2);
  // In developer mode the host pumps the window: the world update always goes on.
  platform::os::MessageQueue::Post(host->hWnd, 0x0200);
  // With a message still waiting, a normal start would return 0 here and step nothing.
  EXPECT_EQ(engine_->UpdateWorld(0.1f, 1), 1);
}

TEST_F(StartupTest, TeardownBeforeStartUpOrTwiceDoesNothing) {
  // Nothing has been created yet, so both calls have to cope with empty members.
  EXPECT_EQ(engine_->Shutdown(), 0);
  EXPECT_EQ(engine_->ReleaseAll(), 0);
  Start(800, 600, 1);
  engine_->Shutdown();
  engine_->ReleaseAll();
  // The second round meets members that the first has already released, and must leave them alone.
  EXPECT_EQ(engine_->Shutdown(), 0);
  EXPECT_EQ(engine_->ReleaseAll(), 0);
  started_ = false;
}

TEST_F(StartupTest, ShadowRenderingSwitchesAndCallbackSetters) {
  // Shadow rendering is on by default, and the switches change only a flag, so no started device
  // is needed.
  EXPECT_EQ(engine_->ShadowRenderingEnabled, 1);
  engine_->DisableShadowRendering();
  EXPECT_EQ(engine_->ShadowRenderingEnabled, 0);
  engine_->EnableShadowRendering();
  EXPECT_EQ(engine_->ShadowRenderingEnabled, 1);
  int called = 0;
  engine_->SetQuitHook([&] { return ++called; });
  // Calling the hook directly shows that the setter stored it and that it runs once per call.
  engine_->QuitHook();
  EXPECT_EQ(called, 1);
}

}  // namespace
}  // namespace velmor::test
