/*
 * Keeps a textured rectangle placed over a projected point of the 3D world. The constructor enters
 * each overlay in a shared list, and UpdateAll walks that list so that Update can turn the target
 * point into the screen corner RenderImages draws from. Set3DPosition only stores the target, so a
 * new position shows after the next Update. Two positions live side by side: the gadget's own X
 * and Y, used by the click region, the saved element and the disabled picture, and the projected
 * corner, used by the normal picture.
 */
#include "gui/gadgets/VelmorGUIImageOverlay.h"

#include <vector>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorTexture.h"
#include "foundation/core/ClassStateRegistry.h"
#include "gui/gadgets/VelmorGUIHotspot.h"
#include "gui/system/VelmorGUIScripts.h"
#include "gui/system/qnGUISystem.h"

namespace {

constexpr const char* kWhiteTexture = "Textures/Essential/White.png";

// Raw pointers that own nothing: an overlay has to take itself out before its memory goes, which
// both Destroy and the destructor do.
std::vector<VelmorGUIImageOverlay*>& Overlays() {
  static std::vector<VelmorGUIImageOverlay*> overlays;
  return overlays;
}

// Clearing the list leaves the overlays alive but no longer projected. Their later erase finds
// nothing and does no harm.
const velmor::ClassStateReset kOverlayState("VelmorGUIImageOverlay", velmor::StateLayer::Toolkit,
                                            [] { Overlays().clear(); });

// Only a true flag or a false one is written; any other value leaves the attribute out.
void WriteFlag(xmlNode* e, const std::string& name, int value) {
  if (value == 0 || value == 1) SetGadgetFlagAttribute(e, name, value);
}

}  // namespace

VelmorGUIImageOverlay::VelmorGUIImageOverlay() {
  Overlays().push_back(this);
}

VelmorGUIImageOverlay::~VelmorGUIImageOverlay() {
  // Covers an overlay released without Destroy; after Destroy the pointer is already gone and this
  // changes nothing.
  std::erase(Overlays(), this);
}

std::shared_ptr<VelmorGUIImageOverlay> VelmorGUIImageOverlay::Create(
    VelmorInterface* layout, const std::shared_ptr<VelmorTexture>& texture,
    const std::shared_ptr<qnUVSection>& section, int x, int y, int w, int h,
    VelmorGUIGadget* parent) {
  auto overlay = std::make_shared<VelmorGUIImageOverlay>();
  overlay->Layout = layout;
  overlay->Image = texture;
  // Without an engine the image stays null; the overlay is still made, with a section size of 0 by
  // 0, and draws just its children.
  if (!overlay->Image) {
    if (VelmorGraphicsEngine* engine = velmor::gui::Engine()) {
      overlay->Image = engine->LoadTexture(kWhiteTexture, kWhiteTexture);
    }
  }
  overlay->Section = section;
  if (!overlay->Section) {
    const int pixelsW = overlay->Image ? overlay->Image->GetWidth() : 0;
    const int pixelsH = overlay->Image ? overlay->Image->GetHeight() : 0;
    overlay->Section =
        std::make_shared<qnUVSection>(qnUVSection{0.0f, 0.0f, 1.0f, 1.0f, pixelsW, pixelsH});
  }
  overlay->X = x;
  overlay->Y = y;
  overlay->width = w;
  overlay->height = h;
  // Comes after the size is set, because the rectangle's far corner is computed from width and
  // height at this moment.
  overlay->CreateHotSpots();
  overlay->SetParent(parent);
  overlay->ParentToInterfaceIfNoParentSet();
  return overlay;
}

int VelmorGUIImageOverlay::UpdateAll() {
  velmor::gui::UpdateListed(Overlays());
  return 0;
}

int VelmorGUIImageOverlay::SetImage(const std::shared_ptr<VelmorTexture>& texture,
                                    const std::shared_ptr<qnUVSection>& section) {
  // A null texture is allowed: the render methods then skip the picture and SaveToNode writes type
  // -1 with an empty name.
  Image = texture;
  Section =
      section ? section : std::make_shared<qnUVSection>(qnUVSection{0.0f, 0.0f, 1.0f, 1.0f, 0, 0});
  return 0;
}

int VelmorGUIImageOverlay::LoadImage(const std::string& file) {
  // Without an engine the old image stays. The section is left alone, so its coordinates also
  // apply to the new texture.
  if (VelmorGraphicsEngine* engine = velmor::gui::Engine()) {
    Image = engine->LoadTextureWithAlphaChannel(file, file);
  }
  return 0;
}

int VelmorGUIImageOverlay::Set3DPosition(float x, float y, float z) {
  TargetX = x;
  TargetY = y;
  TargetZ = z;
  return 0;
}

int VelmorGUIImageOverlay::Update() {
  velmor::gui::GuiProjection p;
  // When the projection fails, the last corner is kept and no redraw is asked for.
  if (!velmor::gui::ProjectToGui(TargetX, TargetY, TargetZ, p)) return 0;
  // The image is drawn through the absolute variant, which takes the GUI area's offset off: the
  // point is put back into those terms (as the text overlay does), so that on a screen wider or
  // taller than 4:3 the image stays on what it follows.
  const auto offsetX = static_cast<float>(qnGUISystem::GUIOffsetX);
  const auto offsetY = static_cast<float>(qnGUISystem::GUIOffsetY);
  p.x += offsetX;
  p.y += offsetY;
  // Compared after the offset is added, so a change of the offset counts as a move too. A new
  // width, height or RestsOnPoint alone does not pass this test and takes effect when the point
  // next moves.
  if (p.x == TwoDeeX && p.y == TwoDeeY) return 0;
  TwoDeeX = p.x;
  TwoDeeY = p.y;
  // The image's size is in the GUI's own units, the units it is drawn in: half of it is taken off
  // as it stands, whatever the screen's scale.
  ImgTwoDeeX = TwoDeeX - static_cast<float>(width / 2);
  // For a point at y 300 and a height of 40, the top edge is 260 when the image rests on the point
  // and 280 when it is centred. The halves are integer divisions: 65 gives 32.
  ImgTwoDeeY = TwoDeeY - static_cast<float>(RestsOnPoint == 1 ? height : height / 2);
  // The GUI area's right edge in the same terms: its width in GUI units past its offset.
  const float rightEdge = offsetX + static_cast<float>(qnGUISystem::GUIAreaWidth) / p.scaleX;
  // The limits are the offsets, not 0, because the corner is in absolute terms here. The bottom
  // has no limit.
  if (ImgTwoDeeY < offsetY) ImgTwoDeeY = offsetY;
  if (ImgTwoDeeX < offsetX) ImgTwoDeeX = offsetX;
  // With an offset of 100, an area width of 1600 and a scale of 2, the right edge is 100 + 800 =
  // 900, so an image 200 wide at 750 moves back to 700. Tested after the left edge, so an image
  // wider than the area keeps its right side in and overhangs on the left.
  if (ImgTwoDeeX + static_cast<float>(width) > rightEdge) {
    ImgTwoDeeX = rightEdge - static_cast<float>(width);
  }
  velmor::gui::Redraw();
  return 0;
}

int VelmorGUIImageOverlay::AddToolTip(const std::string& text) {
  if (ImageOverlayHotSpot) ImageOverlayHotSpot->AddToolTip(text);
  return 0;
}

int VelmorGUIImageOverlay::Destroy() {
  // A second call does nothing, so the texture is not destroyed twice.
  if (Destroyed) return 0;
  if (Image) Image->Destroy(1, 0);
  Image.reset();
  // Off the list before the parent lets go: UpdateAll no longer reaches the overlay, even if
  // someone still holds a reference to it.
  std::erase(Overlays(), this);
  RemoveParent(0);
  return VelmorGUIGadget::Destroy();
}

xmlNode* VelmorGUIImageOverlay::SaveToNode(xmlNode* parent, const std::string& elementName) {
  xmlNode* e = AddGadgetElement(parent, elementName, "ImageOverlay");
  SetGadgetAttribute(e, "XPosition", X);
  SetGadgetAttribute(e, "YPosition", Y);
  SetGadgetAttribute(e, "Width", width);
  SetGadgetAttribute(e, "Height", height);
  // A copy, so that a missing section is written with the structure's default values. The target
  // point, Filtered, Absolute and RestsOnPoint are not written here; the creator has to set them
  // again.
  const qnUVSection s = Section ? *Section : qnUVSection{};
  SetGadgetFloatAttribute(e, "SectionU1", s.U1);
  SetGadgetFloatAttribute(e, "SectionV1", s.V1);
  SetGadgetFloatAttribute(e, "SectionU2", s.U2);
  SetGadgetFloatAttribute(e, "SectionV2", s.V2);
  SetGadgetAttribute(e, "SectionWidth", s.Width);
  SetGadgetAttribute(e, "SectionHeight", s.Height);
  // An overlay whose texture was taken away writes a type no loader takes.
  SetGadgetAttribute(e, "SectionTextureType", Image ? Image->TextureType : -1);
  SetGadgetAttribute(e, "ImageName", Image ? Image->FilenameAndPath : std::string());
  WriteFlag(e, "DisableAlphaWrite", DisableAlphaWrite);
  WriteFlag(e, "Colored", Colored);
  WriteFlag(e, "Alphaed", Alphaed);
  return e;
}

int VelmorGUIImageOverlay::CreateHotSpots() {
  // The click region sits at the gadget's own position, not at the projected corner.
  ImageOverlayHotSpot =
      VelmorGUIRectangularHotspot::Create(this, 0, 0, width - 1, height - 1, &X, &Y);
  ImageOverlayHotSpot->Name = name + "_ImageOverlay";
  ImageOverlayHotSpot->OnMouseClicked = [](VelmorGUIGadget* g, int, int) {
    velmor::gui::PostGadgetAction(g);
  };
  // The layer is handed over by a call, not by pointer as X and Y are, so a later change of Layer
  // needs UpdateHotspotLayers.
  ImageOverlayHotSpot->SetLayer(Layer);
  return CreateDebugHotspots();
}

int VelmorGUIImageOverlay::UpdateHotspotLayers() {
  if (ImageOverlayHotSpot) ImageOverlayHotSpot->SetLayer(Layer);
  return 0;
}

int VelmorGUIImageOverlay::DestroyHotspots() {
  if (ImageOverlayHotSpot) ImageOverlayHotSpot->Destroy();
  // Left null, which the other hotspot methods test for, so they can still be called until
  // CreateHotSpots makes a new one.
  ImageOverlayHotSpot.reset();
  return 0;
}

int VelmorGUIImageOverlay::EnableHotspots() {
  // A hidden overlay must not take clicks, so its hotspot stays as it is until the overlay is
  // shown.
  if (ImageOverlayHotSpot && Hidden == 0) ImageOverlayHotSpot->Enable();
  return 0;
}

int VelmorGUIImageOverlay::DisableHotspots() {
  if (ImageOverlayHotSpot) ImageOverlayHotSpot->Disable();
  return 0;
}

int VelmorGUIImageOverlay::RenderImages() {
  if (Hidden) return 0;
  VelmorGraphicsEngine* engine = velmor::gui::Engine();
  if (engine && Image) {
    const std::shared_ptr<qnGUISystem>& gui = engine->gui;
    // The switch is made between two 2D passes, so that alpha writing is off for this image alone;
    // the matching block below ends the pass and turns it on again before the children are drawn.
    if (DisableAlphaWrite == 1 && gui) {
      engine->End2D();
      gui->DisableAlphaWriting();
      engine->Begin2D();
    }
    if (Filtered == 1 && gui) gui->EnableBilinearFiltering();
    const qnUVSection s = Section ? *Section : qnUVSection{0.0f, 0.0f, 1.0f, 1.0f, 0, 0};
    // Exactly 1 turns the tint on, and then all four colour arguments carry RenderColor.
    const bool tinted = Colored == 1;
    const int c1 = tinted ? RenderColor : -1;
    const int c = tinted ? RenderColor : -2;
    const float x2 = ImgTwoDeeX + static_cast<float>(width);
    const float y2 = ImgTwoDeeY + static_cast<float>(height);
    // Update adds the GUI offset to the corner, which suits the absolute call.
    if (Absolute == 1) {
      engine->DrawTexture2DAbsolute(*Image, ImgTwoDeeX, ImgTwoDeeY, x2, y2, c1, c, c, c, s.U1, s.V1,
                                    s.U2, s.V2);
    } else {
      engine->DrawTexture2D(*Image, ImgTwoDeeX, ImgTwoDeeY, x2, y2, c1, c, c, c, s.U1, s.V1, s.U2,
                            s.V2);
    }
    if (Filtered == 1 && gui) gui->DisableBilinearFiltering();
    if (DisableAlphaWrite == 1 && gui) {
      engine->End2D();
      gui->EnableAlphaWriting();
      engine->Begin2D();
    }
  }
  return RenderChildImages();
}

int VelmorGUIImageOverlay::RenderImages_Disabled() {
  if (Hidden) return 0;
  VelmorGraphicsEngine* engine = velmor::gui::Engine();
  if (engine && Image) {
    const qnUVSection s = Section ? *Section : qnUVSection{0.0f, 0.0f, 1.0f, 1.0f, 0, 0};
    // Takes the gadget's X and Y in place of the projected corner, and ignores tint, filtering and
    // the Absolute flag.
    engine->DrawDisabledTexture2D(*Image, static_cast<float>(X), static_cast<float>(Y),
                                  static_cast<float>(X + width), static_cast<float>(Y + height), -1,
                                  -2, -2, -2, s.U1, s.V1, s.U2, s.V2);
  }
  return RenderChildImages();
}
