#include "gui/gadgets/VelmorGUITextArea.h"

#include <libxml/tree.h>

#include <algorithm>

#include "foundation/core/ClassStateRegistry.h"
#include "gui/gadgets/GadgetSkin.h"
#include "gui/gadgets/VelmorGUIGadgetItem.h"
#include "gui/system/VelmorGUIScripts.h"

namespace {

velmor::gui::Piece& Body() {
  static velmor::gui::Piece body;
  return body;
}

const velmor::ClassStateReset kTextAreaState("VelmorGUITextArea", velmor::StateLayer::Gui,
                                             [] { Body().reset(); });

bool TooWide(const std::string& text, float limit) {
  return velmor::gui::BoldTextWidth(text) > limit;
}

}  // namespace

int VelmorGUITextArea::Initialize() {
  Body() = velmor::gui::ThemeImage(XMLNAME_TextAreaBody);
  return LoadScrollBarSkin();
}

std::shared_ptr<VelmorGUITextArea> VelmorGUITextArea::create(VelmorInterface* layout,
                                                             const std::string& caption, int x,
                                                             int y, int width, int height,
                                                             VelmorGUIGadget* parent) {
  auto area = std::make_shared<VelmorGUITextArea>();
  area->Layout = layout;
  area->Caption = caption;
  area->X = x;
  area->Y = y;
  area->width = std::max(width, MinimumWidth);
  area->height = height;
  area->BuildLines();
  area->BuildItems();
  area->UpdateLines(1);
  area->ScrollerPos = UpHeight();
  area->CreateHotSpots();
  area->SetParent(parent);
  area->ParentToInterfaceIfNoParentSet();
  return area;
}

std::shared_ptr<VelmorGUIGadget> VelmorGUITextArea::CreateFromNode(VelmorInterface* layout,
                                                                   const xmlNode* element,
                                                                   VelmorGUIGadget* parent,
                                                                   void* tree, void* treeNode) {
  auto area = std::make_shared<VelmorGUITextArea>();
  area->Layout = layout;
  ReadGadgetPlacement(*area, element, true);
  area->width = std::max(area->width, MinimumWidth);
  area->Caption = GadgetCaptionAttribute(*area, element);
  area->BuildLines();
  area->BuildItems();
  area->ScrollerPos = UpHeight();
  // The rows are filled at once, also for a text that fits them: a loaded text is shown without
  // waiting for its caption to be set again.
  area->UpdateLines(1);
  area->CreateHotSpots();
  area->SetParent(parent);
  area->ParentToInterfaceIfNoParentSet();
  area->AddToTreeView(tree, treeNode);
  return area;
}

xmlNode* VelmorGUITextArea::SaveToNode(xmlNode* parent, const std::string& elementName) {
  xmlNode* e = AddGadgetElement(parent, elementName, "TextArea");
  SetGadgetAttribute(e, "XPosition", X);
  SetGadgetAttribute(e, "YPosition", Y);
  SetGadgetAttribute(e, "Width", width);
  SetGadgetAttribute(e, "Height", height);
  SetGadgetAttribute(e, "Caption", Caption);
  return e;
}

int VelmorGUITextArea::SetCaption(const std::string& text) {
  velmor::gui::Redraw();
  Caption = velmor::gui::CapCaption(text);
  BuildItems();
  return UpdateLines(1);
}

int VelmorGUITextArea::ResizedCallback() {
  width = std::max(width, MinimumWidth);
  VelmorGUIGadget::ResizedCallback();
  DestroyLines();
  BuildLines();
  BuildItems();
  RepositionHotspots();
  return UpdateLines(1);
}

int VelmorGUITextArea::ScrollUp() {
  return MoveRowsUp();
}

int VelmorGUITextArea::ScrollDown() {
  return MoveRowsDown();
}

int VelmorGUITextArea::MatchScrollbarToLines() {
  return MatchScrollbarToRows();
}

int VelmorGUITextArea::UpdateLines(int force) {
  PlaceRowsByThumb(force);
  velmor::gui::Redraw();
  return 0;
}

int VelmorGUITextArea::SetTopLine(int index) {
  return FillRowsFromEntry(index);
}

std::vector<std::string> VelmorGUITextArea::LineTexts() const {
  std::vector<std::string> lines;
  const float limit = static_cast<float>(width - BorderWidth - UpWidth());
  std::string t = Caption;
  while (!t.empty()) {
    std::size_t k = 1;
    while (k <= t.size() && t[k - 1] != '|' && !TooWide(t.substr(0, k), limit)) ++k;
    if (k <= t.size() && t[k - 1] == '|') {
      lines.push_back(t.substr(0, k - 1));
      t.erase(0, k);
      continue;
    }
    if (k > t.size()) {
      lines.push_back(t);
      break;
    }
    // The first k characters are too wide: break at the last space before the edge (never at
    // the very first character), else hyphenate the word.
    std::size_t space = std::string::npos;
    for (std::size_t s = k - 1; s >= 1; --s) {
      if (t[s] == ' ') {
        space = s;
        break;
      }
    }
    if (space != std::string::npos) {
      lines.push_back(t.substr(0, space));
      t.erase(0, space + 1);
      continue;
    }
    std::size_t j = 1;
    while (j + 1 < t.size() && !TooWide(t.substr(0, j + 1) + "-", limit)) ++j;
    lines.push_back(t.substr(0, j) + "-");
    t.erase(0, j);
  }
  return lines;
}

int VelmorGUITextArea::BuildItems() {
  const std::vector<std::string> lines = LineTexts();
  std::vector<std::shared_ptr<VelmorGUIGadgetItem>> items;
  for (const std::string& line : lines) {
    auto item = std::make_shared<VelmorGUIGadgetItem>();
    item->Caption = line;
    item->Owner = this;
    item->OwnerIndex = static_cast<int>(items.size());
    items.push_back(item);
  }
  ItemList = std::move(items);
  return 0;
}

int VelmorGUITextArea::BuildLines() {
  VisibleLines = height / LineHeight;
  if (VisibleLines < 4) {
    VisibleLines = 4;
    height = 4 * LineHeight;
  }
  // No more rows than the virtual screen can show (a file may ask for any height).
  VisibleLines = std::min(VisibleLines, 768 / LineHeight);
  for (int i = 0; i < VisibleLines; ++i) {
    Lines.push_back(VelmorGUITextAreaLine::create(Layout, this, X, Y + LineHeight * i,
                                                  width - BodyWidth(), LineHeight, this));
  }
  return 0;
}

int VelmorGUITextArea::DestroyLines() {
  const auto lines = Lines;
  for (const auto& line : lines) line->Destroy();
  VisibleLines = 0;
  Lines.clear();
  return 0;
}

VelmorGUIGadgetItem* VelmorGUITextArea::RowItem(int row) const {
  return Lines[static_cast<std::size_t>(row)]->ShownItem();
}

void VelmorGUITextArea::SetRowItem(int row, VelmorGUIGadgetItem* item) {
  Lines[static_cast<std::size_t>(row)]->GadgetItem = item;
}

int VelmorGUITextArea::CreateHotSpots() {
  return CreateScrollHotspots("_TextArea");
}

int VelmorGUITextArea::Draw(bool disabled) {
  if (Hidden) return 0;
  const auto f = [](int v) { return static_cast<float>(v); };
  velmor::gui::DrawThemePiece(Body(), f(X), f(Y), f(X + width - BodyWidth()), f(Y + height),
                              disabled);
  DrawScrollBar(disabled);
  return RenderChildImages();
}

int VelmorGUITextArea::RenderImages() {
  return Draw(false);
}

int VelmorGUITextArea::RenderImages_Disabled() {
  return Draw(true);
}

int VelmorGUITextArea::RenderText() {
  return Hidden ? 0 : RenderChildText();
}

int VelmorGUITextArea::RenderText_Disabled() {
  return RenderText();
}

// ---- Row ----

std::shared_ptr<VelmorGUITextAreaLine> VelmorGUITextAreaLine::create(VelmorInterface* layout,
                                                                     VelmorGUITextArea* textArea,
                                                                     int x, int y, int width,
                                                                     int height,
                                                                     VelmorGUIGadget* parent) {
  auto line = std::make_shared<VelmorGUITextAreaLine>();
  line->Layout = layout;
  line->TextArea = textArea;
  line->X = x;
  line->Y = y;
  line->width = width;
  line->height = height;
  line->CreateHotSpots();
  line->SetParent(parent);
  return line;
}

VelmorGUIGadgetItem* VelmorGUITextAreaLine::ShownItem() const {
  if (!GadgetItem || !TextArea) return nullptr;
  for (const auto& item : TextArea->ItemList) {
    if (item.get() == GadgetItem) return GadgetItem;
  }
  return nullptr;
}

int VelmorGUITextAreaLine::DrawLine(bool disabled) {
  if (Hidden) return 0;
  if (const VelmorGUIGadgetItem* item = ShownItem()) {
    velmor::gui::DrawBoldText(item->Caption, X + BorderWidth, Y + 1, disabled);
  }
  return RenderChildText();
}

int VelmorGUITextAreaLine::RenderText() {
  return DrawLine(false);
}

int VelmorGUITextAreaLine::RenderText_Disabled() {
  return DrawLine(true);
}
