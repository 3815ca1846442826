// The engine reaches the game and the GUI only through the installed host: with none it runs with
// everything off, and an installed host hears every call the engine makes of it.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/host/EngineHost.h"
#include "platform/gfx/surfaces/Draw2D.h"
#include "tests/support/EngineTestSupport.h"

namespace gfx = platform::gfx;

namespace velmor::test {
namespace {

// Says what the engine asked, in order; the game state it answers with is its own.
class RecordingHost : public EngineHost {
 public:
  int InGameMode() override { return 1; }
  int GlowEffectsEnabled() override { return 1; }
  int DynamicLightingEnabled() override { return 1; }
  std::string DataFolder() override { return folder; }
  void GraphicsWindowChanged(int windowHandle) override {
    Note("window " + std::to_string(windowHandle));
  }
  void FrameDrawn() override { Note("frame drawn"); }
  void UpdateParticles(float delta) override { Note("particles " + std::to_string(delta)); }
  void RenderParticles() override { Note("render particles"); }
  std::shared_ptr<qnGUISystem> StartGUI(int width, int height, int bpp) override {
    Note("start GUI " + std::to_string(width) + "x" + std::to_string(height) + "x" +
         std::to_string(bpp));
    // The engine only holds the GUI it is given and hands it back: a stand-in serves.
    auto token = std::make_shared<int>(0);
    started = std::shared_ptr<qnGUISystem>(token, reinterpret_cast<qnGUISystem*>(token.get()));
    return started;
  }
  void ShutdownGUI(qnGUISystem& gui) override { Note("shutdown", gui); }
  void GUIPreRender(qnGUISystem& gui) override { Note("pre-render", gui); }
  void GUIRender(qnGUISystem& gui) override { Note("render", gui); }
  void RedrawGUI(qnGUISystem& gui) override { Note("redraw", gui); }
  void UpdateGUI(float delta) override { Note("GUI step " + std::to_string(delta)); }
  void UpdateGUIInput(float delta) override { Note("GUI input " + std::to_string(delta)); }
  void ChangeGUIResolution(int width, int height, int bpp, int windowed) override {
    Note("GUI screen " + std::to_string(width) + "x" + std::to_string(height) + "x" +
         std::to_string(bpp) + " windowed " + std::to_string(windowed));
  }
  GUIScreen Screen() override {
    GUIScreen s;
    s.Width = 640;
    s.Height = 480;
    s.BorderOffsetX = 100;
    s.ThemeTexture = 9;
    return s;
  }
  bool ColorSwatch(int colour, Swatch& out) override {
    if (colour != 4) return false;
    out = {0.5f, 0.25f, 1.0f, 0.75f};
    return true;
  }
  int KeyState(int code) override { return code == 30 ? 1 : 0; }
  int PreviousKeyState(int) override { return 0; }

  void Note(const std::string& what) { calls.push_back(what); }
  void Note(const std::string& what, qnGUISystem& gui) {
    calls.push_back(what + (&gui == started.get() ? " (the started GUI)" : " (another GUI)"));
  }
  bool Heard(const std::string& what) const {
    return std::find(calls.begin(), calls.end(), what) != calls.end();
  }

  std::string folder;
  std::shared_ptr<qnGUISystem> started;
  std::vector<std::string> calls;
};

class EngineHostTest : public EngineGraphicsTest {
 protected:
  void SetUp() override {
    EngineGraphicsTest::SetUp();
    EngineHost::Install(nullptr);
    // Without a host the data folder is the current one.
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
  }
  void TearDown() override {
    EngineHost::Install(nullptr);
    EngineGraphicsTest::TearDown();
    std::filesystem::current_path(previous_);
  }
  std::vector<std::string> Frame() {
    std::vector<std::string> passes;
    VelmorGraphicsEngine::FramePassObserver = [&](const char* pass) { passes.push_back(pass); };
    engine_->RenderWorld(0.5f);
    VelmorGraphicsEngine::FramePassObserver = nullptr;
    return passes;
  }
  static bool Has(const std::vector<std::string>& t, const std::string& pass) {
    return std::find(t.begin(), t.end(), pass) != t.end();
  }
  // Everything the game and the GUI would switch on, set in a host that is not installed (the
  // fixture's, taken out in SetUp).
  void SwitchEverythingOnAboveTheEngine() {
    host_.InGame = 1;
    host_.Glow = 1;
    host_.DynamicLighting = 1;
    VelmorGraphicsEngine::AnyGlow = 1;
    VelmorEngineCaps::VSVersion = VelmorEngineCaps::PSVersion = 3.0f;
    host_.Keys[30] = 1;
    host_.GUIScreenAnswer.ThemeTexture = 7;
    host_.Swatches[kRed] = {0.25f, 0.5f, 0.75f, 1.0f};
  }
  static constexpr int kRed = 1;

  std::filesystem::path previous_;
};

TEST_F(EngineHostTest, WithoutAHostTheGameAndTheGUIAboveAreNeverReached) {
  SwitchEverythingOnAboveTheEngine();
  Start(1024, 768, 1);
  EXPECT_TRUE(std::filesystem::exists(dir.File("GEDebug.txt")));
  engine_->InitGUI();
  EXPECT_EQ(engine_->gui, nullptr);
  EXPECT_EQ(host_.StartedGUI, nullptr);

  const auto passes = Frame();
  for (const char* off : {"GlowPrePass", "ShadowPass", "GUIPreRender", "GUIRender"}) {
    EXPECT_FALSE(Has(passes, off)) << off;
  }
  EXPECT_TRUE(Has(passes, "Present"));
  EXPECT_EQ(host_.FramesDrawn, 0);

  EXPECT_EQ(engine_->KeyDown(30), 0);
  EXPECT_EQ(engine_->KeyJustPressed(30), 0);
  gfx::DrawLog::Instance().Clear();
  engine_->DrawColor2D(10, 10, 20, 20, kRed);
  EXPECT_TRUE(gfx::DrawLog::Instance().Lines().empty());
  engine_->SwitchToWindowed(1920, 1080, 32);
  EXPECT_EQ(host_.GUIScreenAnswer.Width, 0);
  EXPECT_EQ(engine_->UpdateWorld(0.25f, 1), 1);
  EXPECT_EQ(host_.GUIStep, 0.0f);
  engine_->TellGUIToRedraw();
}

TEST_F(EngineHostTest, AnInstalledHostHearsEveryCallAndGetsItsOwnGUIBack) {
  RecordingHost host;
  host.folder = dir.Dir() + "data/";
  std::filesystem::create_directories(host.folder);
  EngineHost::Install(&host);
  EXPECT_EQ(&EngineHost::Get(), &host);
  VelmorGraphicsEngine::AnyGlow = 1;

  Start(1024, 768, 1);
  EXPECT_TRUE(host.Heard("window " + std::to_string(engine_->WindowHandle)));
  EXPECT_TRUE(std::filesystem::exists(host.folder + "GEDebug.txt"));
  engine_->InitGUI();
  EXPECT_TRUE(host.Heard("start GUI 1024x768x32"));
  EXPECT_EQ(engine_->gui, host.started);

  host.calls.clear();
  engine_->UpdateInput(0.5f);
  engine_->UpdateWorld(0.25f, 1);
  engine_->UpdateAllParticles(0.125f);
  const auto passes = Frame();
  EXPECT_TRUE(Has(passes, "GlowPrePass"));
  EXPECT_TRUE(Has(passes, "ShadowPass"));
  engine_->TellGUIToRedraw();
  engine_->ChangeWindowedResolution(800, 600);
  const std::vector<std::string> expected = {"GUI input 0.500000",
                                             "GUI step 0.250000",
                                             "particles 0.125000",
                                             "pre-render (the started GUI)",
                                             "render particles",
                                             "render (the started GUI)",
                                             "frame drawn",
                                             "redraw (the started GUI)",
                                             "GUI screen 800x600x32 windowed 1"};
  EXPECT_EQ(host.calls, expected);

  EXPECT_EQ(engine_->KeyDown(30), 1);
  EXPECT_EQ(engine_->KeyJustPressed(30), 1);
  EXPECT_EQ(engine_->KeyDown(31), 0);
  gfx::DrawLog::Instance().Clear();
  engine_->DrawColor2D(10, 10, 20, 20, 4);
  engine_->DrawColor2D(10, 10, 20, 20, 5);
  engine_->DrawText2DAbsolute("Hi", 150, 30, -1, 1);
  const std::vector<std::string> lines = gfx::DrawLog::Instance().Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Draw_Texture(9, 10, 10, 21, 21, -2, -2, -2, -2, 0.5, 0.25, 1, 0.75)");
  EXPECT_NE(lines[1].find("\"Hi\", 50, 30"), std::string::npos) << lines[1];

  host.calls.clear();
  engine_->Shutdown();
  EXPECT_EQ(host.calls, std::vector<std::string>{"shutdown (the started GUI)"});

  // Taking the host out goes back to everything off.
  EngineHost::Install(nullptr);
  EXPECT_NE(&EngineHost::Get(), &host);
  EXPECT_EQ(EngineHost::Get().InGameMode(), 0);
}

}  // namespace
}  // namespace velmor::test
