/*
 * Loads, draws and releases the textures of picture gadgets, and reads and writes the texture
 * sections they show. A picture passes a size check before an engine loader is chosen by its type
 * number. Drawing takes the section's UV corners and ends in one of four engine calls, depending
 * on whether the picture is turned and whether it is greyed. Without a graphics engine, loading
 * gives null and drawing does nothing.
 */
#include "gui/gadgets/GadgetPictures.h"

#include "engine/render/graphics/PictureSize.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorTexture.h"
#include "foundation/debug/TDebugger.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/gadgets/VelmorGUIHotspot.h"
#include "gui/system/VelmorGUIScripts.h"
#include "gui/system/VelmorGUISystem.h"
#include "gui/system/qnGUISystem.h"

namespace velmor::gui {

namespace {

// Each side is compared on its own: 4096 x 4096 passes, while 4097 x 10 is refused and logged.
bool PictureFits(const std::string& image) {
  int width = 0, height = 0;
  // A picture whose size cannot be told is left to the loader, which says what is wrong with it.
  if (!velmor::pictures::ReadPictureSize(image, width, height)) return true;
  if (width <= kLargestPicture && height <= kLargestPicture) return true;
  const std::string& file = VelmorGUISystem::LoadingFile;
  TDebugger::DebugLog(
      (file.empty() ? "" : file + ": ") + "picture \"" + image + "\" is " + std::to_string(width) +
          " x " + std::to_string(height) + ", larger than the " + std::to_string(kLargestPicture) +
          " x " + std::to_string(kLargestPicture) + " an interface picture may be: not loaded",
      1);
  return false;
}

}  // namespace

std::shared_ptr<VelmorTexture> LoadPictureByType(int type, const std::string& image, bool alpha) {
  VelmorGraphicsEngine* engine = Engine();
  // The size check stands last because it looks into the picture and may log, but it must come
  // before the switch, since a loaded picture is held whole in memory.
  if (!engine || image.empty() || !PictureFits(image)) return nullptr;
  switch (type) {
    case 0:
      return alpha ? engine->LoadTextureWithAlphaChannel(image, "")
                   : engine->LoadTexture(image, "");
    case 1:
      return engine->LoadBumpTexture(image, "", 20.0f);
    case 2:
      return engine->LoadDUDVTexture(image, "");
    case 3:
      return engine->LoadVolumeTexture(image, "");
    case 4:
      return engine->LoadCubeTexture(image, "");
    case 5:
      return engine->LoadTextureWithAlphaChannel(image, "");
    default:
      return nullptr;
  }
}

std::shared_ptr<qnUVSection> ReadSection(const xmlNode* element, const std::string& prefix) {
  // The result is never null: missing attributes read as 0 and give an all-zero section, which is
  // not the null section that DrawPicture takes as the whole texture.
  auto section = std::make_shared<qnUVSection>();
  section->U1 = GadgetFloatAttribute(element, prefix + "SectionU1");
  section->V1 = GadgetFloatAttribute(element, prefix + "SectionV1");
  section->U2 = GadgetFloatAttribute(element, prefix + "SectionU2");
  section->V2 = GadgetFloatAttribute(element, prefix + "SectionV2");
  section->Width = GadgetIntAttribute(element, prefix + "SectionWidth");
  section->Height = GadgetIntAttribute(element, prefix + "SectionHeight");
  return section;
}

void WriteSection(xmlNode* element, const std::string& prefix,
                  const std::shared_ptr<qnUVSection>& section) {
  // A null section is written as a default one, so the six attributes are in the element either
  // way.
  const qnUVSection s = section ? *section : qnUVSection{};
  SetGadgetFloatAttribute(element, prefix + "SectionU1", s.U1);
  SetGadgetFloatAttribute(element, prefix + "SectionV1", s.V1);
  SetGadgetFloatAttribute(element, prefix + "SectionU2", s.U2);
  SetGadgetFloatAttribute(element, prefix + "SectionV2", s.V2);
  SetGadgetAttribute(element, prefix + "SectionWidth", s.Width);
  SetGadgetAttribute(element, prefix + "SectionHeight", s.Height);
}

void DrawPicture(const std::shared_ptr<VelmorTexture>& texture,
                 const std::shared_ptr<qnUVSection>& section, float angle, float x1, float y1,
                 float x2, float y2, int c1, int c2, int c3, int c4, bool disabled) {
  VelmorGraphicsEngine* engine = Engine();
  if (!engine || !texture) return;
  // UV coordinates run from 0 to 1 across a texture, so the corners 0, 0 and 1, 1 cover all of it;
  // Width and Height play no part in drawing.
  const qnUVSection s = section ? *section : qnUVSection{0, 0, 1, 1, 0, 0};
  if (angle != 0.0f) {
    if (disabled) {
      engine->DrawDisabledTexture2DRotated(*texture, angle, x1, y1, x2, y2, c1, c2, c3, c4, s.U1,
                                           s.V1, s.U2, s.V2);
    } else {
      engine->DrawTexture2DRotated(*texture, angle, x1, y1, x2, y2, c1, c2, c3, c4, s.U1, s.V1,
                                   s.U2, s.V2);
    }
  } else if (disabled) {
    engine->DrawDisabledTexture2D(*texture, x1, y1, x2, y2, c1, c2, c3, c4, s.U1, s.V1, s.U2, s.V2);
  } else {
    engine->DrawTexture2D(*texture, x1, y1, x2, y2, c1, c2, c3, c4, s.U1, s.V1, s.U2, s.V2);
  }
}

void DrawPicture(const std::shared_ptr<VelmorTexture>& texture,
                 const std::shared_ptr<qnUVSection>& section, float x1, float y1, float x2,
                 float y2, bool disabled) {
  DrawPicture(texture, section, 0.0f, x1, y1, x2, y2, -1, -2, -2, -2, disabled);
}

void ReleaseTexture(std::shared_ptr<VelmorTexture>& texture) {
  // Destroy acts on the texture itself, not just on this reference, so other holders are left with
  // a destroyed texture. The reset makes a second call on the same pointer do nothing.
  if (texture) texture->Destroy(1, 0);
  texture.reset();
}

std::shared_ptr<VelmorGUIHotspot> ClickHotspot(VelmorGUIGadget* gadget, const std::string& name) {
  // The addresses of X and Y are passed, not their values, so the gadget must outlive the
  // hotspot's use of them. Size and layer are read once here and must be passed on again when they
  // change, as BarGadget does in ResizedCallback and UpdateHotspotLayers.
  auto hotspot = VelmorGUIRectangularHotspot::Create(gadget, 0, 0, gadget->width - 1,
                                                     gadget->height - 1, &gadget->X, &gadget->Y);
  hotspot->Name = name;
  hotspot->OnMouseClicked = [](VelmorGUIGadget* g, int, int) { PostGadgetAction(g); };
  hotspot->SetLayer(gadget->Layer);
  return hotspot;
}

void SetAlphaWriting(bool on) {
  VelmorGraphicsEngine* engine = Engine();
  if (!engine || !engine->gui) return;
  // Callers must be inside an open Begin2D bracket: it is closed for the switch and a new one is
  // open on return.
  engine->End2D();
  on ? engine->gui->EnableAlphaWriting() : engine->gui->DisableAlphaWriting();
  engine->Begin2D();
}

void SetBilinearFiltering(bool on) {
  VelmorGraphicsEngine* engine = Engine();
  if (!engine || !engine->gui) return;
  engine->End2D();
  on ? engine->gui->EnableBilinearFiltering() : engine->gui->DisableBilinearFiltering();
  engine->Begin2D();
}

}  // namespace velmor::gui
