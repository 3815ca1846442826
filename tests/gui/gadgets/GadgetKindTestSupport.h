#pragma once
// The GUI on the demo data (theme, fonts, textures) with one empty interface, interface text read
// from memory and written back, and GUI steps with the GUI mouse placed as its own update would
// place it.

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/xml/XmlDocument.h"
#include "gui/input/VelmorGUIMouse.h"
#include "gui/input/VelmorMouseState.h"
#include "gui/system/GUIHost.h"
#include "gui/system/VelmorGUISystem.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/qnGUIEvent.h"
#include "platform/gfx/surfaces/Draw2D.h"
#include "tests/support/GuiTestSupport.h"

namespace velmor::test {

class GadgetKindTest : public GuiTest {
 protected:
  static constexpr float kStep = 1.0f / 30.0f;

  void SetUp() override {
    GuiTest::SetUp();
    StartGui(1024, 768);
    ui = VelmorInterface::create("Kinds");
    while (qnGUIEvent::Pop()) {
    }
  }

  // An interface read from its gadget elements.
  static std::shared_ptr<VelmorInterface> Load(const std::string& children) {
    const XmlDocument doc = XmlDocument::Parse(
        "<VelmorInterface InterfaceName=\"Loaded\">" + children + "</VelmorInterface>", "test.xml");
    return VelmorInterface::CreateFromNode(doc.Root());
  }
  // The interface written to XML text and read back as a new interface.
  static std::shared_ptr<VelmorInterface> RoundTrip(VelmorInterface& from, std::string* text) {
    XmlDocument doc(xmlNewDoc(BAD_CAST "1.0"));
    xmlNode* root = xmlNewNode(nullptr, BAD_CAST "VelmorInterface");
    xmlDocSetRootElement(doc.get(), root);
    from.SaveToNode(root);
    if (text) {
      xmlChar* bytes = nullptr;
      int size = 0;
      xmlDocDumpMemory(doc.get(), &bytes, &size);
      *text = std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
      xmlFree(bytes);
    }
    return VelmorInterface::CreateFromNode(root);
  }
  // The attribute names of the first gadget element the interface writes, in order.
  static std::vector<std::string> WrittenAttributes(VelmorGUIGadget& gadget) {
    XmlDocument doc(xmlNewDoc(BAD_CAST "1.0"));
    xmlNode* root = xmlNewNode(nullptr, BAD_CAST "VelmorInterface");
    xmlDocSetRootElement(doc.get(), root);
    xmlNode* e = gadget.SaveToNode(root, "Child");
    std::vector<std::string> names;
    for (xmlAttr* a = e ? e->properties : nullptr; a; a = a->next) {
      names.emplace_back(reinterpret_cast<const char*>(a->name));
    }
    return names;
  }

  // One GUI step with the GUI mouse moved to (x, y) and button 1 down or up.
  static void Step(int x, int y, int button, float elapsed = kStep) {
    VelmorGUIMouse::PreviousX = VelmorGUIMouse::X;
    VelmorGUIMouse::PreviousY = VelmorGUIMouse::Y;
    VelmorGUIMouse::PreviousButton1 = VelmorGUIMouse::Button1;
    VelmorGUIMouse::X = x;
    VelmorGUIMouse::Y = y;
    VelmorGUIMouse::Button1 = button;
    if (VelmorMouseState* mouse = GUIHost::Get().MouseState()) mouse->ObstructedByGUI = 0;
    VelmorGUISystem::Update(elapsed);
  }
  static void Click(int x, int y) {
    Step(x, y, 0);
    Step(x, y, 1);
    Step(x, y, 0);
  }
  // Every gadget-action event on the queue, by source, emptying it.
  static std::vector<const VelmorScriptableObject*> GadgetActions() {
    std::vector<const VelmorScriptableObject*> sources;
    while (const auto event = qnGUIEvent::Pop()) {
      if (event->ID == qnGUIEvent::EVENT_GADGETACTION)
        sources.push_back(event->source.lock().get());
    }
    return sources;
  }
  static std::vector<platform::gfx::DrawCall> Drawn(VelmorGUIGadget& g, bool enabled = true) {
    auto& log = platform::gfx::DrawLog::Instance();
    log.Clear();
    enabled ? g.RenderImages() : g.RenderImages_Disabled();
    return {log.Calls().begin(), log.Calls().end()};
  }
  static float Arg(const platform::gfx::DrawCall& call, std::size_t i) {
    const platform::gfx::DrawArg& a = call.args.at(i);
    return a.kind == platform::gfx::DrawArg::Float ? a.f : static_cast<float>(a.i);
  }

  std::shared_ptr<VelmorInterface> ui;
};

}  // namespace velmor::test
