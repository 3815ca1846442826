#pragma once
// The GUI toolkit started on the graphics engine alone, as the game starts it but with nothing of
// the game: a graphics engine on the 3D stand-in reading the demo data (the theme, the fonts), an
// engine host that hands the engine's GUI calls to the toolkit (what the game's host does for
// them), the toolkit's mouse state, and the GUI system the engine holds. Input goes in through the
// stand-in's input state and comes out through the GUI's step, one fixed step at a time. A toolkit
// test program links the toolkit's library alone, which keeps the toolkit below the game.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "engine/host/EngineHost.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorTexture.h"
#include "foundation/ini/INIFileManager.h"
#include "gui/input/VelmorGUIKeyboard.h"
#include "gui/input/VelmorGUIMouse.h"
#include "gui/input/VelmorMouseState.h"
#include "gui/system/qnGUIEvent.h"
#include "gui/system/qnGUISystem.h"
#include "gui/system/qnTV65GUISystem.h"
#include "gui/text/qnGUIFont.h"
#include "platform/audio/AudioTesting.h"
#include "platform/gfx/core/Input.h"
#include "platform/os/Clock.h"
#include "platform/os/Cursor.h"
#include "tests/support/DemoData.h"
#include "tests/support/Logs.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TempDir.h"

namespace velmor::test {

inline std::string DemoDataFolder() {
  return DemoDataCopy();
}

// The engine's host as far as the toolkit answers it: the GUI started, stepped and drawn, its
// screen, swatches, fonts, events, keys and mouse; the world's calls stay off.
class ToolkitEngineHost : public EngineHost {
 public:
  explicit ToolkitEngineHost(std::string dataFolder) : dataFolder_(std::move(dataFolder)) {}

  std::string DataFolder() override { return dataFolder_; }

  std::shared_ptr<qnGUISystem> StartGUI(int width, int height, int bpp) override {
    auto gui = std::make_shared<qnTV65GUISystem>();
    gui->Initialize(width, height, bpp, 0);
    return gui;
  }
  void ShutdownGUI(qnGUISystem& gui) override { gui.Shutdown(); }
  void GUIPreRender(qnGUISystem& gui) override { gui.PreRender(); }
  void GUIRender(qnGUISystem& gui) override { gui.Render(); }
  void RedrawGUI(qnGUISystem& gui) override { gui.IndicateNeedToRedraw(); }
  void UpdateGUI(float delta) override { qnGUISystem::Update(delta); }
  void UpdateGUIInput(float delta) override { qnGUISystem::UpdateInput(delta); }
  void ChangeGUIResolution(int width, int height, int bpp, int windowed) override {
    qnGUISystem::ChangeResolution(width, height, bpp, windowed);
  }
  GUIScreen Screen() override {
    GUIScreen s;
    s.Width = qnGUISystem::ScreenWidth;
    s.Height = qnGUISystem::ScreenHeight;
    s.BorderOffsetX = qnGUISystem::GUIOffsetX;
    s.BorderOffsetY = qnGUISystem::GUIOffsetY;
    s.ScaleFactorX = qnGUISystem::GUIScaleX;
    s.ScaleFactorY = qnGUISystem::GUIScaleY;
    s.DrawingScaleFactorX = qnGUISystem::TwoDDrawingScaleFactorX;
    s.DrawingScaleFactorY = qnGUISystem::TwoDDrawingScaleFactorY;
    s.DrawingOffsetX = static_cast<float>(qnGUISystem::TwoDDrawingOffsetX);
    s.DrawingOffsetY = static_cast<float>(qnGUISystem::TwoDDrawingOffsetY);
    s.ThemeTexture = qnGUISystem::ThemeTexture ? qnGUISystem::ThemeTexture->TVTextureHandle : 0;
    return s;
  }
  bool ColorSwatch(int colour, Swatch& out) override {
    if (colour < 1 || colour > 19 || colour == 10) return false;
    const auto& uv = qnGUISystem::ColorSwatches[static_cast<std::size_t>(colour)];
    if (!uv) return false;
    out = {uv->U1, uv->V1, uv->U2, uv->V2};
    return true;
  }
  int FontID(const qnGUIFont& font) override { return font.FontID; }
  std::shared_ptr<qnGUIFont> LoadGUIFont(const std::string& glyphFile,
                                         const std::string& textureFile,
                                         const std::string& fontName) override {
    return qnTV65GUIFont::Load(glyphFile, textureFile, fontName);
  }
  std::shared_ptr<qnGUIFont> CreateGUIFont(const std::string& typeface, const std::string& name,
                                           int size, int bold, int underline, int italic,
                                           int antialias) override {
    return qnTV65GUIFont::Create(typeface, name, size, bold, underline, italic, antialias);
  }
  std::shared_ptr<qnGUIEvent> PeekGUIEvent() override { return qnGUIEvent::Peek(); }
  std::shared_ptr<qnGUIEvent> PopGUIEvent() override { return qnGUIEvent::Pop(); }
  int KeyState(int code) override { return Key(VelmorGUIKeyboard::KeyState, code); }
  int PreviousKeyState(int code) override { return Key(VelmorGUIKeyboard::PreviousKeyState, code); }
  void MousePosition(int& x, int& y) override { VelmorMouseState::GetPosition(x, y); }

 private:
  template <typename Keys>
  static int Key(const Keys& keys, int code) {
    if (code < 0 || static_cast<std::size_t>(code) >= keys.size()) return 0;
    return keys[static_cast<std::size_t>(code)];
  }
  std::string dataFolder_;
};

class GuiTest : public LoggedFolderTest {
 protected:
  // The game's fixed step.
  static constexpr double kStep = 1.0 / 30.0;

  void SetUp() override {
    LoggedFolderTest::SetUp();
    INIFileManager::Initialize(dir.Dir());
    platform::audio::testing::UseTestDevices({"Speakers"});
    host_.emplace(dir.Dir());
    EngineHost::Install(&*host_);
    engine_ = std::make_unique<VelmorGraphicsEngine>();
  }

  void TearDown() override {
    VelmorMouseState::Current.reset();
    if (started_) {
      engine_->Shutdown();
      engine_->ReleaseAll();
    }
    engine_.reset();
    EngineHost::Install(nullptr);
    LoggedFolderTest::TearDown();
    program_.reset();
  }

  // The engine on a display of that size reading the demo data (data paths are relative to the
  // program folder), and the GUI started on it.
  qnTV65GUISystem& StartGui(int width, int height, int windowed = 0) {
    program_.emplace(DemoDataFolder());
    engine_->Initialize(DemoDataFolder(), width, height, windowed, 32, 1, 1, 0, 0, nullptr,
                        nullptr);
    started_ = true;
    VelmorMouseState::Current = std::make_shared<VelmorMouseState>();
    Input().Reset();
    // The pointer is read from the screen: where the window's client area starts there.
    platform::os::Cursor::SetPosition(0, 0);
    int x = 0, y = 0;
    engine_->GetMousePosition(x, y);
    originX_ = -x;
    originY_ = -y;
    engine_->InitGUI();
    return static_cast<qnTV65GUISystem&>(*engine_->gui);
  }

  // Puts the pointer at (x, y) of the window.
  void MoveMouse(int x, int y) const {
    Input().MouseMoveTo(x, y);
    platform::os::Cursor::SetPosition(x + originX_, y + originY_);
  }

  // One fixed step of input on the manual clock: the mouse state, then the GUI's mouse and
  // keyboard.
  static void Step() {
    platform::os::Clock::Advance(kStep);
    VelmorMouseState::Current->Update();
    qnGUISystem::UpdateInput(static_cast<float>(kStep));
  }

  static platform::gfx::InputState& Input() { return platform::gfx::InputState::Instance(); }

  ManualClock clock_{0.0};
  std::optional<WorkingFolder> program_;
  std::optional<ToolkitEngineHost> host_;
  std::unique_ptr<VelmorGraphicsEngine> engine_;
  bool started_ = false;
  int originX_ = 0, originY_ = 0;
};

}  // namespace velmor::test
