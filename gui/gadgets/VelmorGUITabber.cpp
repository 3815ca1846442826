/*
 * Runs tabbed panels: a tabber sets its tabs side by side by their widths and keeps at most one of
 * them active. AddTab creates a tab together with its pivot, activates it and widens the tabber.
 * Activation first switches every tab of the tabber off, then shows the pivot of the chosen one,
 * and GetParentGadget sends page gadgets to that pivot. TabList and the Tabber and ActiveTab links
 * are plain pointers, so a tab must take itself out of them when destroyed. Sizes are read from
 * the theme, but the header images come from the shared state that VelmorGUITab::Initialize fills.
 */
#include "gui/gadgets/VelmorGUITabber.h"
#include "gui/system/GUIHost.h"

#include <libxml/tree.h>

#include <algorithm>
#include <array>

#include "engine/sound/VelmorSoundSample.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/xml/XmlDocument.h"
#include "gui/gadgets/GadgetSkin.h"
#include "gui/gadgets/VelmorGUIHotspot.h"
#include "gui/system/VelmorGUIScripts.h"

namespace {

using velmor::gui::Piece;

struct TabClass {
  // [unselected, selected][left, middle, right]
  std::array<std::array<Piece, 3>, 2> skin{};
  // One sound for all tabs, loaded by Initialize and released by Shutdown.
  std::shared_ptr<VelmorSoundSample> click;
};

TabClass& Tabs() {
  static TabClass state;
  return state;
}

const velmor::ClassStateReset kTabState("VelmorGUITab", velmor::StateLayer::Toolkit,
                                        [] { Tabs() = TabClass{}; });

// Asks the theme and not the shared skin, so a tab can be measured before Initialize has run.
int ThemeHeight(const char* name) {
  return velmor::gui::PieceHeight(velmor::gui::ThemeImage(name));
}

int ThemeWidth(const char* name) {
  return velmor::gui::PieceWidth(velmor::gui::ThemeImage(name));
}

}  // namespace

// ---- Tabber ----

std::shared_ptr<VelmorGUITabber> VelmorGUITabber::create(VelmorInterface* layout, int x, int y,
                                                         VelmorGUIGadget* parent) {
  auto tabber = std::make_shared<VelmorGUITabber>();
  tabber->Layout = layout;
  tabber->X = x;
  tabber->Y = y;
  // Only the height is set here; the width follows from the tabs, through RecalculateWidth.
  tabber->height = ThemeHeight(VelmorGUITab::XMLNAME_TabMiddle_Unselected);
  tabber->CreateHotSpots();
  tabber->SetParent(parent);
  tabber->ParentToInterfaceIfNoParentSet();
  return tabber;
}

std::shared_ptr<VelmorGUIGadget> VelmorGUITabber::CreateFromNode(VelmorInterface* layout,
                                                                 const xmlNode* element,
                                                                 VelmorGUIGadget* parent,
                                                                 void* tree, void* treeNode) {
  auto tabber = std::make_shared<VelmorGUITabber>();
  tabber->Layout = layout;
  ReadGadgetPlacement(*tabber, element, false);
  tabber->height = ThemeHeight(VelmorGUITab::XMLNAME_TabMiddle_Unselected);
  tabber->CreateHotSpots();
  tabber->SetParent(parent);
  tabber->ParentToInterfaceIfNoParentSet();
  tabber->AddToTreeView(tree, treeNode);
  return tabber;
}

// Writes the position only, because the height comes from the theme and the width from the tabs.
xmlNode* VelmorGUITabber::SaveToNode(xmlNode* parent, const std::string& elementName) {
  xmlNode* e = AddGadgetElement(parent, elementName, "Tabber");
  SetGadgetAttribute(e, "XPosition", X);
  SetGadgetAttribute(e, "YPosition", Y);
  return e;
}

VelmorGUITab* VelmorGUITabber::AddTab(const std::string& caption, const std::string& tabName) {
  // The x is worked out before the tab joins TabList, so its own width is not counted. With the
  // tabber at 100 and tabs 60 and 80 wide, the new one starts at 240.
  auto tab = VelmorGUITab::create(Layout, this, caption, X + GetNextAvailableX(), Y, this, tabName);
  TabList.push_back(tab.get());
  tab->Activate();
  RecalculateWidth();
  return tab.get();
}

int VelmorGUITabber::GetNextAvailableX() const {
  int sum = 0;
  for (const VelmorGUITab* tab : TabList) sum += tab->width;
  return sum;
}

int VelmorGUITabber::RecalculateWidth() {
  // The new width is stored before the callback, which has to see it.
  width = GetNextAvailableX();
  VelmorGUIGadget::ResizedCallback();
  return 0;
}

// Lays the tabs out again from the left, relative to the tabber. Each width is refreshed before it
// is added, so widths of 60, 80 and 50 give positions 0, 60 and 140.
int VelmorGUITabber::RecalculateTabs() {
  int x = 0;
  for (VelmorGUITab* tab : TabList) {
    tab->SetPosition(x, tab->LocalY, 0);
    tab->SetWidth(tab->WidthForCaption());
    x += tab->width;
  }
  return 0;
}

// Leaves the tabber with no active tab and all pages hidden; Activate calls this and then sets its
// own tab.
int VelmorGUITabber::DeactivateAllTabs() {
  for (VelmorGUITab* tab : TabList) {
    tab->Active = 0;
    if (tab->Pivot) tab->Pivot->Hide();
  }
  ActiveTab = nullptr;
  return 0;
}

int VelmorGUITabber::SetParent(VelmorGUIGadget* parent) {
  const auto own = std::find(TabList.begin(), TabList.end(), parent);
  // A tabber put under one of its own tabs would close a loop in the gadget tree, so the request
  // is ignored. A null parent goes on to the base class.
  if (parent && own != TabList.end()) return 0;
  return VelmorGUIGadget::SetParent(parent);
}

int VelmorGUITabber::AcceptsParenthood(VelmorGUIGadget* child) {
  return child && child->IsTab() ? 1 : 0;
}

int VelmorGUITabber::Destroy() {
  RemoveParent(0);
  return VelmorGUIGadget::Destroy();
}

int VelmorGUITabber::RenderImages() {
  return Hidden ? 0 : RenderChildImages();
}

int VelmorGUITabber::RenderText() {
  return Hidden ? 0 : RenderChildText();
}

// The tabber has no picture of its own that could look disabled, so both forms only draw the
// children.
int VelmorGUITabber::RenderImages_Disabled() {
  return RenderImages();
}

int VelmorGUITabber::RenderText_Disabled() {
  return RenderText();
}

// ---- Tab ----

int VelmorGUITab::Initialize() {
  // The order must match the skin's indices, which DrawHeader reads as state first, then left,
  // middle and right.
  const char* names[2][3] = {
      {XMLNAME_TabLeft_Unselected, XMLNAME_TabMiddle_Unselected, XMLNAME_TabRight_Unselected},
      {XMLNAME_TabLeft_Selected, XMLNAME_TabMiddle_Selected, XMLNAME_TabRight_Selected}};
  for (std::size_t s = 0; s < 2; ++s) {
    for (std::size_t p = 0; p < 3; ++p) Tabs().skin[s][p] = velmor::gui::ThemeImage(names[s][p]);
  }
  Tabs().click = velmor::gui::LoadClickSound(true);
  return 0;
}

int VelmorGUITab::Shutdown() {
  // A second call finds no sound and does nothing. The images stay loaded.
  if (Tabs().click) Tabs().click->Destroy();
  Tabs().click.reset();
  return 0;
}

// The end pieces are measured unselected in both states, so a tab keeps its width when activated.
// The sum is cut to a whole number: a text of 50.6 with ends of 8 and 8 gives 66.
int VelmorGUITab::WidthForCaption() const {
  return static_cast<int>(velmor::gui::BoldTextWidth(Caption) +
                          static_cast<float>(ThemeWidth(XMLNAME_TabLeft_Unselected)) +
                          static_cast<float>(ThemeWidth(XMLNAME_TabRight_Unselected)));
}

std::shared_ptr<VelmorGUITab> VelmorGUITab::create(VelmorInterface* layout, VelmorGUITabber* tabber,
                                                   const std::string& caption, int x, int y,
                                                   VelmorGUIGadget* parent,
                                                   const std::string& tabName) {
  auto tab = std::make_shared<VelmorGUITab>();
  tab->Layout = layout;
  tab->Tabber = tabber;
  tab->name = tabName;
  tab->X = x;
  tab->Y = y;
  tab->Caption = caption;
  // Name, width and height must be set before CreateHotSpots, which builds the hotspot's name and
  // box from them.
  tab->width = tab->WidthForCaption();
  tab->height = ThemeHeight(XMLNAME_TabMiddle_Selected);
  tab->CreateHotSpots();
  tab->SetParent(parent);
  // The pivot stands at the tabber's corner and not under its own header, so the pages of all tabs
  // start at the same place.
  const int px = tabber ? tabber->X : x;
  const int py = tabber ? tabber->Y : y;
  // Made after the tab has its own parent. Until this assignment Pivot is null, so GetParentGadget
  // answers with the tab itself and the pivot is not sent to itself.
  tab->Pivot = VelmorGUIPivot::create(layout, px, py, tab.get());
  // Page gadgets that ask for their parent's size get an answer from the tabber, not from the
  // narrow header.
  tab->Pivot->WidthGadget = tabber;
  return tab;
}

std::shared_ptr<VelmorGUIGadget> VelmorGUITab::CreateFromNode(VelmorInterface* layout,
                                                              const xmlNode* element,
                                                              VelmorGUIGadget* parent, void* tree,
                                                              void* treeNode) {
  // The cast also gives null for a null parent, so that case is skipped with the same log entry.
  auto* tabber = dynamic_cast<VelmorGUITabber*>(parent);
  if (!tabber) {
    TDebugger::DebugLog("Interface: a \"Tab\" outside a tabber (line " +
                            std::to_string(xmlGetLineNo(element)) + ") is skipped",
                        1);
    return nullptr;
  }
  // The translated caption only: a tab keeps no index of the word table.
  int unusedIndex = 0;
  const std::string attribute = velmor::xml::Attribute(element, "Caption");
  const std::string caption = velmor::GUIHost::Get().TranslateText(attribute, unusedIndex);
  // AddTab activates what it adds, so after several tabs are read the last one is active. The
  // added spaces count towards the header's width.
  VelmorGUITab* tab =
      tabber->AddTab(" " + caption + " ", velmor::xml::Attribute(element, "GadgetName"));
  // Both forms are kept for SaveToNode: the attribute before translation, and the caption as
  // shown.
  tab->FileCaption = attribute;
  tab->CaptionFromFile = tab->Caption;
  (void)layout;
  tab->AddToTreeView(tree, treeNode);
  return tab->Self();
}

xmlNode* VelmorGUITab::SaveToNode(xmlNode* parent, const std::string& elementName) {
  xmlNode* e = AddGadgetElement(parent, elementName, "Tab");
  // A tab made in code has an empty CaptionFromFile and writes its caption as it stands, as does
  // one whose caption was changed after reading. An untouched " Options " read from "Options" is
  // written as "Options".
  const bool asRead = !CaptionFromFile.empty() && Caption == CaptionFromFile;
  SetGadgetAttribute(e, "Caption", asRead ? FileCaption : Caption);
  return e;
}

int VelmorGUITab::SaveChildrenToNode(xmlNode* element) {
  return Pivot ? Pivot->SaveChildrenToNode(element) : 0;
}

int VelmorGUITab::Activate() {
  if (Tabber) {
    // Has to come first: it clears Active and hides the pivot of this tab too, so running it later
    // would undo the lines below.
    Tabber->DeactivateAllTabs();
    Tabber->ActiveTab = this;
  }
  Active = 1;
  if (Pivot) Pivot->Show();
  return 0;
}

int VelmorGUITab::SetBoolean(int value) {
  // Other values are ignored: a tab is switched off by activating another one, not by setting it
  // to 0.
  if (value == 1) Activate();
  return 0;
}

int VelmorGUITab::SetCaption(const std::string& text) {
  Caption = velmor::gui::CapCaption(text);
  SetWidth(WidthForCaption());
  if (Tabber) {
    // A new width moves the tabs to the right of this one, so the row is laid out again before the
    // tabber's width is summed.
    Tabber->RecalculateTabs();
    Tabber->RecalculateWidth();
  }
  velmor::gui::Redraw();
  return 0;
}

int VelmorGUITab::AddToolTip(const std::string& text) {
  if (TabHotSpot) TabHotSpot->AddToolTip(text);
  return 0;
}

int VelmorGUITab::ResizedCallback() {
  // Follows the new width; the vertical edges are kept.
  if (TabHotSpot) TabHotSpot->SetBox(0, TabHotSpot->Y, width - 1, TabHotSpot->Y2);
  return 0;
}

// Showing a tab shows only the page of the active tab: the pages of the others stay hidden, as
// they were, instead of all pages of the tabber appearing on top of each other.
int VelmorGUITab::Show() {
  VelmorGUIGadget::Show();
  if (Active != 1 && Pivot) Pivot->Hide();
  return 0;
}

// Anything but a tabber is accepted, so a tabber cannot be placed directly in a tab.
int VelmorGUITab::AcceptsParenthood(VelmorGUIGadget* child) {
  return dynamic_cast<VelmorGUITabber*>(child) ? 0 : 1;
}

// Sends page gadgets to the pivot, so that they show and hide with it. The pivot itself must stay
// on the tab, or it would become its own parent.
VelmorGUIGadget* VelmorGUITab::GetParentGadget(VelmorGUIGadget* child) {
  if (!Pivot || child == Pivot.get() || dynamic_cast<VelmorGUITabber*>(child)) return this;
  return Pivot.get();
}

int VelmorGUITab::Destroy() {
  RemoveParent(0);
  VelmorGUIGadget::Destroy();
  if (Tabber) {
    // The tabber's plain pointers to this tab are cleared before the tab lets go of its own link.
    // No other tab is activated in its place, and a second call finds Tabber null and skips this
    // step.
    std::erase(Tabber->TabList, this);
    if (Tabber->ActiveTab == this) Tabber->ActiveTab = nullptr;
  }
  Tabber = nullptr;
  DestroyHotspots();
  Pivot.reset();
  return 0;
}

int VelmorGUITab::CreateHotSpots() {
  TabHotSpot = VelmorGUIRectangularHotspot::Create(this, 0, 0, width - 1, height - 1, &X, &Y);
  TabHotSpot->Name = name + "_Tab";
  // The handler works on the gadget it is given and looks up the sound at the time of the click,
  // so a sound loaded after the tab was made is still played.
  TabHotSpot->OnMouseClicked = [](VelmorGUIGadget* g, int, int) {
    g->Activate();
    velmor::gui::Redraw();
    velmor::gui::PlayClickSound(Tabs().click);
  };
  TabHotSpot->SetLayer(Layer);
  return 0;
}

int VelmorGUITab::UpdateHotspotLayers() {
  if (TabHotSpot) TabHotSpot->SetLayer(Layer);
  return 0;
}

int VelmorGUITab::DestroyHotspots() {
  if (TabHotSpot) TabHotSpot->Destroy();
  TabHotSpot.reset();
  return 0;
}

int VelmorGUITab::EnableHotspots() {
  // A hidden tab must not react to the mouse, so its hotspot is left as it is.
  if (TabHotSpot && Hidden == 0) TabHotSpot->Enable();
  return 0;
}

int VelmorGUITab::DisableHotspots() {
  if (TabHotSpot) TabHotSpot->Disable();
  return 0;
}

int VelmorGUITab::DrawHeader(bool disabled) {
  if (Hidden) return 0;
  const auto& pieces = Tabs().skin[Active == 1 ? 1 : 0];
  velmor::gui::DrawThreePieces(pieces[0], pieces[1], pieces[2], X, Y, width, disabled, true);
  // The pivot is a child of the tab, so the page is drawn after the header, and a hidden tab draws
  // neither.
  return RenderChildImages();
}

int VelmorGUITab::DrawCaption(bool disabled) {
  if (Hidden) return 0;
  // The text starts where the left end piece stops, matching the room that WidthForCaption leaves
  // between the two ends.
  velmor::gui::DrawBoldText(Caption, X + ThemeWidth(XMLNAME_TabLeft_Unselected), Y + 4, disabled);
  return RenderChildText();
}

int VelmorGUITab::RenderImages() {
  return DrawHeader(false);
}

int VelmorGUITab::RenderImages_Disabled() {
  return DrawHeader(true);
}

int VelmorGUITab::RenderText() {
  return DrawCaption(false);
}

int VelmorGUITab::RenderText_Disabled() {
  return DrawCaption(true);
}

// ---- Pivot ----

std::shared_ptr<VelmorGUIPivot> VelmorGUIPivot::create(VelmorInterface* layout, int x, int y,
                                                       VelmorGUIGadget* parent) {
  auto pivot = std::make_shared<VelmorGUIPivot>();
  pivot->Layout = layout;
  pivot->X = x;
  pivot->Y = y;
  pivot->SetParent(parent);
  return pivot;
}

int VelmorGUIPivot::GetDimensionsForChild(int& w, int& h) {
  // A tab's pivot answers with the tabber's size; without a WidthGadget the base class decides.
  // The pointer is not owned, so the gadget it names has to outlive its use here.
  if (WidthGadget) return WidthGadget->GetDimensionsForChild(w, h);
  return VelmorGUIGadget::GetDimensionsForChild(w, h);
}

int VelmorGUIPivot::Destroy() {
  RemoveParent(0);
  return VelmorGUIGadget::Destroy();
}
