/*
 * Keeps three things in step: the window of rows onto ItemList, the thumb's position and the
 * thumb's hotspot. An arrow click runs the derived kind's scroll method; MoveRowsUp and
 * MoveRowsDown shift the window by one entry and then place the thumb to match. A drag works the
 * other way: it moves the thumb first and then calls UpdateRows, and PlaceRowsByThumb turns a
 * thumb position into a top entry. The images are shared by all scrolled gadgets and must be
 * loaded by LoadScrollBarSkin before DrawScrollBar can show them.
 */
#include "gui/gadgets/VelmorGUIScrolledGadget.h"

#include <algorithm>
#include <cmath>

#include "foundation/core/ClassStateRegistry.h"
#include "gui/gadgets/GadgetSkin.h"
#include "gui/gadgets/VelmorGUIGadgetItem.h"
#include "gui/gadgets/VelmorGUIHotspot.h"
#include "gui/input/VelmorGUIMouse.h"
#include "gui/system/VelmorGUIScripts.h"

namespace {

using velmor::gui::Piece;

struct ScrollBarSkin {
  Piece track, thumb;
  // Indexed by the BUTTONSTATE values: 0 unselected, 1 selected, 2 highlighted.
  std::array<Piece, 3> up{}, down{};
};

ScrollBarSkin& Skin() {
  static ScrollBarSkin state;
  return state;
}

// The reset puts back default pieces, so LoadScrollBarSkin has to run again after it.
const velmor::ClassStateReset kScrollState("VelmorGUIScrolledGadget", velmor::StateLayer::Toolkit,
                                           [] { Skin() = ScrollBarSkin{}; });

using Scrolled = VelmorGUIScrolledGadget;

// The cast is unchecked, so it may only be given a scrolled gadget. The handlers that use it
// belong to hotspots created with such a gadget as their owner.
Scrolled* AsScrolled(VelmorGUIGadget* g) {
  return static_cast<Scrolled*>(g);
}

// The arrow events: enter highlights, leave clears a highlight, a press selects, a cancelled
// press clears, a release highlights; the click scrolls.
void WireArrow(VelmorGUIHotspot& spot, int Scrolled::*state, int (Scrolled::*scroll)()) {
  // Captured by value, because the handlers outlive this call.
  const auto set = [state](VelmorGUIGadget* g, int value) {
    AsScrolled(g)->*state = value;
    velmor::gui::Redraw();
  };
  spot.OnMouseEnter = [set](VelmorGUIGadget* g) { set(g, Scrolled::BUTTONSTATE_HIGHLIGHTED); };
  spot.OnMouseLeave = [set, state](VelmorGUIGadget* g) {
    // A pressed arrow stays selected while the pointer is off it; only the release or the cancel
    // ends that state.
    if (AsScrolled(g)->*state == Scrolled::BUTTONSTATE_HIGHLIGHTED) {
      set(g, Scrolled::BUTTONSTATE_UNSELECTED);
    }
  };
  spot.OnMouseClickBegins = [set](VelmorGUIGadget* g) { set(g, Scrolled::BUTTONSTATE_SELECTED); };
  spot.OnMouseClickCancelled = [set](VelmorGUIGadget* g) {
    set(g, Scrolled::BUTTONSTATE_UNSELECTED);
  };
  spot.OnMouseRelease = [set](VelmorGUIGadget* g) { set(g, Scrolled::BUTTONSTATE_HIGHLIGHTED); };
  // A call through the member pointer is still virtual, so the derived kind's scroll method runs.
  spot.OnMouseClicked = [scroll](VelmorGUIGadget* g, int, int) {
    (AsScrolled(g)->*scroll)();
    velmor::gui::Redraw();
  };
}

}  // namespace

int VelmorGUIScrolledGadget::LoadScrollBarSkin() {
  ScrollBarSkin& s = Skin();
  s.track = velmor::gui::ThemeImage(XMLNAME_ScrollbarVerticalBody);
  s.thumb = velmor::gui::ThemeImage(XMLNAME_ScrollbarVerticalBodySelected);
  // The order inside the braces must follow the BUTTONSTATE values, since DrawScrollBar uses the
  // state as the index.
  s.up = {velmor::gui::ThemeImage(XMLNAME_ArrowUp_Unselected),
          velmor::gui::ThemeImage(XMLNAME_ArrowUp_Selected),
          velmor::gui::ThemeImage(XMLNAME_ArrowUp_Highlighted)};
  s.down = {velmor::gui::ThemeImage(XMLNAME_ArrowDown_Unselected),
            velmor::gui::ThemeImage(XMLNAME_ArrowDown_Selected),
            velmor::gui::ThemeImage(XMLNAME_ArrowDown_Highlighted)};
  return 0;
}

// Sizes come from the theme itself, so that a gadget made before its class was initialised
// still lays out like the others.
int VelmorGUIScrolledGadget::UpWidth() {
  return velmor::gui::PieceWidth(velmor::gui::ThemeImage(XMLNAME_ArrowUp_Unselected));
}
int VelmorGUIScrolledGadget::UpHeight() {
  return velmor::gui::PieceHeight(velmor::gui::ThemeImage(XMLNAME_ArrowUp_Unselected));
}
int VelmorGUIScrolledGadget::DownWidth() {
  return velmor::gui::PieceWidth(velmor::gui::ThemeImage(XMLNAME_ArrowDown_Unselected));
}
int VelmorGUIScrolledGadget::DownHeight() {
  return velmor::gui::PieceHeight(velmor::gui::ThemeImage(XMLNAME_ArrowDown_Unselected));
}
int VelmorGUIScrolledGadget::BodyWidth() {
  return velmor::gui::PieceWidth(velmor::gui::ThemeImage(XMLNAME_ScrollbarVerticalBody));
}
int VelmorGUIScrolledGadget::ThumbHeight() {
  return velmor::gui::PieceHeight(velmor::gui::ThemeImage(XMLNAME_ScrollbarVerticalBodySelected));
}

int VelmorGUIScrolledGadget::CreateScrollHotspots(const std::string& label) {
  const int w = width, h = height;
  // Box edges are inclusive and relative to the gadget. With a width of 200 and an arrow 16 wide,
  // the box runs from 184 to 199.
  UpHotSpot =
      VelmorGUIRectangularHotspot::Create(this, w - UpWidth(), 0, w - 1, UpHeight() - 1, &X, &Y);
  UpHotSpot->Name = name + label + ":Up";
  // The scroll methods are protected, so their addresses are taken here in a member; the free
  // function WireArrow could not name them.
  WireArrow(*UpHotSpot, &Scrolled::UpButtonState, &Scrolled::ScrollRowsUp);
  DownHotSpot = VelmorGUIRectangularHotspot::Create(this, w - DownWidth(), h - DownHeight(), w - 1,
                                                    h - 1, &X, &Y);
  DownHotSpot->Name = name + label + ":Down";
  WireArrow(*DownHotSpot, &Scrolled::DownButtonState, &Scrolled::ScrollRowsDown);
  ScrollerHotSpot = VelmorGUIRectangularHotspot::Create(this, w - DownWidth(), ScrollerPos, w - 1,
                                                        ScrollerPos + ThumbHeight() - 1, &X, &Y);
  ScrollerHotSpot->Name = name + label + ":Scroller";
  ScrollerHotSpot->OnMouseClickInProgress = [](VelmorGUIGadget* g) {
    Scrolled* s = AsScrolled(g);
    // The position is not clamped during a drag, so the thumb stays tied to the pointer. If the
    // range ends at 100 and the pointer has pulled it to 130, moving back by 10 gives 120 and the
    // thumb is still drawn at 100.
    s->MoveThumbTo(s->ScrollerPos + VelmorGUIMouse::GetYChange());
    s->UpdateRows(0);
    velmor::gui::Redraw();
  };
  // The end of a drag, whether clicked or cancelled, brings an overshot position back into range
  // before the rows are updated.
  const auto finish = [](VelmorGUIGadget* g) {
    Scrolled* s = AsScrolled(g);
    s->ClampThumb();
    s->UpdateRows(0);
    velmor::gui::Redraw();
  };
  ScrollerHotSpot->OnMouseClicked = [finish](VelmorGUIGadget* g, int, int) { finish(g); };
  ScrollerHotSpot->OnMouseClickCancelled = finish;
  // Comes after all three hotspots are made, as missing ones are passed over.
  UpdateHotspotLayers();
  return CreateDebugHotspots();
}

// Rebuilds the boxes from the current width and height. ScrollerPos is kept as it is, even when a
// new height moves the thumb's range; ClampThumb brings it back inside.
int VelmorGUIScrolledGadget::RepositionHotspots() {
  const int w = width, h = height;
  if (UpHotSpot) UpHotSpot->SetBox(w - UpWidth(), 0, w - 1, UpHeight() - 1);
  if (DownHotSpot) DownHotSpot->SetBox(w - DownWidth(), h - DownHeight(), w - 1, h - 1);
  if (ScrollerHotSpot) {
    ScrollerHotSpot->SetBox(w - DownWidth(), ScrollerPos, w - 1, ScrollerPos + ThumbHeight() - 1);
  }
  return 0;
}

// The one place where the position and the hotspot's box change together. It does not clamp:
// callers pass a position already in range, or let a drag overshoot on purpose.
int VelmorGUIScrolledGadget::MoveThumbTo(int position) {
  ScrollerPos = position;
  if (ScrollerHotSpot) {
    ScrollerHotSpot->SetBox(ScrollerHotSpot->X, position, ScrollerHotSpot->X2,
                            position + ThumbHeight() - 1);
  }
  return 0;
}

int VelmorGUIScrolledGadget::ClampThumb() {
  // The maximum is taken last, so in a gadget too short for its bar the top wins: a range from 16
  // to 10 gives 16.
  return MoveThumbTo(std::max(ThumbTop(), std::min(ScrollerPos, ThumbBottom())));
}

int VelmorGUIScrolledGadget::UpdateHotspotLayers() {
  for (const auto& spot : {UpHotSpot, DownHotSpot, ScrollerHotSpot}) {
    if (spot) spot->SetLayer(Layer);
  }
  return 0;
}

int VelmorGUIScrolledGadget::DestroyHotspots() {
  // Loops over addresses, not copies, so that the reset clears the members themselves.
  for (auto* spot : {&UpHotSpot, &DownHotSpot, &ScrollerHotSpot}) {
    if (*spot) (*spot)->Destroy();
    spot->reset();
  }
  return 0;
}

int VelmorGUIScrolledGadget::EnableHotspots() {
  if (Hidden) return 0;
  for (const auto& spot : {UpHotSpot, DownHotSpot, ScrollerHotSpot}) {
    if (spot) spot->Enable();
  }
  return 0;
}

int VelmorGUIScrolledGadget::DisableHotspots() {
  for (const auto& spot : {UpHotSpot, DownHotSpot, ScrollerHotSpot}) {
    if (spot) spot->Disable();
  }
  return 0;
}

// `top` counts non-empty entries, not array positions. With A, empty, B, C, two rows and `top` 1,
// A is passed over and the rows show B and C.
int VelmorGUIScrolledGadget::FillRowsFromEntry(int top, const VelmorGUIGadgetItem* skip) {
  int row = 0, count = 0;
  for (const auto& item : ItemList) {
    if (!item || item.get() == skip) continue;
    if (count++ < top) continue;
    if (row >= RowCount()) break;
    SetRowItem(row++, item.get());
  }
  for (; row < RowCount(); ++row) SetRowItem(row, nullptr);
  return 0;
}

// Gives -1 for an item that is not in the array, and for null, because empty entries are never
// compared.
int VelmorGUIScrolledGadget::CountNonEmptyBefore(const VelmorGUIGadgetItem* item) const {
  int count = 0;
  for (const auto& entry : ItemList) {
    if (!entry) continue;
    if (entry.get() == item) return count;
    ++count;
  }
  return -1;
}

int VelmorGUIScrolledGadget::MoveRowsUp() {
  if (RowCount() == 0 || ItemList.empty()) return 0;
  VelmorGUIGadgetItem* top = RowItem(0);
  if (!top || top->OwnerIndex <= 0) return 0;
  const int shown = CountNonEmptyBefore(top);
  // The maximum covers a top item with only empty entries before it: its index is above 0 but its
  // count is 0, which would give -1.
  FillRowsFromEntry(std::max(0, shown - 1));
  return MatchScrollbarToRows();
}

int VelmorGUIScrolledGadget::MoveRowsDown() {
  if (RowCount() == 0 || ItemList.empty()) return 0;
  VelmorGUIGadgetItem* bottom = RowItem(RowCount() - 1);
  // An empty bottom row means that the entries already end inside the window, so there is nothing
  // further to show.
  if (!bottom || bottom->OwnerIndex >= static_cast<int>(ItemList.size()) - 1) return 0;
  FillRowsFromEntry(CountNonEmptyBefore(RowItem(0)) + 1);
  return MatchScrollbarToRows();
}

int VelmorGUIScrolledGadget::MatchScrollbarToRows() {
  const VelmorGUIGadgetItem* top = RowCount() > 0 ? RowItem(0) : nullptr;
  const int count = top ? CountNonEmptyBefore(top) : -1;
  if (count < 0) return 0;
  const float span = static_cast<float>(static_cast<int>(ItemList.size()) - RowCount());
  const float range = static_cast<float>(ThumbBottom() - ThumbTop());
  // With 30 items, 10 rows, a thumb range of 16 to 116 and 5 entries above the window, this gives
  // 16 + 5 / 20 * 100 = 41.
  const float place = static_cast<float>(ThumbTop()) + static_cast<float>(count) / span * range;
  // With as many items as rows the span is 0 and the division is not finite; converting that to
  // int would be undefined, so the thumb goes to the top.
  int position = std::isfinite(place) ? static_cast<int>(place) : ThumbTop();
  position = std::max(ThumbTop(), std::min(position, ThumbBottom()));
  return MoveThumbTo(position);
}

float VelmorGUIScrolledGadget::ThumbFraction() const {
  const float f =
      static_cast<float>(ScrollerPos - ThumbTop()) / static_cast<float>(ThumbBottom() - ThumbTop());
  // A range of zero length can give NaN, which std::min would let through, so it is caught first.
  if (std::isnan(f) || f < 0.0f) return 0.0f;
  return std::min(f, 1.0f);
}

int VelmorGUIScrolledGadget::PlaceRowsByThumb(int force, const VelmorGUIGadgetItem* skip) {
  const int length = static_cast<int>(ItemList.size()) - (skip ? 1 : 0);
  if (length > RowCount() || force == 1) {
    // The reverse of MatchScrollbarToRows: with 30 items, 10 rows and the thumb a quarter of the
    // way down, the top entry is 0.25 * 20 = 5. When forced with fewer items than rows the product
    // is not positive, and the window starts at 0.
    const int top = static_cast<int>(ThumbFraction() * static_cast<float>(length - RowCount()));
    FillRowsFromEntry(std::max(0, top), skip);
  }
  return 0;
}

int VelmorGUIScrolledGadget::DrawScrollBar(bool disabled) {
  const ScrollBarSkin& s = Skin();
  const auto f = [](int v) { return static_cast<float>(v); };
  const int right = X + width, left = right - BodyWidth();
  velmor::gui::DrawThemePiece(s.track, f(left), f(Y + UpHeight()), f(right),
                              f(Y + height - DownHeight()), disabled);
  // Clamps a copy for drawing, since a drag may have left ScrollerPos outside the range.
  const int t = std::max(ThumbTop(), std::min(ScrollerPos, ThumbBottom()));
  velmor::gui::DrawThemePiece(s.thumb, f(left), f(Y + t), f(right), f(Y + t + ThumbHeight()),
                              disabled);
  // The button states are public ints, so they are clamped before they index the images.
  const Piece& up = s.up[static_cast<std::size_t>(std::clamp(UpButtonState, 0, 2))];
  const Piece& down = s.down[static_cast<std::size_t>(std::clamp(DownButtonState, 0, 2))];
  // Each arrow is sized by its own image and held to its corner, so images of different sizes for
  // the states do not shift it.
  velmor::gui::DrawThemePiece(up, f(right - velmor::gui::PieceWidth(up)), f(Y), f(right),
                              f(Y + velmor::gui::PieceHeight(up)), disabled);
  velmor::gui::DrawThemePiece(down, f(right - velmor::gui::PieceWidth(down)),
                              f(Y + height - velmor::gui::PieceHeight(down)), f(right),
                              f(Y + height), disabled);
  return 0;
}
