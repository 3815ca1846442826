#pragma once
// The engine host's GUI members answered by the toolkit: the GUI system started, stepped and drawn,
// its screen, colour swatches, fonts, event queue, keys and mouse. The world's members keep the
// everything-off answers of EngineHost; a host that runs the toolkit derives from this one and adds
// what it has above it (the game its mission, the world and its settings; a toolkit test its data
// folder).

#include <memory>
#include <string>

#include "engine/host/EngineHost.h"

namespace velmor {

class ToolkitEngineHost : public EngineHost {
 public:
  std::shared_ptr<qnGUISystem> StartGUI(int width, int height, int bpp) override;
  void ShutdownGUI(qnGUISystem& gui) override;
  void GUIPreRender(qnGUISystem& gui) override;
  void GUIRender(qnGUISystem& gui) override;
  void RedrawGUI(qnGUISystem& gui) override;
  void UpdateGUI(float delta) override;
  void UpdateGUIInput(float delta) override;
  void ChangeGUIResolution(int width, int height, int bpp, int windowed) override;

  GUIScreen Screen() override;
  // Colours 1-9 and 11-19 have swatches; 0 and 10 do not.
  bool ColorSwatch(int colour, Swatch& out) override;
  int FontID(const qnGUIFont& font) override;

  // The keys and the pointer as the GUI's input step last read them; a code outside 0-255 is up.
  int KeyState(int code) override;
  int PreviousKeyState(int code) override;
  void MousePosition(int& x, int& y) override;

  std::shared_ptr<qnGUIFont> LoadGUIFont(const std::string& glyphFile,
                                         const std::string& textureFile,
                                         const std::string& fontName) override;
  std::shared_ptr<qnGUIFont> CreateGUIFont(const std::string& typeface, const std::string& name,
                                           int size, int bold, int underline, int italic,
                                           int antialias) override;
  std::shared_ptr<qnGUIEvent> PeekGUIEvent() override;
  std::shared_ptr<qnGUIEvent> PopGUIEvent() override;
};

}  // namespace velmor
