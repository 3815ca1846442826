/*
 * Checks what one rendered frame and one world update do, and in which order. The pass observer
 * and the device listeners append to the same trace, so the engine's pass names and the real clear
 * and present events appear in one sequence. Frame empties that trace, renders once and returns a
 * copy. The remaining tests cover screenshots, which are requested first and written by the next
 * frame, and UpdateWorld, which handles pending window messages before it steps the world.
 */
#include <algorithm>
#include <vector>

#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/geometry/CTVPhysics.h"
#include "platform/gfx/core/Camera.h"
#include "platform/os/MessageQueue.h"
#include "tests/support/EngineTestSupport.h"

namespace gfx = platform::gfx;

namespace velmor::test {
namespace {

// Passes as the engine names them, with the stand-in's own clear and present events in between,
// so the trace shows where the device really cleared and presented.
std::vector<std::string>* g_trace = nullptr;

// The listeners stay registered for the life of the process, so they go through the global pointer
// and record nothing while it is null.
void ListenToTheDevice() {
  static bool added = false;
  // Without this guard each test would add another pair of listeners, and one clear would show up
  // several times in the trace.
  if (added) return;
  added = true;
  gfx::AddClearListener([](gfx::EngineObject&) {
    if (g_trace) g_trace->push_back("device:clear");
  });
  gfx::AddPresentListener([](gfx::EngineObject&) {
    if (g_trace) g_trace->push_back("device:present");
  });
}

class FrameTest : public EngineGraphicsTest {
 protected:
  // The base set-up comes first because it provides the engine; the trace is connected only
  // afterwards.
  void SetUp() override {
    EngineGraphicsTest::SetUp();
    ListenToTheDevice();
    g_trace = &trace_;
    VelmorGraphicsEngine::FramePassObserver = [this](const char* pass) { trace_.push_back(pass); };
  }
  void TearDown() override {
    // Disconnected before the base teardown, so events raised while the engine is released are not
    // recorded and the global never points into a destroyed fixture.
    g_trace = nullptr;
    EngineGraphicsTest::TearDown();
  }
  // Clearing first drops whatever start-up or an earlier frame recorded, so the result covers
  // exactly one frame.
  std::vector<std::string> Frame() {
    trace_.clear();
    engine_->RenderWorld(0.5f);
    return trace_;
  }
  static bool Has(const std::vector<std::string>& t, const std::string& pass) {
    return std::find(t.begin(), t.end(), pass) != t.end();
  }

  std::vector<std::string> trace_;
};

TEST_F(FrameTest, PassesRunInTheirFixedOrderWithGlowAndShadowsOn) {
  // A 16:9 size is needed here: on a 4:3 screen the FullViewport and TargetArea passes do not
  // occur.
  Start(1920, 1080, 1);
  engine_->InitGUI();
  // Each callback leaves its own entry, which shows that the pass is announced before the callback
  // runs.
  engine_->SetRenderCallback([this] {
    trace_.push_back("render callback ran");
    return 0;
  });
  engine_->SetPostRenderCallback([this] {
    trace_.push_back("post callback ran");
    return 0;
  });
  // Glow and shadows depend on all of these settings together; with one of them off, at least one
  // expected pass would be missing.
  host_.InGame = 1;
  host_.Glow = 1;
  host_.DynamicLighting = 1;
  VelmorGraphicsEngine::AnyGlow = 1;
  host_.FramesDrawn = 0;

  // The full viewport is set before the clear and the target area after it, so the clear also
  // covers the strips beside the 4:3 picture. The device entries prove that the clear and the
  // present really took place within their passes.
  const std::vector<std::string> expected = {"Tween3D",
                                             "RenderCallback",
                                             "render callback ran",
                                             "GlowPrePass",
                                             "FullViewport",
                                             "ShadowPass",
                                             "GUIPreRender",
                                             "Clear",
                                             "device:clear",
                                             "TargetArea",
                                             "OutlinePass",
                                             "Render3D",
                                             "Particles",
                                             "GlowComposite",
                                             "Render2D",
                                             "GUIRender",
                                             "Render2DOverGUI",
                                             "PostProcess",
                                             "PostRenderCallback",
                                             "post callback ran",
                                             "PhysicsDebug",
                                             "Present",
                                             "device:present"};
  EXPECT_EQ(Frame(), expected);
  EXPECT_EQ(host_.FramesDrawn, 1);
  // The drawing after the clear lands in the 4:3 area.
  const gfx::ViewportObject* v = gfx::ViewportTable().Find(gfx::CurrentEngine()->mainViewportId);
  // At a height of 1080 a 4:3 area is 1080 * 4 / 3 = 1440 wide, which leaves (1920 - 1440) / 2 =
  // 240 on each side.
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->x, 240);
  EXPECT_EQ(v->width, 1440);
}

TEST_F(FrameTest, GlowAndShadowPassesNeedGameModeShadersTheSettingsAndTheirFlags) {
  Start(1024, 768, 1);
  // The first fields are the inputs in the order the loop applies them; the last two say whether
  // glow and shadow passes are expected.
  struct Case {
    const char* name;
    int inGame, glowSetting, lightingSetting, anyGlow, shadowFlag;
    float vs, ps;
    bool glow, shadow;
  };
  // After the first row, each row fails one condition. Game mode and the shader versions govern
  // both effects, while each setting and each flag affects only its own. Version 2.0 is enough and
  // 1.4 is not.
  const Case cases[] = {
      {"all on", 1, 1, 1, 1, 1, 2.0f, 2.0f, true, true},
      {"menus", 0, 1, 1, 1, 1, 3.0f, 3.0f, false, false},
      {"vertex shaders 1.4", 1, 1, 1, 1, 1, 1.4f, 2.0f, false, false},
      {"pixel shaders 1.4", 1, 1, 1, 1, 1, 2.0f, 1.4f, false, false},
      {"glow setting off", 1, 0, 1, 1, 1, 3.0f, 3.0f, false, true},
      {"nothing glowed", 1, 1, 1, 0, 1, 3.0f, 3.0f, false, true},
      {"lighting off", 1, 1, 0, 1, 1, 3.0f, 3.0f, true, false},
      {"shadow rendering off", 1, 1, 1, 1, 0, 3.0f, 3.0f, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host_.InGame = c.inGame;
    host_.Glow = c.glowSetting;
    host_.DynamicLighting = c.lightingSetting;
    VelmorGraphicsEngine::AnyGlow = c.anyGlow;
    engine_->ShadowRenderingEnabled = c.shadowFlag;
    // Start has already filled these from the device, so they are overwritten here; the next frame
    // reads them afresh, and one started engine serves all rows.
    VelmorEngineCaps::VSVersion = c.vs;
    VelmorEngineCaps::PSVersion = c.ps;
    const auto t = Frame();
    EXPECT_EQ(Has(t, "GlowPrePass"), c.glow);
    // The composite needs what the pre-pass drew, so the two must appear or be absent together.
    EXPECT_EQ(Has(t, "GlowComposite"), c.glow);
    EXPECT_EQ(Has(t, "ShadowPass"), c.shadow);
    // 4:3: no viewport changes around the clear.
    EXPECT_FALSE(Has(t, "FullViewport"));
    EXPECT_FALSE(Has(t, "TargetArea"));
  }
}

TEST_F(FrameTest, DisabledRenderingDropsOnlyTheOutlinesAndThe3DLists) {
  Start(1024, 768, 1);
  engine_->InitGUI();
  // Particles, 2D drawing, the GUI and the present do not depend on this flag.
  engine_->RenderingDisabled = 1;
  const auto t = Frame();
  EXPECT_FALSE(Has(t, "OutlinePass"));
  EXPECT_FALSE(Has(t, "Render3D"));
  for (const char* pass : {"Particles", "Render2D", "GUIRender", "Render2DOverGUI", "Present"}) {
    EXPECT_TRUE(Has(t, pass)) << pass;
  }
}

// Reads the size from the PNG header: 8 signature bytes, then a 4-byte length and a 4-byte chunk
// name, so the width starts at byte 16 and the height at 20. A missing, short or foreign file
// gives {0, 0}.
std::pair<int, int> PngSize(const std::string& path) {
  const std::string bytes = ReadFile(path);
  // 24 bytes are just enough to reach the end of the height. The comparison starts at 1 because
  // the first signature byte is not a letter.
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  auto be32 = [&](std::size_t at) {
    // Plain char may be signed; without the cast, a byte of 0x80 or more would extend its sign
    // over the higher bytes.
    return (static_cast<unsigned char>(bytes[at]) << 24) |
           (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) |
           static_cast<unsigned char>(bytes[at + 3]);
  };
  return {be32(16), be32(20)};
}

TEST_F(FrameTest, AScreenshotIsSavedFromAPowerOfTwoSurfaceAtTheEndOfTheNextFrame) {
  Start(1280, 720, 1);
  const std::string file = dir.File("Screenshot.png");
  std::vector<std::string> told;
  // This call only records the request. The file is written, and the callback called, during the
  // next RenderWorld.
  engine_->TakeScreenshot(file, 3, [&](const std::string& f) {
    told.push_back(f);
    return 0;
  });
  EXPECT_EQ(engine_->TakeScreenshotNextFrame, 1);
  const auto t = Frame();
  ASSERT_FALSE(t.empty());
  // The screenshot comes after the present, as the last pass of the frame.
  EXPECT_EQ(t.back(), "Screenshot");
  EXPECT_EQ(engine_->TakeScreenshotNextFrame, 0);
  // Each side is rounded up to a power of two by itself: 1280 becomes 2048 and 720 becomes 1024.
  EXPECT_EQ(PngSize(file), (std::pair<int, int>{2048, 1024}));
  EXPECT_EQ(told, std::vector<std::string>{file});
  // The next frame takes none.
  EXPECT_FALSE(Has(Frame(), "Screenshot"));
  EXPECT_EQ(told.size(), 1u);
}

TEST_F(FrameTest, A4To3ScreenshotSurfaceIsSquareWhenTheHeightRoundsUpToTheWidth) {
  Start(1024, 768, 1);
  const std::string file = dir.File("Shot.png");
  // A null callback is allowed. 1024 is already a power of two and stays, while 768 rounds up to
  // 1024.
  engine_->TakeScreenshot(file, 3, nullptr);
  Frame();
  EXPECT_EQ(PngSize(file), (std::pair<int, int>{1024, 1024}));
}

// A save that fails is logged, and the callback is still called with the file it asked for.
TEST_F(FrameTest, AFailedScreenshotIsLoggedAndTheCallbackIsStillCalled) {
  Start(1024, 768, 1);
  // The folder is never created, so the save has nowhere to write.
  const std::string file = dir.File("missing-folder/Screenshot.png");
  std::vector<std::string> told;
  engine_->TakeScreenshot(file, 3, [&](const std::string& f) {
    told.push_back(f);
    return 0;
  });
  Frame();
  EXPECT_EQ(told, std::vector<std::string>{file});
  EXPECT_NE(Errors().find("Screenshot could not be saved to " + file), std::string::npos);
  // The request is dropped even after a failure, so the save is not tried again on each later
  // frame.
  EXPECT_EQ(engine_->TakeScreenshotNextFrame, 0);
}

// UpdateWorld returns 0 when the pass went to a message or to quitting, and 1 when it stepped the
// world, so a caller can repeat it until it gets 1.
TEST_F(FrameTest, TheWorldUpdatePumpsOneMessagePerPassThenStepsEverything) {
  Start(1024, 768, 1);
  int events = 0, quits = 0;
  // The counters show how often each hook ran, and thereby which passes got as far as stepping.
  engine_->SetHandlePhysicsEventsCallback([&] { return ++events; });
  engine_->SetQuitHook([&] { return ++quits; });

  // Two pending messages: two passes that step nothing, then a full pass.
  platform::os::MessageQueue::Post(engine_->WindowHandle, 0x0200);
  platform::os::MessageQueue::Post(engine_->WindowHandle, 0x0200);
  EXPECT_EQ(engine_->UpdateWorld(0.1f, 1), 0);
  EXPECT_EQ(engine_->UpdateWorld(0.1f, 1), 0);
  EXPECT_EQ(events, 0);
  EXPECT_EQ(host_.GUIStep, 0.0f);
  // The step of 0.25 differs from the earlier 0.1, so the GUI step below can only have come from
  // this pass.
  EXPECT_EQ(engine_->UpdateWorld(0.25f, 1), 1);
  EXPECT_EQ(events, 1);
  EXPECT_FLOAT_EQ(host_.GUIStep, 0.25f);

  // After the quit message every pass calls the quit hook and steps nothing.
  platform::os::MessageQueue::PostQuit(0);
  EXPECT_EQ(engine_->UpdateWorld(0.1f, 1), 0);  // takes the quit message
  EXPECT_EQ(engine_->UpdateWorld(0.1f, 1), 0);  // the window raises its quit flag
  EXPECT_EQ(WindowQuitFlag, 1);
  EXPECT_EQ(quits, 0);
  // Quitting takes effect in stages: one pass takes the message, the next raises the flag, and the
  // hook is first called on the pass after that. These two calls therefore make two quits.
  EXPECT_EQ(engine_->UpdateWorld(0.1f, 1), 0);
  EXPECT_EQ(engine_->UpdateWorld(0.1f, 1), 0);
  EXPECT_EQ(quits, 2);
  EXPECT_EQ(events, 1);
}

TEST_F(FrameTest, PhysicsStepsOnlyWhenSwitchedOn) {
  Start(1024, 768, 1);
  int events = 0;
  engine_->SetHandlePhysicsEventsCallback([&] { return ++events; });
  const int body = engine_->TVPhysics->CreateBody(1.0f);
  engine_->TVPhysics->AddSphere(body, cTV_3DVECTOR::create(0, 0, 0), 0.5f);
  engine_->TVPhysics->SetBodyPosition(body, 0, 10, 0);
  // Physics events are handled even when the simulation is off, so the two calls with 0 bring the
  // count to 2.
  engine_->UpdateWorld(0.0f, 0);
  engine_->UpdateWorld(0.5f, 0);  // paused: no simulation, the rest still runs
  EXPECT_FLOAT_EQ(engine_->TVPhysics->GetBodyPosition(body).y, 10.0f);
  EXPECT_EQ(events, 2);
  // The same step length as before, now with the physics switch on, so the switch alone explains
  // the movement.
  engine_->UpdateWorld(0.5f, 1);
  EXPECT_LT(engine_->TVPhysics->GetBodyPosition(body).y, 10.0f);  // gravity -10 pulls it down
  EXPECT_EQ(events, 3);
}

}  // namespace
}  // namespace velmor::test
