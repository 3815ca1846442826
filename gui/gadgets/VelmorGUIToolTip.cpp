/*
 * Shows a small framed text below an area of its owner gadget once a delay has passed. SetCaption
 * wraps and measures the text and places the tip, UpdateOver counts the delay and then makes the
 * tip opaque, and UpdateNotOver hides it and starts the count afresh. An alpha of 0 means nothing
 * is drawn. RenderTipsOf draws the visible tips of one layout, frames first and texts after. A
 * shared list of plain pointers lets owners be forgotten and captions be laid out again for all
 * tips.
 */
#include "gui/gadgets/VelmorGUIToolTip.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "gui/system/VelmorGUIScripts.h"
#include "gui/system/qnGUISystem.h"

namespace {

std::vector<VelmorGUIToolTip*>& ToolTips() {
  static std::vector<VelmorGUIToolTip*> tips;
  return tips;
}

// TL, T, TR, L, C, R, BL, B, BR.
std::array<std::shared_ptr<qnUVSection>, 9>& Pieces() {
  static std::array<std::shared_ptr<qnUVSection>, 9> pieces;
  return pieces;
}

// The list is left alone (every tooltip leaves it in its destructor), so that a tooltip that
// outlives the reset still forgets an owner that goes.
const velmor::ClassStateReset kToolTipState("VelmorGUIToolTip", velmor::StateLayer::Toolkit,
                                            [] { Pieces() = {}; });

// A piece that is not loaded counts as 0 wide and 0 high, so the layout still works without it.
int W(int i) {
  return Pieces()[static_cast<std::size_t>(i)] ? Pieces()[static_cast<std::size_t>(i)]->Width : 0;
}
int H(int i) {
  return Pieces()[static_cast<std::size_t>(i)] ? Pieces()[static_cast<std::size_t>(i)]->Height : 0;
}

}  // namespace

VelmorGUIToolTip::VelmorGUIToolTip() {
  ToolTips().push_back(this);
}

VelmorGUIToolTip::~VelmorGUIToolTip() {
  std::erase(ToolTips(), this);
}

int VelmorGUIToolTip::Initialize(int /*width*/, int /*height*/) {
  // The order must match the piece numbers used in DrawPieces and DrawCaption.
  const char* names[] = {
      XMLNAME_ToolTipTopLeft,    XMLNAME_ToolTipTopMiddle,    XMLNAME_ToolTipTopRight,
      XMLNAME_ToolTipMiddleLeft, XMLNAME_ToolTipMiddle,       XMLNAME_ToolTipMiddleRight,
      XMLNAME_ToolTipBottomLeft, XMLNAME_ToolTipBottomMiddle, XMLNAME_ToolTipBottomRight};
  for (std::size_t i = 0; i < 9; ++i) Pieces()[i] = velmor::gui::ThemeImage(names[i]);
  return 0;
}

std::shared_ptr<VelmorGUIToolTip> VelmorGUIToolTip::Create(VelmorInterface* layout,
                                                           const std::string& text, int hx, int hy,
                                                           int hx2, int hy2,
                                                           VelmorGUIGadget* owner) {
  auto tip = std::make_shared<VelmorGUIToolTip>();
  tip->Layout = layout;
  // The area and the owner must be set before SetCaption, which computes the position from them.
  tip->hX = hx;
  tip->hY = hy;
  tip->hX2 = hx2;
  tip->hY2 = hy2;
  tip->Owner = owner;
  tip->SetCaption(text);
  tip->VelmorGUIGadget::SetParent(owner);
  return tip;
}

// The size is the wrapped text plus 18 each way, so a text of 100 by 20 gives a tip of 118 by 38.
// The tip is centred under the area, 8 below its lower edge: with hX 10, hX2 50 and an owner at X
// 200, x is 30 - 59 + 200 = 171. A place off the screen is allowed here, since drawing clamps it.
int VelmorGUIToolTip::SetCaption(const std::string& text) {
  const int font = velmor::gui::FontId(velmor::gui::FindFont(FontName));
  // ResetAllCaptions passes Caption itself as the text, so the text must not be read after this
  // assignment.
  Caption =
      velmor::gui::WrapText(velmor::gui::CapCaption(text), font, static_cast<float>(MaxTextWidth));
  float w = 0.0f, h = 0.0f;
  velmor::gui::TextSize(Caption, font, w, h);
  width = static_cast<int>(w + 18.0f);
  height = static_cast<int>(h + 18.0f);
  const int ownerX = Owner ? Owner->X : 0;
  const int ownerY = Owner ? Owner->Y : 0;
  const int y = hY2 + 8 + ownerY;
  const int x = (hX + hX2) / 2 - width / 2 + ownerX;
  if (ParentX && ParentY) {
    SetPosition(x, y, 1);
  } else {
    X = x;
    Y = y;
  }
  return 0;
}

// The call that ends the delay returns with the alpha still 0; the next call makes the tip opaque.
int VelmorGUIToolTip::UpdateOver(float elapsed) {
  if (Showing == 0) {
    CurrentShowTime += elapsed;
    if (CurrentShowTime > TimeToShow) {
      CurrentShowTime = TimeToShow;
      Showing = 1;
      velmor::gui::Redraw();
    }
    return 0;
  }
  CurrentFadeTime += elapsed;
  if (CurrentFadeTime > TimeToFade) {
    if (ToolTipAlpha < 255) velmor::gui::Redraw();
    ToolTipAlpha = 255;
    CurrentFadeTime = 0.0f;
  } else {
    // A zero step (the game paused): the fade counts as complete.
    ToolTipAlpha = 255;
    velmor::gui::Redraw();
  }
  return 0;
}

int VelmorGUIToolTip::UpdateNotOver() {
  // Only a tip that was showing needs a redraw, so calling this repeatedly on an idle tip asks for
  // none.
  if (Showing == 1) velmor::gui::Redraw();
  Showing = 0;
  CurrentShowTime = CurrentFadeTime = 0.0f;
  ToolTipAlpha = 0;
  return 0;
}

// Owner is a plain pointer that SetCaption reads, so it must be cleared before the owner is gone.
// Such a tip is then placed as if its owner stood at 0, 0.
void VelmorGUIToolTip::ForgetOwner(const VelmorGUIGadget* owner) {
  for (VelmorGUIToolTip* tip : ToolTips()) {
    if (tip->Owner == owner) tip->Owner = nullptr;
  }
}

int VelmorGUIToolTip::ResetAllCaptions() {
  // The loop runs over a copy, so a change to the list during SetCaption cannot break it.
  const auto tips = ToolTips();
  for (VelmorGUIToolTip* tip : tips) tip->SetCaption(tip->Caption);
  return 0;
}

int VelmorGUIToolTip::Destroy() {
  std::erase(ToolTips(), this);
  // Once off the list, the tip is no longer reached by ForgetOwner, so the pointer is cleared
  // here.
  Owner = nullptr;
  return VelmorGUIGadget::Destroy();
}

// The ordinary passes draw only the children; the tip's own frame and text belong to the overlay
// methods and RenderTipsOf.
int VelmorGUIToolTip::RenderImages() {
  return Hidden ? 0 : RenderChildImages();
}
int VelmorGUIToolTip::RenderText() {
  return Hidden ? 0 : RenderChildText();
}
int VelmorGUIToolTip::RenderImages_Disabled() {
  return Hidden ? 0 : RenderChildImages();
}
int VelmorGUIToolTip::RenderText_Disabled() {
  return Hidden ? 0 : RenderChildText();
}

int VelmorGUIToolTip::DrawPieces(bool disabled) {
  if (ToolTipAlpha == 0 || Hidden) return 0;
  int x = 0, y = 0;
  GetRenderCoords(x, y);
  OnScreenCoords(x, y);
  const int c = velmor::gui::Colour(1.0f, 1.0f, 1.0f, static_cast<float>(ToolTipAlpha) / 255.0f);
  const int w = width, h = height;
  const int in = disabled ? 1 : 0;  // the disabled pieces end one pixel further in
  enum { TL, T, TR, L, C, R, BL, B, BR };
  struct Rect {
    int piece;
    int x1, y1, x2, y2;
  };
  // Neighbouring pieces overlap by one pixel. With x 100, w 118 and corners 10 wide, the top row
  // spans 100 to 110, 109 to 208 and 207 to 218. When disabled, the ends move in to 109, 207 and
  // 217, and the pieces still meet.
  const Rect rects[] = {
      {TL, x, y, x + W(TL), y + H(TL)},
      {T, x + W(TL) - 1, y, x + w - W(TR), y + H(T)},
      {TR, x + w - W(TR) - 1, y, x + w, y + H(TR)},
      {L, x, y + H(TL) - 1, x + W(TL), y + h - H(BL)},
      {C, x + W(TL) - 1, y + H(T) - 1, x + w - W(TR), y + h - H(B)},
      {R, x + w - W(TR) - 1, y + H(T) - 1, x + w, y + h - H(BR)},
      {BL, x, y + h - H(BL) - 1, x + W(TL), y + h},
      {B, x + W(TL) - 1, y + h - H(B) - 1, x + w - W(TR), y + h},
      {BR, x + w - W(TR) - 1, y + h - H(BR) - 1, x + w, y + h},
  };
  for (const Rect& r : rects) {
    velmor::gui::DrawThemePiece(Pieces()[static_cast<std::size_t>(r.piece)],
                                static_cast<float>(r.x1), static_cast<float>(r.y1),
                                static_cast<float>(r.x2 - in), static_cast<float>(r.y2 - in), false,
                                c, c, c, c);
  }
  return 0;
}

int VelmorGUIToolTip::DrawCaption(bool disabled) {
  if (ToolTipAlpha == 0 || Hidden || Caption.empty()) return 0;
  VelmorGraphicsEngine* engine = velmor::gui::Engine();
  if (!engine) return 0;
  int x = 0, y = 0;
  GetRenderCoords(x, y);
  OnScreenCoords(x, y);
  const float a = static_cast<float>(ToolTipAlpha) / 255.0f;
  const int colour = disabled ? velmor::gui::Colour(1, 1, 1, a) : velmor::gui::Colour(0, 0, 0, a);
  // The text starts inside the frame, past the left piece (3) and the top piece (1). The position
  // is found just as in DrawPieces, so that both stay together.
  engine->DrawText2D(Caption, static_cast<float>(x + W(3)), static_cast<float>(y + H(1)), colour,
                     velmor::gui::FontId(velmor::gui::FindFont(FontName)));
  return 0;
}

// The flag keeps the tip's own drawing out of other overlay passes; the children are drawn either
// way.
int VelmorGUIToolTip::RenderOverlayImages() {
  if (drawingTips_) DrawPieces(false);
  return Hidden ? 0 : RenderChildOverlayImages();
}
int VelmorGUIToolTip::RenderOverlayText() {
  if (drawingTips_) DrawCaption(false);
  return Hidden ? 0 : RenderChildOverlayText();
}
int VelmorGUIToolTip::RenderOverlayImages_Disabled() {
  if (drawingTips_) DrawPieces(true);
  return 0;
}
int VelmorGUIToolTip::RenderOverlayText_Disabled() {
  if (drawingTips_) DrawCaption(true);
  return 0;
}

int VelmorGUIToolTip::RenderTipsOf(const VelmorInterface* layout) {
  VelmorGraphicsEngine* engine = velmor::gui::Engine();
  if (!engine || !layout) return 0;
  std::vector<VelmorGUIToolTip*> shown;
  for (VelmorGUIToolTip* tip : ToolTips()) {
    if (tip->Layout == layout && tip->ToolTipAlpha > 0 && tip->Hidden == 0) shown.push_back(tip);
  }
  // Returning before Begin2D keeps the begin and end calls paired.
  if (shown.empty()) return 0;
  drawingTips_ = true;
  engine->Begin2D();
  // Images and text go in separate batches, so the text of each tip lies above the frames of all.
  for (VelmorGUIToolTip* tip : shown) tip->DrawPieces(tip->Enabled == 0);
  engine->End2D();
  engine->BeginText();
  for (VelmorGUIToolTip* tip : shown) tip->DrawCaption(tip->Enabled == 0);
  engine->EndText();
  drawingTips_ = false;
  return 0;
}

// Keeps the tip within the 1024 by 768 screen: at width 118, an x of 950 becomes 906 and -29
// becomes 0. The inner max matters for a tip larger than the screen, as std::clamp needs an upper
// bound no lower than the lower one; such a tip starts at 0.
void VelmorGUIToolTip::OnScreenCoords(int& x, int& y) const {
  x = std::clamp(x, 0, std::max(0, 1024 - width));
  y = std::clamp(y, 0, std::max(0, 768 - height));
}
