/*
 * Forwards the engine's GUI calls to the toolkit's classes. Drawing, redraw requests and shutdown
 * go to the GUI object passed in, which StartGUI creates, while stepping, input and resolution
 * changes go to class-wide functions and need no object. The queries copy class-wide state into
 * plain values, giving 0 or false where a theme texture, a swatch or a key code is missing.
 */
#include "gui/system/ToolkitEngineHost.h"

#include <cstddef>
#include <memory>
#include <string>

#include "engine/host/EngineHost.h"
#include "engine/render/resources/VelmorTexture.h"
#include "gui/input/VelmorGUIKeyboard.h"
#include "gui/input/VelmorMouseState.h"
#include "gui/system/qnGUIEvent.h"
#include "gui/system/qnGUISystem.h"
#include "gui/system/qnTV65GUISystem.h"
#include "gui/text/qnGUIFont.h"

namespace velmor {
namespace {

// Codes outside the table answer 0, the value of a key that is up: with 256 entries, 255 is read,
// while 256 and -1 are not.
template <typename Keys>
int Key(const Keys& keys, int code) {
  if (code < 0 || static_cast<std::size_t>(code) >= keys.size()) return 0;
  return keys[static_cast<std::size_t>(code)];
}

}  // namespace

std::shared_ptr<qnGUISystem> ToolkitEngineHost::StartGUI(int width, int height, int bpp) {
  // Initialize runs before the object is returned, so the caller gets a GUI that has already been
  // given its size.
  auto gui = std::make_shared<qnTV65GUISystem>();
  gui->Initialize(width, height, bpp, 0);
  return gui;
}

void ToolkitEngineHost::ShutdownGUI(qnGUISystem& gui) {
  gui.Shutdown();
}

void ToolkitEngineHost::GUIPreRender(qnGUISystem& gui) {
  gui.PreRender();
}

void ToolkitEngineHost::GUIRender(qnGUISystem& gui) {
  gui.Render();
}

void ToolkitEngineHost::RedrawGUI(qnGUISystem& gui) {
  gui.IndicateNeedToRedraw();
}

void ToolkitEngineHost::UpdateGUI(float delta) {
  qnGUISystem::Update(delta);
}

void ToolkitEngineHost::UpdateGUIInput(float delta) {
  qnGUISystem::UpdateInput(delta);
}

void ToolkitEngineHost::ChangeGUIResolution(int width, int height, int bpp, int windowed) {
  qnGUISystem::ChangeResolution(width, height, bpp, windowed);
}

EngineHost::GUIScreen ToolkitEngineHost::Screen() {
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
  // Without a theme texture the handle is 0; the pointer is followed only when there is one.
  s.ThemeTexture = qnGUISystem::ThemeTexture ? qnGUISystem::ThemeTexture->TVTextureHandle : 0;
  return s;
}

bool ToolkitEngineHost::ColorSwatch(int colour, Swatch& out) {
  if (colour < 1 || colour > 19 || colour == 10) return false;
  const auto& uv = qnGUISystem::ColorSwatches[static_cast<std::size_t>(colour)];
  // An entry can be empty even for a valid colour; out is left untouched then, so callers must
  // check the result before using it.
  if (!uv) return false;
  out = {uv->U1, uv->V1, uv->U2, uv->V2};
  return true;
}

int ToolkitEngineHost::FontID(const qnGUIFont& font) {
  return font.FontID;
}

int ToolkitEngineHost::KeyState(int code) {
  // KeyState is a reference to KeyIsDown, so this reads the very table that
  // VelmorGUIKeyboard::Update changes, not a copy.
  return Key(VelmorGUIKeyboard::KeyState, code);
}

int ToolkitEngineHost::PreviousKeyState(int code) {
  return Key(VelmorGUIKeyboard::PreviousKeyState, code);
}

void ToolkitEngineHost::MousePosition(int& x, int& y) {
  // This is the render-window position from the last VelmorMouseState::Update, not the virtual
  // position that VelmorGUIMouse keeps.
  VelmorMouseState::GetPosition(x, y);
}

std::shared_ptr<qnGUIFont> ToolkitEngineHost::LoadGUIFont(const std::string& glyphFile,
                                                          const std::string& textureFile,
                                                          const std::string& fontName) {
  return qnTV65GUIFont::Load(glyphFile, textureFile, fontName);
}

std::shared_ptr<qnGUIFont> ToolkitEngineHost::CreateGUIFont(const std::string& typeface,
                                                            const std::string& name, int size,
                                                            int bold, int underline, int italic,
                                                            int antialias) {
  return qnTV65GUIFont::Create(typeface, name, size, bold, underline, italic, antialias);
}

std::shared_ptr<qnGUIEvent> ToolkitEngineHost::PeekGUIEvent() {
  return qnGUIEvent::Peek();
}

std::shared_ptr<qnGUIEvent> ToolkitEngineHost::PopGUIEvent() {
  return qnGUIEvent::Pop();
}

}  // namespace velmor
