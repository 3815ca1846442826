/*
 * Runs one-line text fields, of which at most one has the focus. A click gives a box the focus
 * through Activate; Update then applies the step's key presses to that box's Caption, and
 * CalculateTextDrawing cuts from it the piece that fits, PrintCaption, which is what gets drawn.
 * Focus, cursor, skin and key tables are shared by all boxes, so the cursor has a meaning only for
 * the focused one. Initialize fills skin and tables and has to run before typing yields text.
 * Whatever changes Caption or the cursor must be followed by CalculateTextDrawing, or the old text
 * stays on screen.
 */
#include "gui/gadgets/VelmorGUIInputbox.h"

#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <vector>

#include "foundation/core/ClassStateRegistry.h"
#include "gui/gadgets/GadgetSkin.h"
#include "gui/gadgets/VelmorGUIHotspot.h"
#include "gui/input/VelmorGUIKeyboard.h"
#include "gui/system/VelmorGUIScripts.h"

namespace {

using velmor::gui::Piece;

// Compared with a key press's KeyCode, in the same numbering that indexes the key tables below.
constexpr int kEscape = 1, kBackspace = 14, kReturn = 28, kHome = 199, kLeft = 203, kRight = 205,
              kEnd = 207, kDelete = 211;

struct InputboxClass {
  // [unselected, selected][left, middle, right]
  std::array<std::array<Piece, 3>, 2> skin{};
  // Indexed by key code; an empty string means the key types nothing.
  std::array<std::string, 255> unshifted{}, shifted{};
  // Not owning. Deactivate, Destroy and the destructor clear it, so that Update never follows a
  // pointer to a box that is gone.
  VelmorGUIInputbox* focused = nullptr;
  // Counts the characters before the caret: 0 is in front of the first, the caption's length is
  // behind the last.
  int cursor = 0;
};

InputboxClass& Boxes() {
  static InputboxClass state;
  return state;
}

// Also empties the skin and the key tables, so Initialize has to run again afterwards.
const velmor::ClassStateReset kInputboxState("VelmorGUIInputbox", velmor::StateLayer::Toolkit,
                                             [] { Boxes() = InputboxClass{}; });

void FillKeyTables(InputboxClass& c) {
  // Gives consecutive codes to the characters of a keyboard row: from 16, q gets 16, w 17 and p
  // 25. Capitals come from the fixed distance between the letter cases, so that flag suits rows of
  // plain a to z only.
  const auto row = [&c](int first, const char* lower, bool capitals) {
    for (int i = 0; lower[i] != '\0'; ++i) {
      const std::size_t code = static_cast<std::size_t>(first) + static_cast<std::size_t>(i);
      c.unshifted[code] = std::string(1, lower[i]);
      if (capitals) {
        c.shifted[code] = std::string(1, static_cast<char>(lower[i] - 'a' + 'A'));
      }
    }
  };
  row(2, "1234567890", false);
  const char* digitsShifted[] = {"!", "\"", "", "$", "%", "^", "&", "*", "(", ")"};
  // The digit row starts at code 2, so the first entry is shift with 1. An empty entry makes that
  // combination type nothing.
  for (std::size_t i = 0; i < 10; ++i) c.shifted[2 + i] = digitsShifted[i];
  c.unshifted[12] = "-";
  c.shifted[12] = "_";
  row(16, "qwertyuiop", true);
  row(30, "asdfghjkl", true);
  row(44, "zxcvbnm", true);
  row(51, ",./", false);
  c.unshifted[57] = c.shifted[57] = " ";
  c.unshifted[83] = ".";
  c.unshifted[86] = "\\";
}

int PieceH(const char* name) {
  return velmor::gui::PieceHeight(velmor::gui::ThemeImage(name));
}

}  // namespace

VelmorGUIInputbox::VelmorGUIInputbox() = default;

VelmorGUIInputbox::~VelmorGUIInputbox() {
  if (Boxes().focused == this) Boxes().focused = nullptr;
}

int VelmorGUIInputbox::Initialize() {
  const char* names[2][3] = {{XMLNAME_InputboxLeft_Unselected, XMLNAME_InputboxMiddle_Unselected,
                              XMLNAME_InputboxRight_Unselected},
                             {XMLNAME_InputboxLeft_Selected, XMLNAME_InputboxMiddle_Selected,
                              XMLNAME_InputboxRight_Selected}};
  for (std::size_t s = 0; s < 2; ++s) {
    // The first index, 0 for unselected and 1 for selected, is the one DrawField picks by focus.
    for (std::size_t p = 0; p < 3; ++p) Boxes().skin[s][p] = velmor::gui::ThemeImage(names[s][p]);
  }
  FillKeyTables(Boxes());
  return 0;
}

VelmorGUIInputbox* VelmorGUIInputbox::Focused() {
  return Boxes().focused;
}

int VelmorGUIInputbox::CursorPosition() {
  return Boxes().cursor;
}

const std::string& VelmorGUIInputbox::KeyText(int code, bool shifted) {
  static const std::string none;
  // The tables have 255 entries, so 0 to 254 are valid; any other code gets the empty string,
  // which Update takes as nothing to insert.
  if (code < 0 || code >= 255) return none;
  const auto& table = shifted ? Boxes().shifted : Boxes().unshifted;
  return table[static_cast<std::size_t>(code)];
}

std::shared_ptr<VelmorGUIInputbox> VelmorGUIInputbox::create(VelmorInterface* layout,
                                                             const std::string& caption, int x,
                                                             int y, int width,
                                                             VelmorGUIGadget* parent) {
  auto box = std::make_shared<VelmorGUIInputbox>();
  box->Layout = layout;
  box->Caption = caption;
  box->X = x;
  box->Y = y;
  box->width = width;
  // Fixed, whatever the caller wants. The click region does not use it but takes the height of the
  // middle skin piece.
  box->height = 20;
  Boxes().cursor = static_cast<int>(caption.size());
  box->CreateHotSpots();
  box->SetParent(parent);
  box->CalculateTextDrawing();
  box->ParentToInterfaceIfNoParentSet();
  return box;
}

std::shared_ptr<VelmorGUIGadget> VelmorGUIInputbox::CreateFromNode(VelmorInterface* layout,
                                                                   const xmlNode* element,
                                                                   VelmorGUIGadget* parent,
                                                                   void* tree, void* treeNode) {
  auto box = std::make_shared<VelmorGUIInputbox>();
  box->Layout = layout;
  ReadGadgetPlacement(*box, element, false);
  box->width = GadgetIntAttribute(element, "Width");
  // The element's height is not asked for, and SaveToNode writes none.
  box->height = 20;
  box->Caption = GadgetCaptionAttribute(*box, element);
  box->CreateHotSpots();
  box->SetParent(parent);
  box->CalculateTextDrawing();
  box->ParentToInterfaceIfNoParentSet();
  box->AddToTreeView(tree, treeNode);
  return box;
}

xmlNode* VelmorGUIInputbox::SaveToNode(xmlNode* parent, const std::string& elementName) {
  xmlNode* e = AddGadgetElement(parent, elementName, "Inputbox");
  SetGadgetAttribute(e, "XPosition", X);
  SetGadgetAttribute(e, "YPosition", Y);
  SetGadgetAttribute(e, "Width", width);
  SetGadgetAttribute(e, "Caption", Caption);
  return e;
}

int VelmorGUIInputbox::Activate() {
  // Clicking a box that already has the focus leaves its cursor where it is; a newly focused one
  // starts at the end of its text.
  if (Boxes().focused == this) return 0;
  Boxes().focused = this;
  Boxes().cursor = static_cast<int>(Caption.size());
  CalculateTextDrawing();
  velmor::gui::Redraw();
  return 0;
}

int VelmorGUIInputbox::Deactivate() {
  // Boxes without the focus also hear clicks elsewhere; this keeps them from taking it away from
  // the one that has it.
  if (Boxes().focused != this) return 0;
  Boxes().focused = nullptr;
  // Drops the caret from the drawn text and goes back to showing the end of the caption.
  CalculateTextDrawing();
  return 0;
}

int VelmorGUIInputbox::SetCaption(const std::string& text) {
  VelmorGUIGadget::SetCaption(text);
  // Only the focused box may move the shared cursor; otherwise setting one box's text would shift
  // the caret in another.
  if (Boxes().focused == this) Boxes().cursor = static_cast<int>(Caption.size());
  return CalculateTextDrawing();
}

int VelmorGUIInputbox::Update() {
  VelmorGUIInputbox* box = Boxes().focused;
  if (!box) return 0;
  // A script run by Return may destroy the box: keep it for the rest of the step.
  const std::shared_ptr<VelmorGUIGadget> keep = box->Self();
  int& cursor = Boxes().cursor;
  bool changed = false;
  // A copy of the list, so that a script run by Return can change Presses without upsetting the
  // loop.
  const std::vector<std::shared_ptr<VelmorGUIKeyPress>> presses = VelmorGUIKeyPress::Presses;
  for (const auto& press : presses) {
    // Once the focus has left this box, by Escape, Return or a script, the step's remaining
    // presses are not applied to it.
    if (Boxes().focused != box) break;
    std::string& text = box->Caption;
    // Done for each press, because a script run by an earlier one may have shortened the text.
    cursor = std::clamp(cursor, 0, static_cast<int>(text.size()));
    const auto at = static_cast<std::size_t>(cursor);
    switch (press->KeyCode) {
      case kEscape:
        box->Deactivate();
        break;
      case kBackspace:
        if (cursor >= 1) {
          // Removes the character before the caret: "abc" with the cursor at 2 becomes "ac" with
          // the cursor at 1.
          text.erase(at - 1, 1);
          --cursor;
          changed = true;
          velmor::gui::Redraw();
        }
        break;
      case kReturn:
        box->TriggerOnActionEvent();
        // Comes after the script. If the script gave the focus to another box, Deactivate sees
        // that and leaves the new focus alone.
        if (box->KeepsFocusOnReturn != 1) box->Deactivate();
        break;
      case kHome:
        cursor = 0;
        changed = true;
        velmor::gui::Redraw();
        break;
      case kLeft:
        if (cursor >= 1) {
          --cursor;
          changed = true;
          velmor::gui::Redraw();
        }
        break;
      case kRight:
        if (at < text.size()) {
          ++cursor;
          changed = true;
          velmor::gui::Redraw();
        }
        break;
      case kEnd:
        cursor = static_cast<int>(text.size());
        changed = true;
        velmor::gui::Redraw();
        break;
      case kDelete:
        if (at < text.size()) {
          text.erase(at, 1);
          changed = true;
          velmor::gui::Redraw();
        }
        break;
      default: {
        // The shift state the key went down with: a shift pressed or let go later in the same
        // step belongs to another key.
        const bool shift =
            press->Shifted >= 0 ? press->Shifted == 1 : VelmorGUIKeyboard::ShiftDown();
        const std::string& insert = KeyText(press->KeyCode, shift);
        if (insert.empty()) break;
        text.insert(at, insert);
        // One step is enough because each table entry holds a single character: "ac" with the
        // cursor at 1 and the key b gives "abc" and 2.
        ++cursor;
        changed = true;
        velmor::gui::Redraw();
        break;
      }
    }
  }
  // Once after the loop, not per press, since fitting measures the text again for each character
  // it cuts.
  if (changed) box->CalculateTextDrawing();
  return 0;
}

bool VelmorGUIInputbox::TooWide(const std::string& text) const {
  // The 4 is the left margin DrawText leaves, so the two must change together. In a box 100 wide,
  // text of exactly 96 still fits.
  return velmor::gui::BoldTextWidth(text) > static_cast<float>(width - 4);
}

int VelmorGUIInputbox::CalculateTextDrawing() {
  if (Boxes().focused != this) {
    PrintCaption = Caption;
    // Cuts from the front, one character more each time, so the end stays visible: ten characters
    // go to nine, seven, four and none until the rest fits. It is quick for long text but may cut
    // more than needed.
    for (std::size_t n = 1; !PrintCaption.empty() && TooWide(PrintCaption); ++n) {
      PrintCaption.erase(0, std::min(n, PrintCaption.size()));
    }
    return 0;
  }
  // Clamped because the shared cursor may lie past the end of a caption that has become shorter.
  const int cursor = std::clamp(Boxes().cursor, 0, static_cast<int>(Caption.size()));
  const std::string t = Caption.substr(0, static_cast<std::size_t>(cursor)) + "|" +
                        Caption.substr(static_cast<std::size_t>(cursor));
  const int length = static_cast<int>(t.size());
  int s = 0, e = length;
  const auto window = [&] {
    PrintCaption = t.substr(static_cast<std::size_t>(s), static_cast<std::size_t>(e - s));
  };
  PrintCaption = t;
  // The side of the caret with more text is cut first. With 20 characters and the cursor at 3, the
  // caret makes 21 and 3 is below 18, so the right end goes first, but no further than index 7,
  // which keeps three characters after the caret.
  if (cursor < length - cursor) {
    while (TooWide(PrintCaption) && e > cursor + 4) {
      --e;
      window();
    }
    // Still too wide: the text before the caret goes next.
    while (TooWide(PrintCaption) && s < e) {
      ++s;
      window();
    }
  } else {
    // With the cursor at 15 of 20, the front is cut up to index 11, so four characters before the
    // caret stay in view.
    while (TooWide(PrintCaption) && s < cursor - 4) {
      ++s;
      window();
    }
    // Cuts what follows the caret; in a very narrow box it can reach the caret too.
    while (TooWide(PrintCaption) && e > s) {
      --e;
      window();
    }
  }
  return 0;
}

int VelmorGUIInputbox::ResizedCallback() {
  VelmorGUIGadget::ResizedCallback();
  return ResizeHotspots();
}

int VelmorGUIInputbox::ResizeHotspots() {
  if (InputboxHotSpot) {
    // Has to give the same box as CreateHotSpots, or the clickable area changes with the first
    // resize.
    InputboxHotSpot->SetBox(0, 0, width - 1, PieceH(XMLNAME_InputboxMiddle_Unselected) - 1);
  }
  return 0;
}

int VelmorGUIInputbox::AddToolTip(const std::string& text) {
  if (InputboxHotSpot) InputboxHotSpot->AddToolTip(text);
  return 0;
}

int VelmorGUIInputbox::Destroy() {
  // Without this, Update would go on typing into a destroyed box that someone still holds.
  if (Boxes().focused == this) Boxes().focused = nullptr;
  return VelmorGUIGadget::Destroy();
}

int VelmorGUIInputbox::CreateHotSpots() {
  InputboxHotSpot = VelmorGUIRectangularHotspot::Create(
      this, 0, 0, width - 1, PieceH(XMLNAME_InputboxMiddle_Unselected) - 1, &X, &Y);
  InputboxHotSpot->Name = name + "_InputBox";
  InputboxHotSpot->OnMouseClicked = [](VelmorGUIGadget* g, int, int) { g->Activate(); };
  // This is how a click outside ends the editing.
  InputboxHotSpot->OnMouseClickedElsewhere = [](VelmorGUIGadget* g) { g->Deactivate(); };
  InputboxHotSpot->SetLayer(Layer);
  return CreateDebugHotspots();
}

int VelmorGUIInputbox::UpdateHotspotLayers() {
  if (InputboxHotSpot) InputboxHotSpot->SetLayer(Layer);
  return 0;
}

int VelmorGUIInputbox::DestroyHotspots() {
  if (InputboxHotSpot) InputboxHotSpot->Destroy();
  InputboxHotSpot.reset();
  return 0;
}

int VelmorGUIInputbox::EnableHotspots() {
  // A hidden box must not be clickable, as a click would give it the focus.
  if (InputboxHotSpot && Hidden == 0) InputboxHotSpot->Enable();
  return 0;
}

int VelmorGUIInputbox::DisableHotspots() {
  if (InputboxHotSpot) InputboxHotSpot->Disable();
  return 0;
}

int VelmorGUIInputbox::DrawField(bool disabled) {
  if (Hidden) return 0;
  // The focus alone picks the skin, so a disabled box that still has it shows the selected pieces,
  // drawn with the disabled flag.
  const auto& pieces = Boxes().skin[Boxes().focused == this ? 1 : 0];
  velmor::gui::DrawThreePieces(pieces[0], pieces[1], pieces[2], X, Y, width, disabled);
  return RenderChildImages();
}

int VelmorGUIInputbox::DrawText(bool disabled) {
  if (Hidden) return 0;
  // Draws the fitted PrintCaption, caret included, and not Caption, which may be wider than the
  // box.
  velmor::gui::DrawBoldText(PrintCaption, X + 4, Y + 1, disabled);
  return RenderChildText();
}

int VelmorGUIInputbox::RenderImages() {
  return DrawField(false);
}

int VelmorGUIInputbox::RenderImages_Disabled() {
  return DrawField(true);
}

int VelmorGUIInputbox::RenderText() {
  return DrawText(false);
}

int VelmorGUIInputbox::RenderText_Disabled() {
  return DrawText(true);
}
