#pragma once
// The game at its main menu with one more interface of the test's own, loaded as a script loads
// one, and the mouse and keyboard driven through the 3D stand-in's input state one game step at a
// time, as a player uses them.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "gui/system/VelmorInterface.h"
#include "platform/gfx/core/Input.h"
#include "tests/support/MenuTestSupport.h"

namespace velmor::test {

class GadgetPlayTest : public MenuGameTest {
 protected:
  void SetUp() override {
    MenuGameTest::SetUp();
    game_ = &StartAtMenu();
  }
  void TearDown() override {
    for (auto* ui : {&ui_, &again_}) {
      if (*ui) (*ui)->Destroy();
      ui->reset();
    }
    MenuGameTest::TearDown();
  }

  // Writes the interface file and its companion script (none when empty) and imports them.
  VelmorInterface& Load(const std::string& name, const std::string& gadgets,
                        const std::string& script = "") {
    WriteFile((base_.Path() / ("Interfaces/" + name + ".xml")).string(),
              "<?xml version=\"1.0\"?>\n<VelmorInterface InterfaceName=\"" + name +
                  "\" Layer=\"4\">\n" + gadgets + "</VelmorInterface>\n");
    if (!script.empty()) {
      WriteFile((base_.Path() / ("Interfaces/" + name + ".lua")).string(), script);
    }
    ui_ = VelmorInterface::ImportInterface("Interfaces/" + name + ".xml");
    EXPECT_NE(ui_, nullptr);
    return *ui_;
  }
  template <class Kind>
  Kind& Get(const std::string& name) {
    auto* g = dynamic_cast<Kind*>(ui_ ? ui_->GetGadgetByName(name) : nullptr);
    EXPECT_NE(g, nullptr) << name;
    if (!g) throw std::runtime_error("no gadget " + name);
    return *g;
  }

  // One game step with the pointer at the virtual point and the left button down or up.
  void At(int x, int y, bool down = false) {
    x_ = x;
    y_ = y;
    Step(*game_, x, y, down);
  }
  void ClickAt(int x, int y) { Click(*game_, x, y); }
  // Presses at (x, y), moves to (tx, ty) over a few steps holding the button and releases there.
  void DragTo(int x, int y, int tx, int ty) {
    At(x, y);
    At(x, y, true);
    for (int i = 1; i <= 4; ++i) At(x + (tx - x) * i / 4, y + (ty - y) * i / 4, true);
    At(tx, ty);
  }
  // A tap of the key (scan code), with a shift key held around it when asked.
  void Key(int code, bool shift = false) {
    auto& input = platform::gfx::InputState::Instance();
    if (shift) input.KeyDown(kLeftShift);
    input.KeyDown(code);
    At(x_, y_);
    input.KeyUp(code);
    At(x_, y_);
    if (shift) {
      input.KeyUp(kLeftShift);
      At(x_, y_);
    }
  }
  // A global number of the main script machine (0 when unset).
  static int ScriptNumber(const std::string& name) {
    for (int n = 0; n < 1000; ++n) {
      if (LuaTrue("(" + name + " or 0) == " + std::to_string(n))) return n;
    }
    return -1;
  }
  // The interface written out and read back as a new interface.
  std::shared_ptr<VelmorInterface> RoundTrip() {
    EXPECT_EQ(ui_->ExportInterface("Interfaces/Again.xml"), 0);
    again_ = VelmorInterface::ImportInterface("Interfaces/Again.xml");
    return again_;
  }
  std::string SavedText() const {
    return ReadFile((base_.Path() / "Interfaces/Again.xml").string());
  }

  static constexpr int kLeftShift = 42;
  VelmorGame* game_ = nullptr;
  std::shared_ptr<VelmorInterface> ui_, again_;
  int x_ = 0, y_ = 0;
};

}  // namespace velmor::test
