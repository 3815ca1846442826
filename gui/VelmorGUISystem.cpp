/*
 * Runs the GUI's per-step update and builds gadget trees from interface XML. Update calls the
 * class-wide updates of the gadget kinds in a fixed order. CreateGadgetsFromNode looks up each
 * child's GadgetType in a table of reader functions, lets the reader make the gadget, then calls
 * itself for that gadget's own children. Unknown types are logged with file and line and skipped,
 * so one bad element does not stop the rest of the layout from loading.
 */
#include "gui/VelmorGUISystem.h"

#include <libxml/tree.h>

#include <map>
#include <memory>

#include "foundation/debug/TDebugger.h"
#include "foundation/xml/XmlDocument.h"
#include "gui/VelmorGUIButton.h"
#include "gui/VelmorGUICanvas.h"
#include "gui/VelmorGUIGadget.h"
#include "gui/VelmorGUIHotspot.h"
#include "gui/VelmorGUIImageOverlay.h"
#include "gui/VelmorGUILabel.h"
#include "gui/VelmorGUITextOverlay.h"
#include "gui/VelmorGUIWindow.h"
#include "gui/VelmorInterface.h"
#include "gui/gadgets/VelmorGUICheckbox.h"
#include "gui/gadgets/VelmorGUIInputbox.h"
#include "gui/gadgets/VelmorGUIListbox.h"
#include "gui/gadgets/VelmorGUIProgressBar.h"
#include "gui/gadgets/VelmorGUITabber.h"
#include "gui/gadgets/VelmorGUITextArea.h"

namespace {

using Reader = std::shared_ptr<VelmorGUIGadget> (*)(VelmorInterface*, const xmlNode*,
                                                    VelmorGUIGadget*, void*, void*);

// The keys are matched exactly, case included: "Button" finds a reader, "button" does not. A new
// gadget kind can be loaded from XML once it has an entry here.
const std::map<std::string, Reader>& Readers() {
  static const std::map<std::string, Reader> readers = {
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
  };
  return readers;
}

// LoadingFile is shared state, so the message names whatever file it holds at the time of the
// call.
std::string Where(const xmlNode* element) {
  return VelmorGUISystem::LoadingFile + " line " + std::to_string(xmlGetLineNo(element));
}

}  // namespace

int VelmorGUISystem::Update(float delta) {
  VelmorInterface::UpdateAll(delta);
  VelmorGUIGadget::UpdateOpeningAndClosing(delta);
  VelmorGUIInputbox::Update();
  VelmorGUITextOverlay::UpdateAll();
  VelmorGUIImageOverlay::UpdateAll();
  // Inherited coordinates are brought up to date after the opening and closing step and before
  // buttons, windows and hotspots are updated.
  VelmorGUIGadget::UpdateInheritedCoords();
  VelmorGUIButton::UpdateAll();
  VelmorGUIWindow::UpdateAll();
  VelmorGUIHotspot::UpdateAll(delta);
  return 0;
}

int VelmorGUISystem::RenderAllGadgets() {
  return VelmorInterface::RenderAll();
}

int VelmorGUISystem::CreateGadgetsFromNode(const xmlNode* element, VelmorGUIGadget* parent,
                                           void* tree, void* treeNode, VelmorInterface* layout) {
  // A parent that answers 0 gets no children from here. A null parent marks the top level of a
  // layout and skips the test.
  if (parent && parent->LoadsChildrenNormally() == 0) return 0;
  for (xmlNode* child : velmor::xml::ChildElements(element)) {
    const std::string type = velmor::xml::Attribute(child, "GadgetType");
    if (type == "ToolTip") continue;  // tooltips have no XML form
    // Other elements (a select button's "ITEMS") belong to their parent's own reader.
    if (type.empty() && !velmor::xml::IsElement(child, "Child")) continue;
    // A "Child" element without a type gets this far with an empty string, which is not in the
    // table, so it is logged instead of being passed over silently.
    const auto reader = Readers().find(type);
    if (reader == Readers().end()) {
      TDebugger::DebugLog("Interface " + Where(child) +
                              (type.empty() ? std::string(": a gadget without \"GadgetType\"")
                                            : ": gadget type \"" + type + "\" is not known") +
                              "; it is skipped with its children",
                          1);
      continue;
    }
    // A missing name is only reported; the gadget is still made.
    if (velmor::xml::Attribute(child, "GadgetName").empty()) {
      TDebugger::DebugLog("Interface " + Where(child) + ": a \"" + type +
                          "\" gadget without \"GadgetName\"; its script events cannot be bound");
    }
    std::shared_ptr<VelmorGUIGadget> made = reader->second(layout, child, parent, tree, treeNode);
    // The parent exists before its children, which receive it as their parent argument. If the
    // reader returns null, the whole branch below is left out.
    if (made) CreateGadgetsFromNode(child, made.get(), tree, treeNode, layout);
  }
  return 0;
}
