#pragma once
// The GUI without a game: a fresh class-wide state, one empty interface, a plain gadget kind that
// draws nothing, and GUI steps with the GUI mouse placed as its own update would place it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/gadgets/VelmorGUIHotspot.h"
#include "gui/input/VelmorGUIMouse.h"
#include "gui/system/VelmorGUISystem.h"
#include "gui/system/VelmorInterface.h"
#include "tests/support/FreshState.h"

namespace velmor::test {

// A gadget kind with one rectangular hotspot over itself and no drawing.
class PlainGadget : public VelmorGUIGadget {
 public:
  static std::shared_ptr<PlainGadget> Make(VelmorInterface* layout, int x, int y, int w, int h,
                                           VelmorGUIGadget* parent) {
    auto g = std::make_shared<PlainGadget>();
    g->Layout = layout;
    g->X = x;
    g->Y = y;
    g->width = w;
    g->height = h;
    g->CreateHotSpots();
    g->SetParent(parent);
    g->ParentToInterfaceIfNoParentSet();
    return g;
  }
  std::shared_ptr<VelmorGUIHotspot> Spot;
  xmlNode* SaveToNode(xmlNode* /*parent*/, const std::string& /*name*/) override { return nullptr; }
  int ContainsItems() override { return 1; }
  int AddGadgetItemCallback(VelmorGUIGadgetItem* /*item*/) override { return 0; }
  int RemoveGadgetItemCallback(int /*index*/) override { return 0; }
  int UpdateHotspotLayers() override {
    if (Spot) Spot->SetLayer(Layer);
    return 0;
  }
  int CreateHotSpots() override {
    Spot = VelmorGUIRectangularHotspot::Create(this, 0, 0, width - 1, height - 1, &X, &Y);
    return CreateDebugHotspots();
  }
  int DestroyHotspots() override {
    if (Spot) Spot->Destroy();
    Spot.reset();
    return 0;
  }
  int EnableHotspots() override {
    if (Spot && !Hidden) Spot->Enable();
    return 0;
  }
  int DisableHotspots() override {
    if (Spot) Spot->Disable();
    return 0;
  }
  int RenderImages() override { return 0; }
  int RenderText() override { return 0; }
  int RenderImages_Disabled() override { return 0; }
  int RenderText_Disabled() override { return 0; }
};

class GadgetFixture : public FreshStateTest {
 protected:
  static constexpr float kStep = 1.0f / 30.0f;

  void SetUp() override {
    FreshStateTest::SetUp();
    ui = VelmorInterface::create("Test");
  }

  // One GUI step with the GUI mouse moved to (x, y) and button 1 down or up.
  static void Step(int x, int y, int button, float elapsed = kStep) {
    VelmorGUIMouse::PreviousX = VelmorGUIMouse::X;
    VelmorGUIMouse::PreviousY = VelmorGUIMouse::Y;
    VelmorGUIMouse::PreviousButton1 = VelmorGUIMouse::Button1;
    VelmorGUIMouse::X = x;
    VelmorGUIMouse::Y = y;
    VelmorGUIMouse::Button1 = button;
    VelmorGUISystem::Update(elapsed);
  }
  // Moves to (x, y), presses, moves to (tx, ty) and releases there, a step each.
  static void Drag(int x, int y, int tx, int ty) {
    Step(x, y, 0);
    Step(x, y, 1);
    Step(tx, ty, 1);
    Step(tx, ty, 0);
  }

  std::shared_ptr<VelmorInterface> ui;
};

}  // namespace velmor::test
