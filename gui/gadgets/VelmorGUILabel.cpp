/*
 * Measures a caption in its font and works out, from the anchor and the two alignment styles, the
 * corner where drawing begins. Both factories and the setters for caption, font and style run
 * CalculateDrawingPosition, which refreshes width, height, DrawX and DrawY together; rendering
 * then only reads them. Code that writes one of those inputs directly must call it afterwards, or
 * the text is drawn from stale values.
 */
#include "gui/gadgets/VelmorGUILabel.h"

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/xml/XmlDocument.h"
#include "gui/gadgets/VelmorGUIHotspot.h"
#include "gui/system/VelmorGUIScripts.h"
#include "gui/text/qnGUIFont.h"

namespace {

std::shared_ptr<qnGUIFont> FontOrDefault(const std::shared_ptr<qnGUIFont>& font) {
  return font ? font : velmor::gui::FindFont("VeraBoldFont");
}

}  // namespace

std::shared_ptr<VelmorGUILabel> VelmorGUILabel::create(VelmorInterface* layout,
                                                       const std::string& caption,
                                                       const std::shared_ptr<qnGUIFont>& font,
                                                       int x, int y, VelmorGUIGadget* parent,
                                                       int hAlign, int vAlign) {
  auto label = std::make_shared<VelmorGUILabel>();
  label->Layout = layout;
  label->Caption = caption;
  label->font = FontOrDefault(font);
  label->X = x;
  label->Y = y;
  label->HAlignStyle = hAlign;
  label->VAlignStyle = vAlign;
  // Measuring comes before CreateHotSpots because the debug hotspot's box is built from the width
  // and height this call fills in.
  label->CalculateDrawingPosition();
  label->CreateHotSpots();
  label->SetParent(parent);
  label->ParentToInterfaceIfNoParentSet();
  return label;
}

std::shared_ptr<VelmorGUIGadget> VelmorGUILabel::CreateFromNode(VelmorInterface* layout,
                                                                const xmlNode* element,
                                                                VelmorGUIGadget* parent, void* tree,
                                                                void* treeNode) {
  auto label = std::make_shared<VelmorGUILabel>();
  label->Layout = layout;
  ReadGadgetPlacement(*label, element, false);
  label->Caption = GadgetCaptionAttribute(*label, element);
  label->font = FontOrDefault(velmor::gui::FindFont(velmor::xml::Attribute(element, "FontName")));
  label->HAlignStyle = GadgetIntAttribute(element, "HAlignStyle");
  label->VAlignStyle = GadgetIntAttribute(element, "VAlignStyle");
  label->CalculateDrawingPosition();
  label->CreateHotSpots();
  label->SetParent(parent);
  label->ParentToInterfaceIfNoParentSet();
  label->AddToTreeView(tree, treeNode);
  return label;
}

// Writes the anchor, not DrawX and DrawY: CreateFromNode works those out again from the anchor,
// font and styles.
xmlNode* VelmorGUILabel::SaveToNode(xmlNode* parent, const std::string& elementName) {
  xmlNode* e = AddGadgetElement(parent, elementName, "Label");
  SetGadgetAttribute(e, "XPosition", X);
  SetGadgetAttribute(e, "YPosition", Y);
  SetGadgetAttribute(e, "Caption", Caption);
  SetGadgetAttribute(e, "FontName", font ? font->Name : std::string());
  SetGadgetAttribute(e, "HAlignStyle", HAlignStyle);
  SetGadgetAttribute(e, "VAlignStyle", VAlignStyle);
  return e;
}

// Caption keeps the wrapped result, not the text passed in. Measuring comes before ResizedCallback
// so that the callback already finds the new width and height.
int VelmorGUILabel::SetCaption(const std::string& text) {
  velmor::gui::Redraw();
  std::string capped = velmor::gui::CapCaption(text);
  Caption = Wrap == 1 ? velmor::gui::WrapText(capped, velmor::gui::FontId(font),
                                              static_cast<float>(WrapWidth))
                      : std::move(capped);
  CalculateDrawingPosition();
  ResizedCallback();
  return 0;
}

// Affects only later calls of SetCaption; a caption already set is neither wrapped nor measured
// again. Returning the label lets calls be chained.
VelmorGUILabel* VelmorGUILabel::EnableWrapping(int wrapWidth) {
  Wrap = 1;
  WrapWidth = wrapWidth;
  return this;
}

int VelmorGUILabel::DisableWrapping() {
  Wrap = 0;
  return 0;
}

int VelmorGUILabel::SetFont(const std::shared_ptr<qnGUIFont>& newFont) {
  font = newFont;
  return CalculateDrawingPosition();
}

int VelmorGUILabel::SetHAlignStyle(int value) {
  HAlignStyle = value;
  return CalculateDrawingPosition();
}

int VelmorGUILabel::SetVAlignStyle(int value) {
  VAlignStyle = value;
  return CalculateDrawingPosition();
}

// Moves the drawing corner back from the anchor by none, half or all of the measured size. With X
// = 100 and a measured width of 41.6, width is truncated to 41 and DrawX becomes 100 for left, 80
// for centre (41 / 2 is 20) or 59 for right. A style outside 1 to 3 matches no line and leaves
// DrawX or DrawY as it was.
int VelmorGUILabel::CalculateDrawingPosition() {
  float w = 0.0f, h = 0.0f;
  velmor::gui::TextSize(Caption, velmor::gui::FontId(font), w, h);
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  if (HAlignStyle == STYLE_TEXTALIGN_LEFT) DrawX = X;
  if (HAlignStyle == STYLE_TEXTALIGN_CENTER) DrawX = X - width / 2;
  if (HAlignStyle == STYLE_TEXTALIGN_RIGHT) DrawX = X - width;
  if (VAlignStyle == STYLE_TEXTALIGN_TOP) DrawY = Y;
  if (VAlignStyle == STYLE_TEXTALIGN_MIDDLE) DrawY = Y - height / 2;
  if (VAlignStyle == STYLE_TEXTALIGN_BOTTOM) DrawY = Y - height;
  return 0;
}

// The shifts a and b mirror those of CalculateDrawingPosition, so the box covers the drawn text:
// centred with width 40, it runs from -20 to 19.
int VelmorGUILabel::CreateDebugHotspots() {
  const int a = HAlignStyle == STYLE_TEXTALIGN_RIGHT    ? -width
                : HAlignStyle == STYLE_TEXTALIGN_CENTER ? -(width / 2)
                                                        : 0;
  const int b = VAlignStyle == STYLE_TEXTALIGN_MIDDLE   ? -(height / 2)
                : VAlignStyle == STYLE_TEXTALIGN_BOTTOM ? -height
                                                        : 0;
  VelmorGUIGadget::CreateDebugHotspots();
  DebugHotspot->SetBox(a, b, width + a - 1, height + b - 1);
  return 0;
}

int VelmorGUILabel::Destroy() {
  RemoveParent(0);
  return VelmorGUIGadget::Destroy();
}

// A hidden label hides its children too, since it returns before RenderChildText; an empty caption
// or a null engine skips only the label's own text.
int VelmorGUILabel::DrawCaption(bool disabled) {
  if (Hidden) return 0;
  VelmorGraphicsEngine* engine = velmor::gui::Engine();
  if (engine && !Caption.empty()) {
    const int colour = disabled ? velmor::gui::Colour(0.5f, 0.5f, 0.5f, 1.0f)
                                : velmor::gui::Colour(1.0f, 1.0f, 1.0f, 1.0f);
    engine->DrawText2D(Caption, static_cast<float>(DrawX), static_cast<float>(DrawY), colour,
                       velmor::gui::FontId(font));
  }
  return RenderChildText();
}

int VelmorGUILabel::RenderText() {
  return DrawCaption(false);
}

int VelmorGUILabel::RenderText_Disabled() {
  return DrawCaption(true);
}
