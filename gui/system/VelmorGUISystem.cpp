#include "gui/system/VelmorGUISystem.h"

#include <libxml/tree.h>

#include <map>
#include <memory>

#include "foundation/debug/TDebugger.h"
#include "foundation/xml/XmlDocument.h"
#include "gui/gadgets/VelmorGUIButton.h"
#include "gui/gadgets/VelmorGUICanvas.h"
#include "gui/gadgets/VelmorGUICheckbox.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/gadgets/VelmorGUIHorizontalBar.h"
#include "gui/gadgets/VelmorGUIHotspot.h"
#include "gui/gadgets/VelmorGUIImageMap.h"
#include "gui/gadgets/VelmorGUIImageOverlay.h"
#include "gui/gadgets/VelmorGUIInputbox.h"
#include "gui/gadgets/VelmorGUILabel.h"
#include "gui/gadgets/VelmorGUIListbox.h"
#include "gui/gadgets/VelmorGUIObjectIndicator.h"
#include "gui/gadgets/VelmorGUIProgressBar.h"
#include "gui/gadgets/VelmorGUIRadialBar.h"
#include "gui/gadgets/VelmorGUITabber.h"
#include "gui/gadgets/VelmorGUITextArea.h"
#include "gui/gadgets/VelmorGUITextOverlay.h"
#include "gui/gadgets/VelmorGUIVerticalBar.h"
#include "gui/gadgets/VelmorGUIWindow.h"
#include "gui/system/VelmorInterface.h"
#include "platform/os/QuitSignal.h"

namespace {

// The toolkit's own kinds, then whatever the game registered.
std::map<std::string, VelmorGUISystem::GadgetReader>& Readers() {
  static std::map<std::string, VelmorGUISystem::GadgetReader> readers = {
      {"Window", &VelmorGUIWindow::CreateFromNode},
      {"Label", &VelmorGUILabel::CreateFromNode},
      {"Button", &VelmorGUIButton::CreateFromNode},
      {"SelectButton", &VelmorGUISelectButton::CreateFromNode},
      {"Canvas", &VelmorGUICanvas::CreateFromNode},
      {"ImageButton", &VelmorGUIImageButton::CreateFromNode},
      {"HeadingPanel", &VelmorGUIHeadingPanel::CreateFromNode},
      // The value, list and tab kinds.
      {"Inputbox", &VelmorGUIInputbox::CreateFromNode},
      {"Tabber", &VelmorGUITabber::CreateFromNode},
      {"Tab", &VelmorGUITab::CreateFromNode},
      {"Checkbox", &VelmorGUICheckbox::CreateFromNode},
      {"Listbox", &VelmorGUIListbox::CreateFromNode},
      {"TextArea", &VelmorGUITextArea::CreateFromNode},
      {"ProgressBar", &VelmorGUIProgressBar::CreateFromNode},
      {"Slider", &VelmorGUISlider::CreateFromNode},
      // Gauges, image maps and indicators.
      {"ObjectIndicator", &VelmorGUIObjectIndicator::CreateFromNode},
      {"VerticalBar", &velmor::gui::BarGadget::CreateFromNode<VelmorGUIVerticalBar>},
      {"HorizontalBar", &velmor::gui::BarGadget::CreateFromNode<VelmorGUIHorizontalBar>},
      {"RadialBar", &velmor::gui::BarGadget::CreateFromNode<VelmorGUIRadialBar>},
      {"ImageMap", &VelmorGUIImageMap::CreateFromNode},
      // Kinds read by nothing here, skipped quietly with their children: tooltips have no XML
      // form; a tab's pivot is never written (the tab writes its page); the image map reads its
      // own items; the overlays' elements are what an exported screen holds of the overlays the
      // game or its scripts put on it at run time, which they put there again.
      {"ToolTip", nullptr},
      {"Pivot", &VelmorGUIPivot::CreateFromNode},
      {"ImageMapCircularPointOfInterest", nullptr},
      {"ImageMapCircularRolloverButton", nullptr},
      {"ImageMapRolloverCheckbox", nullptr},
      {"TextOverlay", nullptr},
      {"ImageOverlay", nullptr},
  };
  return readers;
}

std::string Where(const xmlNode* element) {
  return VelmorGUISystem::LoadingFile + " line " + std::to_string(xmlGetLineNo(element));
}

}  // namespace

void VelmorGUISystem::RegisterGadgetType(const std::string& name, GadgetReader reader) {
  Readers()[name] = reader;
}

int VelmorGUISystem::Update(float delta) {
  VelmorInterface::UpdateAll(delta);
  VelmorGUIGadget::UpdateOpeningAndClosing(delta);
  VelmorGUIInputbox::Update();
  VelmorGUITextOverlay::UpdateAll();
  VelmorGUIImageOverlay::UpdateAll();
  VelmorGUIGadget::UpdateInheritedCoords();
  VelmorGUIImageMap::UpdateAll();
  VelmorGUIButton::UpdateAll();
  VelmorGUIWindow::UpdateAll();
  VelmorGUIObjectIndicator::UpdateAll(delta);
  VelmorGUIHotspot::UpdateAll(delta);
  return 0;
}

int VelmorGUISystem::RenderAllGadgets() {
  return VelmorInterface::RenderAll();
}

int VelmorGUISystem::CreateGadgetsFromNode(const xmlNode* element, VelmorGUIGadget* parent,
                                           void* tree, void* treeNode, VelmorInterface* layout) {
  if (parent && parent->LoadsChildrenNormally() == 0) return 0;
  for (xmlNode* child : velmor::xml::ChildElements(element)) {
    // An interface of a few hundred thousand gadgets builds for minutes: Ctrl-C stops it between
    // gadgets (the interface stays as far as it got; the game is on its way out).
    if (platform::os::QuitSignalReceived()) return 0;
    const std::string type = velmor::xml::Attribute(child, "GadgetType");
    // Other elements (a select button's "ITEMS") belong to their parent's own reader.
    if (type.empty() && !velmor::xml::IsElement(child, "Child")) continue;
    std::shared_ptr<VelmorGUIGadget> made =
        CreateGadgetFromNode(child, parent, tree, treeNode, layout);
    if (made) CreateGadgetsFromNode(child, made.get(), tree, treeNode, layout);
  }
  return 0;
}

std::shared_ptr<VelmorGUIGadget> VelmorGUISystem::CreateGadgetFromNode(const xmlNode* element,
                                                                       VelmorGUIGadget* parent,
                                                                       void* tree, void* treeNode,
                                                                       VelmorInterface* layout) {
  const std::string type = velmor::xml::Attribute(element, "GadgetType");
  const auto reader = Readers().find(type);
  if (reader == Readers().end()) {
    TDebugger::DebugLog("Interface " + Where(element) +
                            (type.empty() ? std::string(": a gadget without \"GadgetType\"")
                                          : ": gadget type \"" + type + "\" is not known") +
                            "; it is skipped with its children",
                        1);
    return nullptr;
  }
  if (!reader->second) return nullptr;  // a kind skipped on purpose
  if (velmor::xml::Attribute(element, "GadgetName").empty()) {
    TDebugger::DebugLog("Interface " + Where(element) + ": a \"" + type +
                        "\" gadget without \"GadgetName\"; its script events cannot be bound");
  }
  return reader->second(layout, element, parent, tree, treeNode);
}
