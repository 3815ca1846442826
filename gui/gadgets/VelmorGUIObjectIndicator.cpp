/*
 * Keeps a registry of live indicators and moves each one's image along a looping out-and-back
 * path. The constructor puts the object in the registry, and Destroy or the destructor takes it
 * out. UpdateAll moves Elapsed forward, and RenderImages asks ImagePosition to turn that time into
 * the place to draw. X and Y stay the resting place throughout; the moved position is worked out
 * afresh for each draw and not stored.
 */
#include "gui/gadgets/VelmorGUIObjectIndicator.h"

#include <algorithm>
#include <cmath>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorTexture.h"
#include "foundation/easing/Easing.h"
#include "gui/gadgets/GadgetPictures.h"
#include "gui/system/VelmorGUIScripts.h"
#include "gui/system/qnGUISystem.h"

namespace {

// The pointers do not own the indicators, so an entry must be gone before its object is. Being
// function-local, the vector is built on first use.
std::vector<VelmorGUIObjectIndicator*>& Indicators() {
  static std::vector<VelmorGUIObjectIndicator*> indicators;
  return indicators;
}

// Erasing a pointer that is not in the list does nothing, so Destroy and the destructor may both
// call this for the same object.
void Leave(VelmorGUIObjectIndicator* indicator) {
  std::erase(Indicators(), indicator);
}

}  // namespace

VelmorGUIObjectIndicator::VelmorGUIObjectIndicator() {
  Indicators().push_back(this);
}

VelmorGUIObjectIndicator::~VelmorGUIObjectIndicator() {
  Leave(this);
}

const std::vector<VelmorGUIObjectIndicator*>& VelmorGUIObjectIndicator::All() {
  return Indicators();
}

int VelmorGUIObjectIndicator::UpdateAll(float elapsed) {
  // Creating or destroying an indicator inside this loop would change the vector being walked and
  // invalidate the iteration.
  for (VelmorGUIObjectIndicator* indicator : Indicators()) {
    if (indicator->Hidden) continue;
    velmor::gui::Redraw();
    indicator->Elapsed += elapsed;
    // Whole cycles off, into (0, Duration]; fmod rather than a loop, so that a long step handed in
    // at once costs no more than a short one.
    if (indicator->Elapsed > Duration) {
      // With Duration 0.5, an Elapsed of 0.55 becomes 0.05. An exact multiple such as 1.0 leaves a
      // remainder of 0 and is stored as 0.5, the end of the cycle, which is the same resting
      // place.
      const float rest = std::fmod(indicator->Elapsed, Duration);
      indicator->Elapsed = rest > 0.0f ? rest : Duration;
    }
  }
  return 0;
}

std::shared_ptr<VelmorGUIGadget> VelmorGUIObjectIndicator::CreateFromNode(VelmorInterface* layout,
                                                                          const xmlNode* element,
                                                                          VelmorGUIGadget* parent,
                                                                          void* tree,
                                                                          void* treeNode) {
  auto indicator = std::make_shared<VelmorGUIObjectIndicator>();
  indicator->Layout = layout;
  ReadGadgetPlacement(*indicator, element, true);
  indicator->BoxWidth = GadgetIntAttribute(element, "BoxWidth");
  indicator->BoxHeight = GadgetIntAttribute(element, "BoxHeight");
  indicator->Section = velmor::gui::ReadSection(element, "");
  // Only the value 1 turns the flag on; other numbers are stored as 0.
  indicator->DisableAlphaWrite = GadgetFlagAttribute(element, "DisableAlphaWrite", 0) == 1 ? 1 : 0;
  indicator->Image =
      velmor::gui::LoadPictureByType(GadgetIntAttribute(element, "SectionTextureType"),
                                     GadgetImageAttribute(element, "ImageName"), true);
  indicator->CreateHotSpots();
  indicator->SetParent(parent);
  indicator->ParentToInterfaceIfNoParentSet();
  indicator->AddToTreeView(tree, treeNode);
  return indicator;
}

xmlNode* VelmorGUIObjectIndicator::SaveToNode(xmlNode* parent, const std::string& elementName) {
  xmlNode* e = AddGadgetElement(parent, elementName, "ObjectIndicator");
  SetGadgetAttribute(e, "XPosition", X);
  SetGadgetAttribute(e, "YPosition", Y);
  SetGadgetAttribute(e, "Width", width);
  SetGadgetAttribute(e, "Height", height);
  SetGadgetAttribute(e, "BoxWidth", BoxWidth);
  SetGadgetAttribute(e, "BoxHeight", BoxHeight);
  velmor::gui::WriteSection(e, "", Section);
  // Without a texture a type no loader takes is written, so it reads back without one.
  SetGadgetAttribute(e, "SectionTextureType", Image ? Image->TextureType : -1);
  SetGadgetAttribute(e, "ImageName", Image ? Image->FilenameAndPath : std::string());
  SetGadgetFlagAttribute(e, "DisableAlphaWrite", DisableAlphaWrite);
  return e;
}

int VelmorGUIObjectIndicator::SetImage(const std::shared_ptr<VelmorTexture>& texture,
                                       const std::shared_ptr<qnUVSection>& section) {
  Image = texture;
  // Without a section the texture is shown whole, from 0,0 to 1,1.
  Section = section ? section : std::make_shared<qnUVSection>(qnUVSection{0, 0, 1.0f, 1.0f, 0, 0});
  velmor::gui::Redraw();
  return 0;
}

int VelmorGUIObjectIndicator::LoadImage(const std::string& file) {
  // With no engine the old image stays and no redraw is asked for, yet the result is still 0.
  if (VelmorGraphicsEngine* engine = velmor::gui::Engine()) {
    Image = engine->LoadTextureWithAlphaChannel(file, file);
    velmor::gui::Redraw();
  }
  return 0;
}

// The first half of the cycle eases from (X, Y) to (X - BoxWidth, Y - BoxHeight), the second half
// eases back. Each half is stretched to its own 0..1 in f. With X 100 and BoxWidth 20, Elapsed 0
// gives x 100, 0.25 gives 80 and 0.5 gives 100 again.
void VelmorGUIObjectIndicator::ImagePosition(int& x, int& y) const {
  const float t = Elapsed / Duration;
  const auto fx = static_cast<float>(X), fy = static_cast<float>(Y);
  const auto bw = static_cast<float>(BoxWidth), bh = static_cast<float>(BoxHeight);
  if (t <= 0.5f) {
    const float f = t * 2.0f;
    x = static_cast<int>(EaseCircOut(f, fx, -bw, 1.0f));
    y = static_cast<int>(EaseCircOut(f, fy, -bh, 1.0f));
  } else {
    const float f = (t - 0.5f) * 2.0f;
    x = static_cast<int>(EaseCircIn(f, fx - bw, bw, 1.0f));
    y = static_cast<int>(EaseCircIn(f, fy - bh, bh, 1.0f));
  }
}

int VelmorGUIObjectIndicator::Destroy() {
  // Leaving the parent may drop the last reference to this gadget.
  const auto keep = weak_from_this().lock();
  velmor::gui::ReleaseTexture(Image);
  // Another holder may keep the object alive after Destroy, so it leaves the registry here and
  // UpdateAll no longer advances it.
  Leave(this);
  RemoveParent(0);
  return VelmorGUIGadget::Destroy();
}

int VelmorGUIObjectIndicator::RenderImages() {
  if (Hidden) return 0;
  // The Hidden test comes first, so the switch-off here is always followed by the switch-on below.
  // Alpha writing is back on before the children draw, which keeps the flag to this image alone.
  if (DisableAlphaWrite == 1) velmor::gui::SetAlphaWriting(false);
  int x = 0, y = 0;
  ImagePosition(x, y);
  velmor::gui::DrawPicture(Image, Section, static_cast<float>(x), static_cast<float>(y),
                           static_cast<float>(x + width), static_cast<float>(y + height), false);
  if (DisableAlphaWrite == 1) velmor::gui::SetAlphaWriting(true);
  return RenderChildImages();
}

// A disabled indicator is drawn at rest at (X, Y), whatever Elapsed says.
int VelmorGUIObjectIndicator::RenderImages_Disabled() {
  if (Hidden) return 0;
  velmor::gui::DrawPicture(Image, Section, static_cast<float>(X), static_cast<float>(Y),
                           static_cast<float>(X + width), static_cast<float>(Y + height), true);
  return RenderChildImages();
}
