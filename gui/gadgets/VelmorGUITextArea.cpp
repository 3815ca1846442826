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

const velmor::ClassStateReset kTextAreaState("VelmorGUITextArea", velmor::StateLayer::Toolkit,
                                             [] { Body().reset(); });

bool TooWide(const std::string& text, float limit) {
  return velmor::gui::BoldTextWidth(text) > limit;
}

// The first length in [first, last] for which `tooWide` holds, or last + 1 when it holds for none.
// A prefix grows wider with its length, so the lengths are tried doubling from `first`, then
// halving: a row of characters the font draws with no width can be as long as the caption, and
// measuring each of its prefixes in turn would cost the square of its length.
template <class TooWideAt>
std::size_t FirstTooWide(std::size_t first, std::size_t last, TooWideAt tooWide) {
  std::size_t low = first;  // every length below it fits
  std::size_t high = last + 1;
  for (std::size_t step = 1; low + step - 1 < high; step *= 2) {
    const std::size_t probe = low + step - 1;
    if (tooWide(probe)) {
      high = probe;
      break;
    }
    low = probe + 1;
  }
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (tooWide(middle)) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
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

void VelmorGUITextArea::WrapFrom(std::size_t start, std::vector<std::string>& lines,
                                 std::vector<std::size_t>& starts) const {
  const float limit = static_cast<float>(width - BorderWidth - UpWidth());
  const std::string& c = Caption;
  const std::size_t size = c.size();
  std::size_t at = start;
  while (at < size) {
    const std::size_t left = size - at;
    starts.push_back(at);
    // The row ends at its "|" (or the caption's end) unless a shorter prefix is too wide.
    const std::size_t bar = c.find('|', at);
    const std::size_t most = bar == std::string::npos ? left : bar - at;
    const std::size_t k =
        FirstTooWide(1, most, [&](std::size_t n) { return TooWide(c.substr(at, n), limit); });
    if (k > most && bar != std::string::npos) {
      lines.push_back(c.substr(at, most));
      at = bar + 1;
      continue;
    }
    if (k > most) {
      lines.push_back(c.substr(at));
      break;
    }
    // The first k characters are too wide: break at the last space before the edge (never at
    // the very first character), else hyphenate the word.
    std::size_t space = std::string::npos;
    for (std::size_t s = k - 1; s >= 1; --s) {
      if (c[at + s] == ' ') {
        space = s;
        break;
      }
    }
    if (space != std::string::npos) {
      lines.push_back(c.substr(at, space));
      at += space + 1;
      continue;
    }
    const auto hyphenTooWide = [&](std::size_t n) { return TooWide(c.substr(at, n) + "-", limit); };
    const std::size_t j = left > 2 ? FirstTooWide(2, left - 1, hyphenTooWide) - 1 : 1;
    lines.push_back(c.substr(at, j) + "-");
    at += j;
  }
}

std::vector<std::string> VelmorGUITextArea::LineTexts() const {
  std::vector<std::string> lines;
  std::vector<std::size_t> starts;
  WrapFrom(0, lines, starts);
  return lines;
}

void VelmorGUITextArea::AddItems(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    auto item = std::make_shared<VelmorGUIGadgetItem>();
    item->Caption = line;
    item->Owner = this;
    item->OwnerIndex = static_cast<int>(ItemList.size());
    ItemList.push_back(std::move(item));
  }
}

int VelmorGUITextArea::BuildItems() {
  std::vector<std::string> lines;
  std::vector<std::size_t> starts;
  WrapFrom(0, lines, starts);
  ItemList.clear();
  AddItems(lines);
  lineStarts_ = std::move(starts);
  wrappedSize_ = Caption.size();
  return 0;
}

void VelmorGUITextArea::DropFront(std::size_t count, std::size_t item) {
  Caption.erase(0, count);
  wrappedSize_ = Caption.size();
  ItemList.erase(ItemList.begin(), ItemList.begin() + static_cast<std::ptrdiff_t>(item));
  lineStarts_.erase(lineStarts_.begin(), lineStarts_.begin() + static_cast<std::ptrdiff_t>(item));
  for (std::size_t i = 0; i < ItemList.size(); ++i) {
    ItemList[i]->OwnerIndex = static_cast<int>(i);
    lineStarts_[i] -= count;
  }
}

int VelmorGUITextArea::AppendCaption(const std::string& text) {
  // Items a script added or removed, or a caption set without SetCaption, leave no record of where
  // the lines begin: all again.
  if (lineStarts_.size() != ItemList.size() || Caption.size() != wrappedSize_) BuildItems();
  velmor::gui::Redraw();
  // The last line is broken again with the new text after it; the ones before stay.
  const std::size_t from = lineStarts_.empty() ? 0 : lineStarts_.back();
  if (!lineStarts_.empty()) {
    ItemList.pop_back();
    lineStarts_.pop_back();
  }
  Caption += text;
  std::vector<std::string> lines;
  WrapFrom(from, lines, lineStarts_);
  AddItems(lines);
  wrappedSize_ = Caption.size();

  if (Caption.size() > velmor::gui::kMaxCaptionLength) {
    const std::size_t cut = velmor::gui::NewestTranscriptStart(Caption);
    // The first line that starts at or after the cut (a "|" always ends a line, so one starts
    // right after it); only a line longer than the limit leaves none.
    const auto first = std::lower_bound(lineStarts_.begin(), lineStarts_.end(), cut);
    if (first == lineStarts_.end()) return SetCaption(Caption.substr(cut));
    DropFront(*first, static_cast<std::size_t>(first - lineStarts_.begin()));
  }
  return UpdateLines(1);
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
