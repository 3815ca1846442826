/*
 * Builds, saves, draws and reacts to the items placed on an image map. An item is read from XML in
 * a fixed order: ReadCommon, then the subclass's own pictures and state, then FinishReading, which
 * makes the hotspot from the fields just read and attaches the item to its map. From then on the
 * hotspot's callbacks drive it: entering and leaving set MouseIsOver, a click on a button or
 * checkbox raises the action event, and RenderImages picks the picture from the resulting state.
 * Buttons and checkboxes share one click sound, which Initialize loads and Shutdown drops.
 */
#include "gui/gadgets/VelmorGUIImageMapItems.h"

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorTexture.h"
#include "engine/sound/VelmorSoundSample.h"
#include "foundation/core/ClassStateRegistry.h"
#include "gui/gadgets/GadgetPictures.h"
#include "gui/gadgets/GadgetSkin.h"
#include "gui/gadgets/VelmorGUIHotspot.h"
#include "gui/system/VelmorGUIScripts.h"
#include "gui/system/qnGUISystem.h"

namespace {

using Texture = std::shared_ptr<VelmorTexture>;
using SectionPtr = std::shared_ptr<qnUVSection>;

// The shared sample sits in a function-local static, built on first use, so it does not depend on
// the order in which static objects are set up.
std::shared_ptr<VelmorSoundSample>& Click() {
  static std::shared_ptr<VelmorSoundSample> click;
  return click;
}

// A state reset just lets go of the reference; Shutdown is the path that also calls Destroy on the
// sample.
const velmor::ClassStateReset kClickState("VelmorGUIImageMapCircularRolloverButton",
                                          velmor::StateLayer::Toolkit, [] { Click().reset(); });

// A picture of the checkbox: prefix + the section, "TextureType" and "ImageName" attributes.
Texture ReadPicture(const xmlNode* element, const std::string& prefix, SectionPtr& section) {
  // With the prefix "Off" the names read are OffSectionTextureType and OffImageName; with an empty
  // prefix they are SectionTextureType and ImageName. The section goes back through the reference,
  // the texture as the result.
  section = velmor::gui::ReadSection(element, prefix);
  return velmor::gui::LoadPictureByType(GadgetIntAttribute(element, prefix + "SectionTextureType"),
                                        GadgetImageAttribute(element, prefix + "ImageName"), true);
}

// Must build the same attribute names as ReadPicture, or a saved item loses its pictures when read
// back. A missing texture is written as type -1 with an empty name.
void WritePicture(xmlNode* e, const std::string& prefix, const Texture& texture,
                  const SectionPtr& section) {
  velmor::gui::WriteSection(e, prefix, section);
  SetGadgetAttribute(e, prefix + "SectionTextureType", texture ? texture->TextureType : -1);
  SetGadgetAttribute(e, prefix + "ImageName", texture ? texture->FilenameAndPath : std::string());
}

// The cast is unchecked: g has to be an image map item, which holds because the hotspots here are
// created with the item itself as owner. The redraw is needed because the picture shown depends on
// MouseIsOver.
void SetMouseOver(VelmorGUIGadget* g, int over) {
  static_cast<VelmorGUIImageMapItem*>(g)->MouseIsOver = over;
  velmor::gui::Redraw();
}

}  // namespace

// ---- Item base ----

int VelmorGUIImageMapItem::Disable(int recursive) {
  // Cleared so that an item disabled while under the mouse does not come back lit when it is
  // enabled and drawn again.
  MouseIsOver = 0;
  return VelmorGUIGadget::Disable(recursive);
}

// Has to run before FinishReading, since the hotspot takes its name, tooltip, size and layer from
// the fields filled here.
void VelmorGUIImageMapItem::ReadCommon(VelmorInterface* layout, const xmlNode* element) {
  Layout = layout;
  name = velmor::xml::Attribute(element, "GadgetName");
  Caption = GadgetCaptionAttribute(*this, element);
  ReadGadgetPlacement(*this, element, true);
  Layer = GadgetIntAttribute(element, "Layer");
}

void VelmorGUIImageMapItem::FinishReading(VelmorGUIGadget* map, void* tree, void* treeNode) {
  // A virtual call, so each subclass makes its own kind of hotspot. A null map is covered two
  // steps down, where an item left without a parent goes to the interface.
  CreateHotSpots();
  SetParent(map);
  ParentToInterfaceIfNoParentSet();
  AddToTreeView(tree, treeNode);
}

// Hands the new element back so that the subclass can add its pictures and state to it.
xmlNode* VelmorGUIImageMapItem::WriteCommon(xmlNode* parent, const std::string& elementName,
                                            const std::string& type) const {
  xmlNode* e = AddGadgetElement(parent, elementName, type);
  SetGadgetAttribute(e, "Caption", Caption);
  SetGadgetAttribute(e, "XPosition", X);
  SetGadgetAttribute(e, "YPosition", Y);
  SetGadgetAttribute(e, "Width", width);
  SetGadgetAttribute(e, "Height", height);
  SetGadgetAttribute(e, "Layer", Layer);
  return e;
}

void VelmorGUIImageMapItem::CreateCircleHotspot() {
  // Position is passed as pointers to X and Y, but the radius is a number worked out now by
  // integer division: a width of 25 gives 12. The height plays no part.
  CanvasHotSpot = VelmorGUICircularHotSpot::create(this, 0, 0, width / 2, &X, &Y);
  CanvasHotSpot->Name = name + "_ImageMapItem:Canvas";
  if (!Caption.empty()) CanvasHotSpot->AddToolTip(Caption);
  CanvasHotSpot->OnMouseEnter = [](VelmorGUIGadget* g) { SetMouseOver(g, 1); };
  CanvasHotSpot->OnMouseLeave = [](VelmorGUIGadget* g) { SetMouseOver(g, 0); };
}

// ---- Point of interest ----

std::shared_ptr<VelmorGUIImageMapItem> VelmorGUIImageMapCircularPointOfInterest::CreateFromNode(
    VelmorInterface* layout, const xmlNode* element, VelmorGUIGadget* map, void* tree,
    void* treeNode) {
  auto item = std::make_shared<VelmorGUIImageMapCircularPointOfInterest>();
  item->ReadCommon(layout, element);
  item->FinishReading(map, tree, treeNode);
  return item;
}

xmlNode* VelmorGUIImageMapCircularPointOfInterest::SaveToNode(xmlNode* parent,
                                                              const std::string& elementName) {
  return WriteCommon(parent, elementName, "ImageMapCircularPointOfInterest");
}

int VelmorGUIImageMapCircularPointOfInterest::CreateHotSpots() {
  CreateCircleHotspot();
  return CreateDebugHotspots();
}

// ---- Rollover button ----

int VelmorGUIImageMapCircularRolloverButton::Initialize() {
  // The click callbacks ask Click() at the moment of the click, so a sample loaded here also
  // serves buttons that already exist.
  Click() = velmor::gui::LoadClickSound(false);
  return 0;
}

int VelmorGUIImageMapCircularRolloverButton::Shutdown() {
  // Destroy comes before the reference is dropped. The test lets Shutdown run twice, or without
  // Initialize.
  if (Click()) Click()->Destroy();
  Click().reset();
  return 0;
}

std::shared_ptr<VelmorGUIImageMapItem> VelmorGUIImageMapCircularRolloverButton::CreateFromNode(
    VelmorInterface* layout, const xmlNode* element, VelmorGUIGadget* map, void* tree,
    void* treeNode) {
  auto item = std::make_shared<VelmorGUIImageMapCircularRolloverButton>();
  item->ReadCommon(layout, element);
  item->Image = ReadPicture(element, "", item->Section);
  item->FinishReading(map, tree, treeNode);
  return item;
}

std::shared_ptr<VelmorGUIImageMapCircularRolloverButton>
VelmorGUIImageMapCircularRolloverButton::create(VelmorInterface* layout, const Texture& texture,
                                                const SectionPtr& section, int x, int y, int w,
                                                int h, VelmorGUIGadget* parent) {
  // Size and position are set before CreateHotSpots, because the circle's radius is taken from the
  // width at that point.
  auto item = std::make_shared<VelmorGUIImageMapCircularRolloverButton>();
  item->Layout = layout;
  item->X = x;
  item->Y = y;
  item->width = w;
  item->height = h;
  item->Image = texture;
  VelmorGraphicsEngine* engine = velmor::gui::Engine();
  // With neither a texture nor an engine the image stays null, and the section made below gets a
  // size of 0 by 0.
  if (!item->Image && engine) {
    item->Image =
        engine->LoadTexture("Textures/Essential/White.png", "Textures/Essential/White.png");
  }
  item->Section = section;
  if (!item->Section) {
    item->Section = std::make_shared<qnUVSection>(
        qnUVSection{0, 0, 0, 0, item->Image ? item->Image->GetWidth() : 0,
                    item->Image ? item->Image->GetHeight() : 0});
  }
  item->CreateHotSpots();
  item->SetParent(parent);
  item->ParentToInterfaceIfNoParentSet();
  return item;
}

xmlNode* VelmorGUIImageMapCircularRolloverButton::SaveToNode(xmlNode* parent,
                                                             const std::string& elementName) {
  xmlNode* e = WriteCommon(parent, elementName, "ImageMapCircularRolloverButton");
  WritePicture(e, "", Image, Section);
  return e;
}

int VelmorGUIImageMapCircularRolloverButton::CreateHotSpots() {
  CreateCircleHotspot();
  CanvasHotSpot->SetLayer(Layer);
  // The event's script may destroy the gadget, so nothing after TriggerOnActionEvent touches g;
  // keep it that way when adding steps.
  CanvasHotSpot->OnMouseClicked = [](VelmorGUIGadget* g, int, int) {
    g->TriggerOnActionEvent();
    velmor::gui::Redraw();
    velmor::gui::PlayClickSound(Click());
  };
  return CreateDebugHotspots();
}

int VelmorGUIImageMapCircularRolloverButton::RenderImages() {
  if (Hidden) return 0;
  // Away from the mouse the button's picture is not drawn, but its children still are. X 10 and
  // width 30 give a picture from 10 to 40.
  if (MouseIsOver == 1 || DebugMode == 1) {
    velmor::gui::DrawPicture(Image, Section, static_cast<float>(X), static_cast<float>(Y),
                             static_cast<float>(X + width), static_cast<float>(Y + height), false);
  }
  return RenderChildImages();
}

// ---- Rollover checkbox ----

std::shared_ptr<VelmorGUIImageMapItem> VelmorGUIImageMapRolloverCheckbox::CreateFromNode(
    VelmorInterface* layout, const xmlNode* element, VelmorGUIGadget* map, void* tree,
    void* treeNode) {
  auto item = std::make_shared<VelmorGUIImageMapRolloverCheckbox>();
  item->ReadCommon(layout, element);
  // Three pictures are read: the one without a prefix is shown while the mouse is over an
  // unchecked box, "Off" is its resting look and "On" the checked one.
  item->Image = ReadPicture(element, "", item->Section);
  item->OffImage = ReadPicture(element, "Off", item->OffSection);
  item->OnImage = ReadPicture(element, "On", item->OnSection);
  item->DisableAlphaWrite = GadgetFlagAttribute(element, "DisableAlphaWrite", 0) == 1 ? 1 : 0;
  item->State = GadgetIntAttribute(element, "State");
  item->FinishReading(map, tree, treeNode);
  return item;
}

xmlNode* VelmorGUIImageMapRolloverCheckbox::SaveToNode(xmlNode* parent,
                                                       const std::string& elementName) {
  xmlNode* e = WriteCommon(parent, elementName, "ImageMapRolloverCheckbox");
  WritePicture(e, "", Image, Section);
  WritePicture(e, "Off", OffImage, OffSection);
  WritePicture(e, "On", OnImage, OnSection);
  // Saves the state as it is now, so a box the player has checked is read back checked.
  SetGadgetAttribute(e, "State", State);
  SetGadgetFlagAttribute(e, "DisableAlphaWrite", DisableAlphaWrite);
  return e;
}

int VelmorGUIImageMapRolloverCheckbox::CreateHotSpots() {
  // Replaces the button's circle with a rectangle whose far corner is width - 1 and height - 1: a
  // box 20 wide runs from 0 to 19.
  CanvasHotSpot = VelmorGUIRectangularHotspot::Create(this, 0, 0, width - 1, height - 1, &X, &Y);
  CanvasHotSpot->Name = name + "_ImageMapItem:Canvas";
  CanvasHotSpot->SetLayer(Layer);
  CanvasHotSpot->OnMouseEnter = [](VelmorGUIGadget* g) {
    SetMouseOver(g, 1);
    g->TriggerOnEnterEvent();
  };
  CanvasHotSpot->OnMouseLeave = [](VelmorGUIGadget* g) {
    SetMouseOver(g, 0);
    g->TriggerOnExitEvent();
  };
  CanvasHotSpot->OnMouseClicked = [](VelmorGUIGadget* g, int, int) {
    auto* box = static_cast<VelmorGUIImageMapRolloverCheckbox*>(g);
    // Flipped before the event, so a script that asks GetBoolean sees the new value. The
    // subtraction turns 0 into 1 and 1 into 0; it relies on State being one of the two.
    box->State = 1 - box->State;
    box->TriggerOnActionEvent();
    velmor::gui::Redraw();
    velmor::gui::PlayClickSound(Click());
  };
  return CreateDebugHotspots();
}

// Pass 0 or 1: the value is stored unchecked, a click flips it by subtraction, and RenderImages
// shows the on picture for exactly 1. No action event is raised, unlike a click.
int VelmorGUIImageMapRolloverCheckbox::SetBoolean(int value) {
  State = value;
  velmor::gui::Redraw();
  return 0;
}

int VelmorGUIImageMapRolloverCheckbox::MarkHotspotsRecentlyEnabled() {
  if (CanvasHotSpot) CanvasHotSpot->RecentlyEnabled = 1;
  return 0;
}

// Locking the weak pointer gives null, not an exception, when no shared_ptr owns the box. The off
// and on textures are released before the base class takes the gadget apart.
int VelmorGUIImageMapRolloverCheckbox::Destroy() {
  // Leaving the parent may drop the last reference to this gadget.
  const auto keep = weak_from_this().lock();
  velmor::gui::ReleaseTexture(OffImage);
  velmor::gui::ReleaseTexture(OnImage);
  return VelmorGUICanvas::Destroy();
}

int VelmorGUIImageMapRolloverCheckbox::RenderImages() {
  if (Hidden) return 0;
  if (DisableAlphaWrite == 1) velmor::gui::SetAlphaWriting(false);
  const bool lit = MouseIsOver == 1 || DebugMode == 1;
  // Checked wins over hover: State 1 shows OnImage even under the mouse, State 0 shows Image under
  // it and OffImage elsewhere. The section below must follow the same test, or a picture is cut
  // with another one's coordinates.
  const Texture& image = State == 1 ? OnImage : lit ? Image : OffImage;
  const SectionPtr& section = State == 1 ? OnSection : lit ? Section : OffSection;
  velmor::gui::DrawPicture(image, section, static_cast<float>(X), static_cast<float>(Y),
                           static_cast<float>(X + width), static_cast<float>(Y + height), false);
  // Pairs with the switch above; a return added between the two would leave alpha writing off for
  // whatever is drawn next.
  if (DisableAlphaWrite == 1) velmor::gui::SetAlphaWriting(true);
  return RenderChildImages();
}

int VelmorGUIImageMapRolloverCheckbox::RenderImages_Disabled() {
  if (Hidden) return 0;
  // A checked box keeps its on picture; an unchecked one is greyed.
  const bool on = State != 0;
  // The hover picture has no part here, and the box's children are not drawn while it is disabled.
  velmor::gui::DrawPicture(on ? OnImage : OffImage, on ? OnSection : OffSection,
                           static_cast<float>(X), static_cast<float>(Y),
                           static_cast<float>(X + width), static_cast<float>(Y + height), !on);
  return 0;
}
