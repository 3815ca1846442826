/*
 * Draws two kinds of horizontal bar from theme images and handles the mouse for the slider. Both
 * kinds go through DrawBar, which lays a partial fill over an empty background, using skins that
 * the Initialize methods load once per class and all instances share. The slider stores its
 * position as a percentage and works out the value in its range on request. Its hotspot callbacks
 * change that percentage, raise the action event and ask for a redraw. Drags may push the
 * percentage outside 0..100 until the click ends, so drawing clamps it separately.
 */
#include "gui/gadgets/VelmorGUIProgressBar.h"

#include <libxml/tree.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/xml/XmlDocument.h"
#include "gui/gadgets/GadgetSkin.h"
#include "gui/gadgets/VelmorGUIHotspot.h"
#include "gui/input/VelmorGUIMouse.h"
#include "gui/system/VelmorGUIScripts.h"
#include "gui/system/qnGUISystem.h"

namespace {

using velmor::gui::Piece;

// The fill and the empty background. Each piece may be unset, as both are before Initialize has
// run.
struct BarSkin {
  Piece on, off;
};

struct BarClasses {
  BarSkin progress, slider;
};

// Function-local, so it is built on the first call whatever the order in which static objects are
// initialised.
BarClasses& Bars() {
  static BarClasses state;
  return state;
}

// The reset puts empty skins back. After it DrawBar draws no fill until Initialize has loaded the
// pieces again.
const velmor::ClassStateReset kBarState("VelmorGUIProgressBar", velmor::StateLayer::Toolkit,
                                        [] { Bars() = BarClasses{}; });

// Serves both classes: the slider's image names are the same strings as the progress bar's.
BarSkin LoadSkin() {
  BarSkin skin;
  skin.on = velmor::gui::ThemeImage(VelmorGUIProgressBar::XMLNAME_ProgressBar_On);
  skin.off = velmor::gui::ThemeImage(VelmorGUIProgressBar::XMLNAME_ProgressBar_Off);
  return skin;
}

// The empty skin over the whole bar, then the left `percent` of the fill, its texture cut to the
// same share so that the fill is not stretched.
void DrawBar(const BarSkin& skin, const VelmorGUIGadget& g, float percent, bool disabled) {
  const auto f = [](int v) { return static_cast<float>(v); };
  velmor::gui::DrawThemePiece(skin.off, f(g.X), f(g.Y), f(g.X + g.width), f(g.Y + g.height),
                              disabled);
  VelmorGraphicsEngine* engine = velmor::gui::Engine();
  // The fill is drawn straight from the theme texture, so it needs the engine, the piece and that
  // texture; without one of them only the background call is made.
  if (!engine || !skin.on || !qnGUISystem::ThemeTexture) return;
  const qnUVSection& on = *skin.on;
  const float share = percent / 100.0f;
  const float x2 = f(g.X) + f(g.width) * share;
  const float u2 = on.U1 + (on.U2 - on.U1) * share;
  if (disabled) {
    engine->DrawDisabledTexture2D(*qnGUISystem::ThemeTexture, f(g.X), f(g.Y), x2, f(g.Y + g.height),
                                  -1, -2, -2, -2, on.U1, on.V1, u2, on.V2);
  } else {
    engine->DrawTexture2D(*qnGUISystem::ThemeTexture, f(g.X), f(g.Y), x2, f(g.Y + g.height), -1, -2,
                          -2, -2, on.U1, on.V1, u2, on.V2);
  }
}

}  // namespace

// ---- Progress bar ----

int VelmorGUIProgressBar::Initialize() {
  Bars().progress = LoadSkin();
  return 0;
}

std::shared_ptr<VelmorGUIProgressBar> VelmorGUIProgressBar::create(VelmorInterface* layout, int x,
                                                                   int y, int width, int height,
                                                                   int percentage,
                                                                   VelmorGUIGadget* parent) {
  auto bar = std::make_shared<VelmorGUIProgressBar>();
  bar->Layout = layout;
  bar->X = x;
  bar->Y = y;
  bar->width = width;
  bar->height = height;
  bar->ProgressPercentage = percentage;
  bar->CreateHotSpots();
  bar->SetParent(parent);
  bar->ParentToInterfaceIfNoParentSet();
  return bar;
}

std::shared_ptr<VelmorGUIGadget> VelmorGUIProgressBar::CreateFromNode(VelmorInterface* layout,
                                                                      const xmlNode* element,
                                                                      VelmorGUIGadget* parent,
                                                                      void* tree, void* treeNode) {
  auto bar = std::make_shared<VelmorGUIProgressBar>();
  bar->Layout = layout;
  ReadGadgetPlacement(*bar, element, true);
  bar->ProgressPercentage = GadgetIntAttribute(element, "ProgressPercentage");
  bar->CreateHotSpots();
  bar->SetParent(parent);
  bar->ParentToInterfaceIfNoParentSet();
  bar->AddToTreeView(tree, treeNode);
  return bar;
}

xmlNode* VelmorGUIProgressBar::SaveToNode(xmlNode* parent, const std::string& elementName) {
  xmlNode* e = AddGadgetElement(parent, elementName, "ProgressBar");
  SetGadgetAttribute(e, "XPosition", X);
  SetGadgetAttribute(e, "YPosition", Y);
  SetGadgetAttribute(e, "Width", width);
  SetGadgetAttribute(e, "Height", height);
  SetGadgetAttribute(e, "ProgressPercentage", ProgressPercentage);
  return e;
}

int VelmorGUIProgressBar::SetPercentage(int percentage) {
  ProgressPercentage = percentage;
  velmor::gui::Redraw();
  return 0;
}

int VelmorGUIProgressBar::Destroy() {
  RemoveParent(0);
  return VelmorGUIGadget::Destroy();
}

int VelmorGUIProgressBar::RenderImages() {
  if (Hidden) return 0;
  DrawBar(Bars().progress, *this, static_cast<float>(ProgressPercentage), false);
  return RenderChildImages();
}

int VelmorGUIProgressBar::RenderImages_Disabled() {
  if (Hidden) return 0;
  DrawBar(Bars().progress, *this, static_cast<float>(ProgressPercentage), true);
  return RenderChildImages();
}

// The bar has no text of its own, so the percentage is not printed; only the children's text is
// drawn.
int VelmorGUIProgressBar::RenderText() {
  return Hidden ? 0 : RenderChildText();
}

int VelmorGUIProgressBar::RenderText_Disabled() {
  return RenderText();
}

// ---- Slider ----

int VelmorGUISlider::Initialize() {
  Bars().slider = LoadSkin();
  return 0;
}

std::shared_ptr<VelmorGUISlider> VelmorGUISlider::CreateInt(VelmorInterface* layout, int x, int y,
                                                            int width, int height, int min, int max,
                                                            int value, VelmorGUIGadget* parent) {
  auto slider = std::make_shared<VelmorGUISlider>();
  slider->Layout = layout;
  // The type and the range must be set before GetPercentageFromCurrentInt, which reads them and
  // does nothing while ContentType is 0.
  slider->ContentType = CONTENTTYPE_INT;
  slider->X = x;
  slider->Y = y;
  slider->width = width;
  slider->height = height;
  slider->iSliderMin = min;
  slider->iSliderMax = max;
  slider->iSliderDiff = max - min;
  slider->GetPercentageFromCurrentInt(value);
  // Must follow the size, because the hotspot takes copies of width and height.
  slider->CreateHotSpots();
  slider->SetParent(parent);
  slider->ParentToInterfaceIfNoParentSet();
  return slider;
}

std::shared_ptr<VelmorGUIGadget> VelmorGUISlider::CreateFromNode(VelmorInterface* layout,
                                                                 const xmlNode* element,
                                                                 VelmorGUIGadget* parent,
                                                                 void* tree, void* treeNode) {
  auto slider = std::make_shared<VelmorGUISlider>();
  // The comparison is exact, so "int" or a missing attribute gives the bare slider. That one keeps
  // ContentType 0 and has no hotspot, a case the null tests on SliderHotSpot cover.
  const std::string type = velmor::xml::Attribute(element, "ContentType");
  if (type != "Int" && type != "Float") return slider;  // a bare slider, attached to nothing
  slider->Layout = layout;
  ReadGadgetPlacement(*slider, element, true);
  if (type == "Int") {
    slider->ContentType = CONTENTTYPE_INT;
    slider->iSliderMin = GadgetIntAttribute(element, "SliderMin");
    slider->iSliderMax = GadgetIntAttribute(element, "SliderMax");
    // The difference is stored, not worked out on each use, so code that changes a bound must
    // renew it as well.
    slider->iSliderDiff = slider->iSliderMax - slider->iSliderMin;
  } else {
    slider->ContentType = CONTENTTYPE_FLOAT;
    slider->fSliderMin = GadgetFloatAttribute(element, "SliderMin");
    slider->fSliderMax = GadgetFloatAttribute(element, "SliderMax");
    slider->fSliderDiff = slider->fSliderMax - slider->fSliderMin;
  }
  // The file holds the percentage, not the value, so the same entry means a different value if the
  // bounds are edited.
  slider->SliderPercentage = GadgetFloatAttribute(element, "SliderPercentage");
  slider->CreateHotSpots();
  slider->SetParent(parent);
  slider->ParentToInterfaceIfNoParentSet();
  slider->AddToTreeView(tree, treeNode);
  return slider;
}

xmlNode* VelmorGUISlider::SaveToNode(xmlNode* parent, const std::string& elementName) {
  // A slider with no content type is written with its gadget type alone, which CreateFromNode
  // reads back as a bare slider. The element is added to the parent even though null is returned.
  if (ContentType != CONTENTTYPE_INT && ContentType != CONTENTTYPE_FLOAT) {
    xmlNode* bare = xmlNewChild(parent, nullptr, BAD_CAST elementName.c_str(), nullptr);
    SetGadgetAttribute(bare, "GadgetType", "Slider");
    return nullptr;
  }
  xmlNode* e = xmlNewChild(parent, nullptr, BAD_CAST elementName.c_str(), nullptr);
  SetGadgetAttribute(e, "GadgetType", "Slider");
  SetGadgetAttribute(e, "ContentType", ContentType == CONTENTTYPE_INT ? "Int" : "Float");
  SetGadgetAttribute(e, "GadgetName", name);
  SetGadgetAttribute(e, "XPosition", X);
  SetGadgetAttribute(e, "YPosition", Y);
  SetGadgetAttribute(e, "Width", width);
  SetGadgetAttribute(e, "Height", height);
  if (ContentType == CONTENTTYPE_INT) {
    SetGadgetAttribute(e, "SliderMin", iSliderMin);
    SetGadgetAttribute(e, "SliderMax", iSliderMax);
  } else {
    SetGadgetFloatAttribute(e, "SliderMin", fSliderMin);
    SetGadgetFloatAttribute(e, "SliderMax", fSliderMax);
  }
  SetGadgetFloatAttribute(e, "SliderPercentage", SliderPercentage);
  return e;
}

// Does the reverse of GetCurrentValue_Int. In a range of 10 to 60 the value 20 gives 100 * 10 / 50
// = 20 percent. Nothing is clamped: 70 gives 120. With no content type the percentage stays as it
// was.
int VelmorGUISlider::GetPercentageFromCurrentInt(int value) {
  if (ContentType == CONTENTTYPE_INT) {
    SliderPercentage =
        100.0f * static_cast<float>(value - iSliderMin) / static_cast<float>(iSliderDiff);
  } else if (ContentType == CONTENTTYPE_FLOAT) {
    SliderPercentage = 100.0f * (static_cast<float>(value) - fSliderMin) / fSliderDiff;
  }
  return 0;
}

// Takes a whole number in the slider's range for either content type. Unlike a mouse change, it
// raises no action event.
int VelmorGUISlider::SetCurrentValue_Float(int value) {
  GetPercentageFromCurrentInt(value);
  velmor::gui::Redraw();
  return 0;
}

int VelmorGUISlider::GetCurrentValue_Int() const {
  const double value =
      static_cast<double>(iSliderMin) + static_cast<double>(iSliderDiff) / 100.0 * SliderPercentage;
  // A percentage read as "nan" or far out of range has no integer value: it gives the minimum or
  // the nearest integer bound instead of an undefined conversion.
  if (std::isnan(value)) return iSliderMin;
  return static_cast<int>(
      std::trunc(std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX))));
}

// A fraction of the bar, where 0.25 means 25 percent, and not a value between the slider's bounds.
float VelmorGUISlider::GetFloat() {
  return SliderPercentage / 100.0f;
}

// Neither clamps nor redraws. The click callback gets both from the FinishClick call that follows;
// other callers must see to them.
int VelmorGUISlider::SetFloat(float value) {
  SliderPercentage = value * 100.0f;
  return 0;
}

int VelmorGUISlider::AddToolTip(const std::string& text) {
  // The text goes to the hotspot, so it is dropped if there is none yet.
  if (SliderHotSpot) SliderHotSpot->AddToolTip(text);
  return 0;
}

int VelmorGUISlider::ResizedCallback() {
  VelmorGUIGadget::ResizedCallback();
  // The hotspot follows X and Y through pointers but holds its own copy of the size, so a resize
  // must be passed on.
  if (SliderHotSpot) SliderHotSpot->SetBox(0, 0, width - 1, height - 1);
  return 0;
}

int VelmorGUISlider::Destroy() {
  RemoveParent(0);
  return VelmorGUIGadget::Destroy();
}

void VelmorGUISlider::FinishClick() {
  // Clamped before the event, so that a handler reading the slider at the end of a click finds it
  // within 0..100.
  SliderPercentage = std::clamp(SliderPercentage, 0.0f, 100.0f);
  TriggerOnActionEvent();
  velmor::gui::Redraw();
}

int VelmorGUISlider::CreateHotSpots() {
  // The box is relative to the gadget: a width of 200 gives 0 to 199. Passing the addresses of X
  // and Y lets it follow later moves.
  SliderHotSpot = VelmorGUIRectangularHotspot::Create(this, 0, 0, width - 1, height - 1, &X, &Y);
  SliderHotSpot->Name = name + "_Slider";
  // The cast is unchecked and relies on the hotspot handing back the gadget it was created with.
  // The callbacks hold no reference to the slider, so they do not keep it alive.
  auto self = [](VelmorGUIGadget* g) { return static_cast<VelmorGUISlider*>(g); };
  SliderHotSpot->OnMouseClickInProgress = [self](VelmorGUIGadget* g) {
    VelmorGUISlider* s = self(g);
    // Each step adds the mouse movement as a share of the width: 10 pixels on a width of 200 add 5
    // percent. The sum is left unclamped, so a drag beyond the end must come back as far before
    // the fill moves again, and a handler may see a value outside the range meanwhile. A width of
    // 0 is skipped to avoid dividing by it.
    if (s->width != 0) {
      s->SliderPercentage +=
          static_cast<float>(VelmorGUIMouse::GetXChange()) / static_cast<float>(s->width) * 100.0f;
    }
    s->TriggerOnActionEvent();
    velmor::gui::Redraw();
  };
  SliderHotSpot->OnMouseClicked = [self](VelmorGUIGadget* g, int dragX, int dragY) {
    VelmorGUISlider* s = self(g);
    // A click without a drag jumps to the pointer: with the left edge at 100 and a width of 200, a
    // click at 150 sets 25 percent. After a drag the percentage is already in place and only needs
    // finishing.
    if (dragX == 0 && dragY == 0 && s->width != 0) {
      int x = 0, y = 0;
      s->GetPosition(x, y, 1);
      s->SetFloat(static_cast<float>(VelmorGUIMouse::X - x) / static_cast<float>(s->width));
    }
    s->FinishClick();
  };
  // Cancelling does not bring back the old percentage; the one reached is clamped and reported
  // like a finished click.
  SliderHotSpot->OnMouseClickCancelled = [self](VelmorGUIGadget* g) { self(g)->FinishClick(); };
  SliderHotSpot->SetLayer(Layer);
  return CreateDebugHotspots();
}

int VelmorGUISlider::UpdateHotspotLayers() {
  if (SliderHotSpot) SliderHotSpot->SetLayer(Layer);
  return 0;
}

int VelmorGUISlider::DestroyHotspots() {
  if (SliderHotSpot) SliderHotSpot->Destroy();
  // Clearing the pointer makes the null tests in the other methods skip the hotspot, and lets this
  // method run twice without harm.
  SliderHotSpot.reset();
  return 0;
}

int VelmorGUISlider::EnableHotspots() {
  // A hidden slider must not react to the mouse, so its hotspot is left as it is. Disabling needs
  // no such test.
  if (SliderHotSpot && Hidden == 0) SliderHotSpot->Enable();
  return 0;
}

int VelmorGUISlider::DisableHotspots() {
  if (SliderHotSpot) SliderHotSpot->Disable();
  return 0;
}

int VelmorGUISlider::RenderImages() {
  if (Hidden) return 0;
  // A drag in progress may hold a percentage outside 0..100; the clamp here keeps the fill inside
  // the bar without altering the stored number.
  DrawBar(Bars().slider, *this, std::clamp(SliderPercentage, 0.0f, 100.0f), false);
  return RenderChildImages();
}

int VelmorGUISlider::RenderImages_Disabled() {
  if (Hidden) return 0;
  DrawBar(Bars().slider, *this, std::clamp(SliderPercentage, 0.0f, 100.0f), true);
  return RenderChildImages();
}

int VelmorGUISlider::RenderText() {
  return Hidden ? 0 : RenderChildText();
}

int VelmorGUISlider::RenderText_Disabled() {
  return RenderText();
}
