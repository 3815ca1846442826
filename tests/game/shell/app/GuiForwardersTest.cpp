// The graphics engine's GUI forwarders: the GUI system loads its standard fonts through the engine,
// which hands the loading on to the host's GUI, and the engine's font and event calls answer with
// the GUI's own fonts and event queue (nothing without a GUI).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/host/EngineHost.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/shell/app/GameEngineHost.h"
#include "game/shell/app/VelmorGame.h"
#include "gui/system/qnGUIEvent.h"
#include "gui/system/qnTV65GUISystem.h"
#include "gui/text/qnGUIFont.h"
#include "tests/support/GuiTestSupport.h"

namespace velmor::test {
namespace {

// A host with a GUI whose font loads are written down before they are done.
class FontRecordingHost final : public EngineHost {
 public:
  std::shared_ptr<qnGUISystem> StartGUI(int width, int height, int bpp) override {
    auto gui = std::make_shared<qnTV65GUISystem>();
    gui->Initialize(width, height, bpp, 0);
    return gui;
  }
  void ShutdownGUI(qnGUISystem& gui) override { gui.Shutdown(); }
  int FontID(const qnGUIFont& font) override { return font.FontID; }
  std::shared_ptr<qnGUIFont> LoadGUIFont(const std::string& glyphFile,
                                         const std::string& textureFile,
                                         const std::string& fontName) override {
    loads.push_back(glyphFile + "," + textureFile + "," + fontName);
    return qnTV65GUIFont::Load(glyphFile, textureFile, fontName);
  }
  std::vector<std::string> loads;
};

// The GUI reached through the game's own engine host, whose GUI half the forwarders use.
class GuiForwardersTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    VelmorGame::DataFolder = dir.Dir();
    InstallGameEngineHost();
  }
};

TEST_F(GuiForwardersTest, TheGuiLoadsItsStandardFontsThroughTheEngine) {
  FontRecordingHost host;
  EngineHost::Install(&host);
  StartGui(1024, 768);
  const std::vector<std::string> expected = {
      "VeraBold,VeraBold,VeraBoldFont", "BlackVera8,BlackVera8,BlackVera8", "Vera8,Vera8,Vera8"};
  EXPECT_EQ(host.loads, expected);
  for (const char* name : {"VeraBoldFont", "BlackVera8", "Vera8"}) {
    const auto font = qnGUIFont::GetFontByName(name);
    ASSERT_NE(font, nullptr) << name;
    EXPECT_NE(font->FontID, 0) << name;
  }
  // The GUI goes with the engine, before the host it was started through.
  engine_->Shutdown();
  engine_->ReleaseAll();
  started_ = false;
}

TEST_F(GuiForwardersTest, TheEnginesFontAndEventCallsAnswerWithTheGuisOwn) {
  StartGui(1024, 768);
  const auto loaded = engine_->GUILoadFont("Vera8", "Vera8", "ForwardedFont");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded, qnGUIFont::GetFontByName("ForwardedFont"));
  EXPECT_NE(loaded->FontID, 0);
  EXPECT_EQ(loaded->Created, 0);
  EXPECT_EQ(loaded->height, qnGUIFont::GetFontByName("Vera8")->height);

  const auto made = engine_->GUICreateFont("Sans", "MadeFont", 14, 1, 0, 0, 1);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made, qnGUIFont::GetFontByName("MadeFont"));
  EXPECT_EQ(made->Created, 1);
  EXPECT_EQ(made->height, 14);
  EXPECT_EQ(made->Name, "MadeFont");

  qnGUIEvent::ClearQueue();
  EXPECT_EQ(engine_->GUIPeekEvent(), nullptr);
  EXPECT_EQ(engine_->GUIPollEvent(), nullptr);
  qnGUIEvent::Create(qnGUIEvent::EVENT_GADGETACTION, nullptr, 1, 0, 0, 0);
  qnGUIEvent::Create(qnGUIEvent::EVENT_WINDOWCLOSE, nullptr, 2, 0, 0, 0);
  ASSERT_NE(engine_->GUIPeekEvent(), nullptr);
  EXPECT_EQ(engine_->GUIPeekEvent()->data, 1);
  EXPECT_EQ(qnGUIEvent::QueueLength(), 2u);  // peeking leaves it queued
  EXPECT_EQ(engine_->GUIPollEvent()->data, 1);
  EXPECT_EQ(engine_->GUIPollEvent()->ID, qnGUIEvent::EVENT_WINDOWCLOSE);
  EXPECT_EQ(engine_->GUIPollEvent(), nullptr);

  // A host without a GUI has neither fonts nor events to give.
  EngineHost::Install(nullptr);
  qnGUIEvent::Create(qnGUIEvent::EVENT_GADGETACTION, nullptr, 3, 0, 0, 0);
  EXPECT_EQ(engine_->GUIPeekEvent(), nullptr);
  EXPECT_EQ(engine_->GUIPollEvent(), nullptr);
  EXPECT_EQ(engine_->GUILoadFont("Vera8", "Vera8", "NoHostFont"), nullptr);
  EXPECT_EQ(engine_->GUICreateFont("Sans", "NoHostMade", 10, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(qnGUIFont::GetFontByName("NoHostFont"), nullptr);
  EXPECT_EQ(qnGUIEvent::QueueLength(), 1u);
  InstallGameEngineHost();
}

}  // namespace
}  // namespace velmor::test
