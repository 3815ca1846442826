/*
 * Shows a block of text at the place on screen where a point of the 3D world falls. CreateCaption
 * splits and measures the text, Update projects the point and works out where the block begins,
 * and the render methods draw from those stored results without measuring again. Each overlay
 * enters a shared list in its constructor, and UpdateAll passes that list on for updating. The
 * setters for position, colour, font and alignment only store their value.
 */
#include "gui/gadgets/VelmorGUITextOverlay.h"

#include <algorithm>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorTexture.h"
#include "foundation/core/ClassStateRegistry.h"
#include "gui/system/VelmorGUIScripts.h"
#include "gui/system/qnGUISystem.h"
#include "gui/text/qnGUIFont.h"

namespace {

std::vector<VelmorGUITextOverlay*>& Overlays() {
  static std::vector<VelmorGUITextOverlay*> overlays;
  return overlays;
}

// The list holds plain pointers and owns nothing. An overlay that outlives the reset is no longer
// reached by UpdateAll, and its later erase simply finds no entry.
const velmor::ClassStateReset kOverlayState("VelmorGUITextOverlay", velmor::StateLayer::Toolkit,
                                            [] { Overlays().clear(); });

}  // namespace

VelmorGUITextOverlay::VelmorGUITextOverlay() {
  Overlays().push_back(this);
}

VelmorGUITextOverlay::~VelmorGUITextOverlay() {
  // Destroy may have taken the entry out already; erasing by value then does nothing.
  std::erase(Overlays(), this);
}

std::shared_ptr<VelmorGUITextOverlay> VelmorGUITextOverlay::Create(
    VelmorInterface* layout, const std::string& caption, const std::shared_ptr<qnGUIFont>& font,
    int x, int y, VelmorGUIGadget* parent, int hAlign, int vAlign) {
  auto overlay = std::make_shared<VelmorGUITextOverlay>();
  overlay->Layout = layout;
  // The font must be set before CreateCaption, which measures the lines with it.
  overlay->Font = font ? font : velmor::gui::FindFont("VeraBoldFont");
  overlay->X = x;
  overlay->Y = y;
  overlay->HAlignStyle = hAlign;
  overlay->VAlignStyle = vAlign;
  overlay->Caption = caption;
  overlay->CreateCaption();
  overlay->CreateHotSpots();
  overlay->SetParent(parent);
  overlay->ParentToInterfaceIfNoParentSet();
  return overlay;
}

int VelmorGUITextOverlay::UpdateAll() {
  velmor::gui::UpdateListed(Overlays());
  return 0;
}

int VelmorGUITextOverlay::SetCaption(const std::string& text) {
  Caption = velmor::gui::CapCaption(text);
  CreateCaption();
  ResizedCallback();
  // Update asks for a redraw only when the point moves, so a new text on a still point has to ask
  // for its own.
  velmor::gui::Redraw();
  return 0;
}

int VelmorGUITextOverlay::Set3DPosition(float x, float y, float z) {
  TargetX = x;
  TargetY = y;
  TargetZ = z;
  return 0;
}

int VelmorGUITextOverlay::SetColorChoice(int choice) {
  ColorChoice = choice >= 0 && choice < COLORCHOICE_MAX ? choice : COLORCHOICE_BLACK;
  return 0;
}

int VelmorGUITextOverlay::SetFont(const std::shared_ptr<qnGUIFont>& font) {
  Font = font;
  return 0;
}

int VelmorGUITextOverlay::SetHAlignStyle(int style) {
  HAlignStyle = style;
  return 0;
}

int VelmorGUITextOverlay::SetVAlignStyle(int style) {
  VAlignStyle = style;
  return 0;
}

int VelmorGUITextOverlay::CreateCaption() {
  OverlayCaptions.clear();
  // Every line gets a record; an empty caption or one ending in a line break ends with an empty
  // line.
  std::size_t start = 0;
  // With "a\n" the first pass stores "a" and sets start to 2, the text's length. substr accepts
  // that position and gives the empty last line, after which find fails and the loop ends.
  for (;;) {
    const std::size_t end = Caption.find('\n', start);
    VelmorGUITextOverlayCaption line;
    line.Caption =
        Caption.substr(start, end == std::string::npos ? std::string::npos : end - start);
    OverlayCaptions.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  const int font = velmor::gui::FontId(Font);
  // All lines are measured before any is placed, because centring needs the widest. With widths
  // 100 and 60 the offsets become 0 and 20.
  for (auto& line : OverlayCaptions) {
    velmor::gui::TextSize(line.Caption, font, line.Width, line.Height);
    WidestWidth = std::max(WidestWidth, line.Width);
  }
  TotalY = 0.0f;
  for (auto& line : OverlayCaptions) {
    line.XOffset = static_cast<int>((WidestWidth - line.Width) / 2.0f);
    line.YOffset = static_cast<int>(TotalY);
    TotalY += line.Height;
  }
  return 0;
}

int VelmorGUITextOverlay::Update() {
  velmor::gui::GuiProjection p;
  // When the projection fails, the last position stays and no redraw is asked for.
  if (!velmor::gui::ProjectToGui(TargetX, TargetY, TargetZ, p)) return 0;
  // The caption and its box are drawn through the absolute variants, which take the GUI area's
  // offset off a screen pixel: the point is put back into those terms, so that on a screen wider
  // or taller than 4:3 the caption stays on what it names.
  p.x += static_cast<float>(qnGUISystem::GUIOffsetX);
  p.y += static_cast<float>(qnGUISystem::GUIOffsetY);
  // The stored point includes the GUI offset, so the comparison must come after the offset is
  // added.
  if (p.x == TwoDeeX && p.y == TwoDeeY) return 0;
  TwoDeeX = p.x;
  TwoDeeY = p.y;
  const float scaleX = p.scaleX;
  const float scaleY = p.scaleY;
  // Left and top alignment need no shift. The measured size is divided by the projection's scale
  // first: a block 100 wide at scale 2 moves left by 50 for right alignment and by 25 for centre.
  TextTwoDeeX = TwoDeeX;
  if (HAlignStyle == STYLE_TEXTALIGN_RIGHT) TextTwoDeeX -= WidestWidth / scaleX;
  if (HAlignStyle == STYLE_TEXTALIGN_CENTER) TextTwoDeeX -= WidestWidth / 2.0f / scaleX;
  TextTwoDeeY = TwoDeeY;
  if (VAlignStyle == STYLE_TEXTALIGN_MIDDLE) TextTwoDeeY -= TotalY / 2.0f / scaleY;
  if (VAlignStyle == STYLE_TEXTALIGN_BOTTOM) TextTwoDeeY -= TotalY / scaleY;
  velmor::gui::Redraw();
  return 0;
}

int VelmorGUITextOverlay::Destroy() {
  // Leaving the list here, not just in the destructor, stops updates even while someone still
  // holds a shared pointer.
  std::erase(Overlays(), this);
  RemoveParent(0);
  return VelmorGUIGadget::Destroy();
}

xmlNode* VelmorGUITextOverlay::SaveToNode(xmlNode* parent, const std::string& elementName) {
  xmlNode* e = AddGadgetElement(parent, elementName, "TextOverlay");
  SetGadgetAttribute(e, "XPosition", X);
  SetGadgetAttribute(e, "YPosition", Y);
  SetGadgetAttribute(e, "Caption", Caption);
  SetGadgetAttribute(e, "FontName", Font ? Font->Name : std::string());
  SetGadgetAttribute(e, "HAlignStyle", HAlignStyle);
  SetGadgetAttribute(e, "VAlignStyle", VAlignStyle);
  return e;
}

int VelmorGUITextOverlay::RenderImages() {
  if (Hidden || Caption.empty()) return 0;
  VelmorGraphicsEngine* engine = velmor::gui::Engine();
  // The game's standard "75" textures: black, red, blue, green by colour choice.
  constexpr std::size_t kBoxTexture[COLORCHOICE_MAX] = {1, 4, 10, 7};
  const std::shared_ptr<VelmorTexture> box =
      qnGUISystem::ColouredTextures[kBoxTexture[std::clamp(ColorChoice, 0, COLORCHOICE_MAX - 1)]];
  if (engine && box) {
    // The box is centred on the projected point whatever the text alignment. At (300, 200), a
    // block of 100 by 40 gives a box from (246, 176) to (354, 224) with the margin of 4.
    const float halfW = WidestWidth / 2.0f, halfH = TotalY / 2.0f;
    engine->DrawTexture2DAbsolute(*box, TwoDeeX - Margin - halfW, TwoDeeY - Margin - halfH,
                                  TwoDeeX + Margin + halfW, TwoDeeY + Margin + halfH, -1, -2, -2,
                                  -2, 0.0f, 0.0f, 1.0f, 1.0f);
  }
  return RenderChildImages();
}

int VelmorGUITextOverlay::RenderImages_Disabled() {
  return RenderChildImages();
}

// Draws the lines in white, or in grey when disabled. Each line's offset is added to the aligned
// corner found by Update.
int VelmorGUITextOverlay::DrawLines(bool disabled) {
  if (Hidden || Caption.empty()) return 0;
  VelmorGraphicsEngine* engine = velmor::gui::Engine();
  if (engine) {
    const int colour = disabled ? velmor::gui::Colour(0.5f, 0.5f, 0.5f, 1.0f)
                                : velmor::gui::Colour(1.0f, 1.0f, 1.0f, 1.0f);
    for (const auto& line : OverlayCaptions) {
      engine->DrawText2DAbsolute(line.Caption, TextTwoDeeX + static_cast<float>(line.XOffset),
                                 TextTwoDeeY + static_cast<float>(line.YOffset), colour,
                                 velmor::gui::FontId(Font));
    }
  }
  return RenderChildText();
}

int VelmorGUITextOverlay::RenderText() {
  return DrawLines(false);
}

int VelmorGUITextOverlay::RenderText_Disabled() {
  return DrawLines(true);
}
