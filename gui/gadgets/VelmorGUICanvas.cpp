/*
 * Implements three picture-like gadgets: a button with one image per state, a canvas showing a
 * single image that may be turned or tinted, and a heading panel with centred text on a coloured
 * box. Each is loaded from an element and written back under the same attribute names, so the two
 * sides must change together. Loading reads the properties first, then makes hotspots, then
 * attaches the parent. Rendering stops at once for a hidden gadget and otherwise draws the gadget
 * before its children. Textures are released in Destroy, before the gadget leaves its parent.
 */
#include "gui/gadgets/VelmorGUICanvas.h"

#include <array>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorTexture.h"
#include "foundation/xml/XmlDocument.h"
#include "gui/gadgets/GadgetPictures.h"
#include "gui/gadgets/VelmorGUIHotspot.h"
#include "gui/system/VelmorGUIScripts.h"
#include "gui/system/qnGUISystem.h"
#include "gui/text/qnGUIFont.h"

namespace {

using Texture = std::shared_ptr<VelmorTexture>;
using SectionPtr = std::shared_ptr<qnUVSection>;
using velmor::gui::ClickHotspot;
using velmor::gui::DrawPicture;
using velmor::gui::ReadSection;
using velmor::gui::WriteSection;

// The image button loads type 0 without and the canvas with an alpha channel.
Texture LoadByType(int type, const std::string& image, bool canvas) {
  // The canvas flag is passed on to the loader, so the same type number can load differently for
  // the two gadgets.
  return velmor::gui::LoadPictureByType(type, image, canvas);
}

void Release(Texture& texture) {
  // Takes the member itself by reference, so the helper can change the gadget's own pointer and
  // not just a copy of it.
  velmor::gui::ReleaseTexture(texture);
}

}  // namespace

// ---- Image button ----

std::shared_ptr<VelmorGUIGadget> VelmorGUIImageButton::CreateFromNode(VelmorInterface* layout,
                                                                      const xmlNode* element,
                                                                      VelmorGUIGadget* parent,
                                                                      void* tree, void* treeNode) {
  auto button = std::make_shared<VelmorGUIImageButton>();
  button->Layout = layout;
  ReadGadgetPlacement(*button, element, true);
  // The three arrays run in step: entry i names the attribute prefix, the image member and the
  // section member of one state. For i = 1 the loop reads SelectedTextureType and
  // SelectedImageName into SelectedImage.
  const std::array<std::string, 3> prefixes = {"Unselected", "Selected", "Highlighted"};
  const std::array<Texture*, 3> images = {&button->UnselectedImage, &button->SelectedImage,
                                          &button->HighlightedImage};
  const std::array<SectionPtr*, 3> sections = {&button->UnselectedSection, &button->SelectedSection,
                                               &button->HighlightedSection};
  for (std::size_t i = 0; i < 3; ++i) {
    *sections[i] = ReadSection(element, prefixes[i]);
    *images[i] = LoadByType(GadgetIntAttribute(element, prefixes[i] + "TextureType"),
                            GadgetImageAttribute(element, prefixes[i] + "ImageName"), false);
  }
  // Comes after the placement has been read, since the button's position and size are in place by
  // then, and before the parent is attached.
  button->CreateHotSpots();
  button->SetParent(parent);
  button->ParentToInterfaceIfNoParentSet();
  button->AddToTreeView(tree, treeNode);
  return button;
}

xmlNode* VelmorGUIImageButton::SaveToNode(xmlNode* parent, const std::string& elementName) {
  xmlNode* e = AddGadgetElement(parent, elementName, "ImageButton");
  SetGadgetAttribute(e, "XPosition", X);
  SetGadgetAttribute(e, "YPosition", Y);
  SetGadgetAttribute(e, "Width", width);
  SetGadgetAttribute(e, "Height", height);
  // The same prefixes in the same order as in CreateFromNode; a name changed on one side only
  // would lose that state's picture on reloading.
  const std::array<std::string, 3> prefixes = {"Unselected", "Selected", "Highlighted"};
  const std::array<const Texture*, 3> images = {&UnselectedImage, &SelectedImage,
                                                &HighlightedImage};
  const std::array<const SectionPtr*, 3> sections = {&UnselectedSection, &SelectedSection,
                                                     &HighlightedSection};
  for (std::size_t i = 0; i < 3; ++i) {
    WriteSection(e, prefixes[i], *sections[i]);
    const Texture& t = *images[i];
    // A state without a texture is written as type -1 with an empty name, which keeps the null
    // pointer from being read.
    SetGadgetAttribute(e, prefixes[i] + "TextureType", t ? t->TextureType : -1);
    SetGadgetAttribute(e, prefixes[i] + "ImageName", t ? t->FilenameAndPath : std::string());
  }
  return e;
}

int VelmorGUIImageButton::SetUnselectedImage(const Texture& texture, const SectionPtr& section) {
  // The texture and its section are replaced as a pair, because the section picks the part of that
  // very texture to show. No redraw is asked for, so the caller has to do that if the change
  // should show at once.
  UnselectedImage = texture;
  UnselectedSection = section;
  return 0;
}

int VelmorGUIImageButton::SetSelectedImage(const Texture& texture, const SectionPtr& section) {
  SelectedImage = texture;
  SelectedSection = section;
  return 0;
}

int VelmorGUIImageButton::SetHighlightedImage(const Texture& texture, const SectionPtr& section) {
  HighlightedImage = texture;
  HighlightedSection = section;
  return 0;
}

int VelmorGUIImageButton::AddToolTip(const std::string& text) {
  if (ButtonHotSpot) ButtonHotSpot->AddToolTip(text);
  return 0;
}

int VelmorGUIImageButton::Destroy() {
  // Leaving the parent may drop the last reference to this gadget.
  const auto keep = weak_from_this().lock();
  Release(UnselectedImage);
  Release(SelectedImage);
  Release(HighlightedImage);
  RemoveParent(0);
  return VelmorGUIGadget::Destroy();
}

int VelmorGUIImageButton::ResizedCallback() {
  VelmorGUIGadget::ResizedCallback();
  // Only the far corner follows the new size; the near corner keeps whatever the hotspot already
  // has.
  if (ButtonHotSpot)
    ButtonHotSpot->SetBox(ButtonHotSpot->X, ButtonHotSpot->Y, width - 1, height - 1);
  return 0;
}

int VelmorGUIImageButton::CreateHotSpots() {
  // ClickHotspot supplies the basic hotspot, and the handlers below add just the changes of look;
  // no click handler is set here.
  ButtonHotSpot = ClickHotspot(this, name + "_ImageButton");
  // Stores the state and asks for a redraw in one go. It captures nothing, so each handler can
  // hold its own copy after this function has returned.
  const auto set = [](VelmorGUIGadget* g, int state) {
    static_cast<VelmorGUIImageButton*>(g)->State = state;
    velmor::gui::Redraw();
  };
  ButtonHotSpot->OnMouseEnter = [set](VelmorGUIGadget* g) { set(g, BUTTONSTATE_HIGHLIGHTED); };
  ButtonHotSpot->OnMouseLeave = [set](VelmorGUIGadget* g) {
    // Leaving clears only a highlight, so a pressed button keeps its selected picture until the
    // click is cancelled or released.
    if (static_cast<VelmorGUIImageButton*>(g)->State == BUTTONSTATE_HIGHLIGHTED) {
      set(g, BUTTONSTATE_UNSELECTED);
    }
  };
  ButtonHotSpot->OnMouseClickBegins = [set](VelmorGUIGadget* g) { set(g, BUTTONSTATE_SELECTED); };
  ButtonHotSpot->OnMouseClickCancelled = [set](VelmorGUIGadget* g) {
    set(g, BUTTONSTATE_UNSELECTED);
  };
  ButtonHotSpot->OnMouseRelease = [set](VelmorGUIGadget* g) { set(g, BUTTONSTATE_HIGHLIGHTED); };
  return CreateDebugHotspots();
}

int VelmorGUIImageButton::UpdateHotspotLayers() {
  if (ButtonHotSpot) ButtonHotSpot->SetLayer(Layer);
  return 0;
}

int VelmorGUIImageButton::DestroyHotspots() {
  if (ButtonHotSpot) ButtonHotSpot->Destroy();
  ButtonHotSpot.reset();
  return 0;
}

int VelmorGUIImageButton::EnableHotspots() {
  // Hidden wins over enabled: the hotspot stays off until the button is shown.
  if (ButtonHotSpot && Hidden == 0) ButtonHotSpot->Enable();
  return 0;
}

int VelmorGUIImageButton::DisableHotspots() {
  if (ButtonHotSpot) ButtonHotSpot->Disable();
  return 0;
}

int VelmorGUIImageButton::Draw(bool disabled) {
  // Any state other than selected or highlighted falls back to the unselected picture. The section
  // is chosen by the same tests, so image and section always belong together.
  const Texture& image = State == BUTTONSTATE_SELECTED      ? SelectedImage
                         : State == BUTTONSTATE_HIGHLIGHTED ? HighlightedImage
                                                            : UnselectedImage;
  const SectionPtr& section = State == BUTTONSTATE_SELECTED      ? SelectedSection
                              : State == BUTTONSTATE_HIGHLIGHTED ? HighlightedSection
                                                                 : UnselectedSection;
  DrawPicture(image, section, 0.0f, static_cast<float>(X), static_cast<float>(Y),
              static_cast<float>(X + width), static_cast<float>(Y + height), -1, -2, -2, -2,
              disabled);
  return 0;
}

int VelmorGUIImageButton::RenderImages() {
  if (Hidden) return 0;
  Draw(false);
  return RenderChildImages();
}

int VelmorGUIImageButton::RenderImages_Disabled() {
  if (Hidden) return 0;
  // State is left alone here, so a disabled button is drawn with the picture of its current state.
  Draw(true);
  return RenderChildImages();
}

// ---- Canvas ----

std::shared_ptr<VelmorGUIGadget> VelmorGUICanvas::CreateFromNode(VelmorInterface* layout,
                                                                 const xmlNode* element,
                                                                 VelmorGUIGadget* parent,
                                                                 void* tree, void* treeNode) {
  auto canvas = std::make_shared<VelmorGUICanvas>();
  canvas->Layout = layout;
  ReadGadgetPlacement(*canvas, element, true);
  // The empty prefix means the section attributes carry no state name, unlike those of the image
  // button; SaveToNode uses the same empty prefix.
  canvas->Section = ReadSection(element, "");
  // Each flag is brought down to exactly 0 or 1: an absent attribute gives the default 0, and any
  // value but 1 counts as 0.
  canvas->DisableAlphaWrite = GadgetFlagAttribute(element, "DisableAlphaWrite", 0) == 1 ? 1 : 0;
  canvas->Colored = GadgetFlagAttribute(element, "Colored", 0) == 1 ? 1 : 0;
  canvas->Alphaed = GadgetFlagAttribute(element, "Alphaed", 0) == 1 ? 1 : 0;
  canvas->Image = LoadByType(GadgetIntAttribute(element, "SectionTextureType"),
                             GadgetImageAttribute(element, "ImageName"), true);
  canvas->CreateHotSpots();
  canvas->SetParent(parent);
  canvas->ParentToInterfaceIfNoParentSet();
  canvas->AddToTreeView(tree, treeNode);
  return canvas;
}

xmlNode* VelmorGUICanvas::SaveToNode(xmlNode* parent, const std::string& elementName) {
  xmlNode* e = AddGadgetElement(parent, elementName, "Canvas");
  SetGadgetAttribute(e, "XPosition", X);
  SetGadgetAttribute(e, "YPosition", Y);
  SetGadgetAttribute(e, "Width", width);
  SetGadgetAttribute(e, "Height", height);
  // Writes the section even when there is no image, so the two are saved independently of each
  // other.
  WriteSection(e, "", Section);
  // A canvas without a texture writes a type no loader takes, so it is read back without one.
  SetGadgetAttribute(e, "SectionTextureType", Image ? Image->TextureType : -1);
  SetGadgetAttribute(e, "ImageName", Image ? Image->FilenameAndPath : std::string());
  SetGadgetFlagAttribute(e, "DisableAlphaWrite", DisableAlphaWrite);
  SetGadgetFlagAttribute(e, "Colored", Colored);
  SetGadgetFlagAttribute(e, "Alphaed", Alphaed);
  return e;
}

int VelmorGUICanvas::SetImage(const Texture& texture, const SectionPtr& section) {
  Image = texture;
  // A null section is replaced by one running from 0, 0 to 1.0, 1.0, which covers the whole
  // texture, so Section is never null after this call.
  Section = section ? section : std::make_shared<qnUVSection>(qnUVSection{0, 0, 1.0f, 1.0f, 0, 0});
  velmor::gui::Redraw();
  return 0;
}

int VelmorGUICanvas::LoadImage(const std::string& file) {
  if (VelmorGraphicsEngine* engine = velmor::gui::Engine()) {
    // The file name serves as both arguments. Section is not changed, so the part shown before is
    // now cut from the new picture. Without an engine the old image stays.
    Image = engine->LoadTextureWithAlphaChannel(file, file);
    velmor::gui::Redraw();
  }
  return 0;
}

int VelmorGUICanvas::AddToolTip(const std::string& text) {
  if (CanvasHotSpot) CanvasHotSpot->AddToolTip(text);
  return 0;
}

int VelmorGUICanvas::Destroy() {
  // Leaving the parent may drop the last reference to this gadget.
  const auto keep = weak_from_this().lock();
  Release(Image);
  RemoveParent(0);
  return VelmorGUIGadget::Destroy();
}

int VelmorGUICanvas::CreateHotSpots() {
  // The canvas adds no handlers of its own, since its look does not depend on the mouse.
  CanvasHotSpot = ClickHotspot(this, name + "_Canvas");
  return CreateDebugHotspots();
}

int VelmorGUICanvas::UpdateHotspotLayers() {
  if (CanvasHotSpot) CanvasHotSpot->SetLayer(Layer);
  return 0;
}

int VelmorGUICanvas::DestroyHotspots() {
  if (CanvasHotSpot) CanvasHotSpot->Destroy();
  CanvasHotSpot.reset();
  return 0;
}

int VelmorGUICanvas::EnableHotspots() {
  if (CanvasHotSpot && Hidden == 0) CanvasHotSpot->Enable();
  return 0;
}

int VelmorGUICanvas::DisableHotspots() {
  if (CanvasHotSpot) CanvasHotSpot->Disable();
  return 0;
}

int VelmorGUICanvas::Draw(bool disabled) {
  VelmorGraphicsEngine* engine = velmor::gui::Engine();
  if (!engine) return 0;
  const std::shared_ptr<qnGUISystem>& gui = engine->gui;
  // Filtering is switched on only for a turned picture; at angle 0 the canvas is drawn with the
  // current setting.
  if (Angle != 0.0f && gui) {
    // Every switch of a drawing mode is placed between End2D and Begin2D, so the 2D pass must be
    // open when Draw is called, and it is open again when the picture is drawn.
    engine->End2D();
    gui->EnableBilinearFiltering();
    engine->Begin2D();
  }
  if (DisableAlphaWrite == 1 && gui) {
    engine->End2D();
    gui->DisableAlphaWriting();
    engine->Begin2D();
  }
  const int c = RenderColor;
  // When Colored is 1, RenderColor takes the place of all four trailing values; otherwise the same
  // fixed values are passed as for the image button.
  if (Colored == 1) {
    DrawPicture(Image, Section, Angle, static_cast<float>(X), static_cast<float>(Y),
                static_cast<float>(X + width), static_cast<float>(Y + height), c, c, c, c,
                disabled);
  } else {
    DrawPicture(Image, Section, Angle, static_cast<float>(X), static_cast<float>(Y),
                static_cast<float>(X + width), static_cast<float>(Y + height), -1, -2, -2, -2,
                disabled);
  }
  // The modes are undone in reverse order under the same conditions as above. If the two halves
  // differed, a mode would stay switched for whatever is drawn next.
  if (DisableAlphaWrite == 1 && gui) {
    engine->End2D();
    gui->EnableAlphaWriting();
    engine->Begin2D();
  }
  if (Angle != 0.0f && gui) {
    engine->End2D();
    gui->DisableBilinearFiltering();
    engine->Begin2D();
  }
  return 0;
}

int VelmorGUICanvas::RenderImages() {
  if (Hidden) return 0;
  Draw(false);
  return RenderChildImages();
}

int VelmorGUICanvas::RenderImages_Disabled() {
  if (Hidden) return 0;
  Draw(true);
  return RenderChildImages();
}

// ---- Heading panel ----

VelmorGUIHeadingPanel::VelmorGUIHeadingPanel() {
  // A new heading panel starts opening.
  Opening = 1;
  OpenTime = 0.0f;
}

std::shared_ptr<VelmorGUIGadget> VelmorGUIHeadingPanel::CreateFromNode(VelmorInterface* layout,
                                                                       const xmlNode* element,
                                                                       VelmorGUIGadget* parent,
                                                                       void* tree, void* treeNode) {
  auto panel = std::make_shared<VelmorGUIHeadingPanel>();
  panel->Layout = layout;
  ReadGadgetPlacement(*panel, element, true);
  panel->Caption = GadgetCaptionAttribute(*panel, element);
  panel->BGCol = GadgetIntAttribute(element, "BGCol");
  // The alpha has to be read before BGRenderCol is built from it below.
  panel->BGAlpha = GadgetFloatAttribute(element, "BGAlpha");
  // Whatever the lookup gives is kept, null included; DrawingFont steps in with the standard bold
  // font when there is none.
  panel->font = velmor::gui::FindFont(velmor::xml::Attribute(element, "FontName"));
  panel->RenderColor = velmor::gui::Colour(1.0f, 1.0f, 1.0f, 1.0f);
  panel->BGRenderCol = velmor::gui::Colour(1.0f, 1.0f, 1.0f, panel->BGAlpha);
  // Needs the placement, caption and font, so it comes after all three have been set.
  panel->CalculateDrawingPosition();
  panel->CreateHotSpots();
  panel->SetParent(parent);
  panel->ParentToInterfaceIfNoParentSet();
  panel->AddToTreeView(tree, treeNode);
  return panel;
}

xmlNode* VelmorGUIHeadingPanel::SaveToNode(xmlNode* parent, const std::string& elementName) {
  xmlNode* e = AddGadgetElement(parent, elementName, "HeadingPanel");
  SetGadgetAttribute(e, "XPosition", X);
  SetGadgetAttribute(e, "YPosition", Y);
  SetGadgetAttribute(e, "Width", width);
  SetGadgetAttribute(e, "Height", height);
  SetGadgetAttribute(e, "Caption", Caption);
  SetGadgetAttribute(e, "BGCol", BGCol);
  SetGadgetFloatAttribute(e, "BGAlpha", BGAlpha);
  // Writes the panel's own font, not the one DrawingFont falls back to, so a panel without a font
  // is saved with an empty name and does not turn the fallback into its own choice.
  SetGadgetAttribute(e, "FontName", font ? font->Name : std::string());
  return e;
}

int VelmorGUIHeadingPanel::SetCaption(const std::string& text) {
  // The text goes through CapCaption before it is stored, so Caption can differ from what was
  // passed in. The position is worked out again because a new text has a new width.
  Caption = velmor::gui::CapCaption(text);
  velmor::gui::Redraw();
  return CalculateDrawingPosition();
}

int VelmorGUIHeadingPanel::SetFont(const std::shared_ptr<qnGUIFont>& newFont) {
  // Passing null is allowed and puts the panel back on the standard bold font.
  font = newFont;
  return CalculateDrawingPosition();
}

std::shared_ptr<qnGUIFont> VelmorGUIHeadingPanel::DrawingFont() const {
  // Used for both measuring and drawing, so the text is centred with the font it is drawn in.
  return font ? font : velmor::gui::FindFont("VeraBoldFont");
}

int VelmorGUIHeadingPanel::CalculateDrawingPosition() {
  float w = 0.0f, h = 0.0f;
  velmor::gui::TextSize(Caption, velmor::gui::FontId(DrawingFont()), w, h);
  // The result is an absolute position cut to whole pixels: with X = 100, width = 201 and a text
  // 50.5 wide, 200 - 25.25 = 174.75 becomes 174. As it is stored, a change to the place, size,
  // caption or font shows only after this has run again.
  DrawX = static_cast<int>(static_cast<float>(X + width / 2) - w / 2.0f);
  DrawY = static_cast<int>(static_cast<float>(Y + height / 2) - h / 2.0f);
  return 0;
}

int VelmorGUIHeadingPanel::RenderImages() {
  if (Hidden) return 0;
  // Without an engine the box is skipped, but the children still get their turn.
  if (VelmorGraphicsEngine* engine = velmor::gui::Engine()) {
    engine->DrawColor2D(static_cast<float>(X), static_cast<float>(Y),
                        static_cast<float>(X + width - 1), static_cast<float>(Y + height - 1),
                        BGCol);
  }
  return RenderChildImages();
}

int VelmorGUIHeadingPanel::RenderText() {
  if (Hidden) return 0;
  VelmorGraphicsEngine* engine = velmor::gui::Engine();
  // An empty caption draws nothing, while the children's text is still drawn below.
  if (engine && !Caption.empty()) {
    engine->DrawText2D(Caption, static_cast<float>(DrawX), static_cast<float>(DrawY), RenderColor,
                       velmor::gui::FontId(DrawingFont()));
  }
  return RenderChildText();
}
