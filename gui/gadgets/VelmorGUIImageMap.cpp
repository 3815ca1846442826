/*
 * Builds image maps from interface XML or from code, draws them with their items and child
 * gadgets, writes them back, and marks the mouse as over the GUI where it lies on an opaque pixel.
 * Reading a map samples its texture once into AlphaMap, and the mouse test then looks only at that
 * grid, so a change of picture, section or size needs CalculateAlphaMap again. Live maps are found
 * through one shared list of plain pointers, which construction enters and destruction leaves.
 * Items sit in both SubPartList and ChildList, so the drawing and saving passes sort them out by
 * type to handle each one once.
 */
#include "gui/gadgets/VelmorGUIImageMap.h"

#include <libxml/tree.h>

#include <algorithm>
#include <array>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorTexture.h"
#include "foundation/xml/XmlDocument.h"
#include "gui/gadgets/GadgetPictures.h"
#include "gui/gadgets/VelmorGUIHotspot.h"
#include "gui/gadgets/VelmorGUIImageMapItems.h"
#include "gui/input/VelmorGUIMouse.h"
#include "gui/input/VelmorMouseState.h"
#include "gui/system/GUIHost.h"
#include "gui/system/VelmorGUIScripts.h"
#include "gui/system/VelmorGUISystem.h"
#include "gui/system/qnGUISystem.h"

namespace {

// The list does not own the maps. An entry must be gone before its map is freed, or UpdateAll
// would follow a dangling pointer.
std::vector<VelmorGUIImageMap*>& Maps() {
  static std::vector<VelmorGUIImageMap*> maps;
  return maps;
}

using ItemReader = std::shared_ptr<VelmorGUIImageMapItem> (*)(VelmorInterface*, const xmlNode*,
                                                              VelmorGUIGadget*, void*, void*);

// The item kinds, read only from "SubPart" elements.
ItemReader FindItemReader(const std::string& type) {
  if (type == "ImageMapCircularPointOfInterest") {
    return &VelmorGUIImageMapCircularPointOfInterest::CreateFromNode;
  }
  if (type == "ImageMapCircularRolloverButton") {
    return &VelmorGUIImageMapCircularRolloverButton::CreateFromNode;
  }
  if (type == "ImageMapRolloverCheckbox") return &VelmorGUIImageMapRolloverCheckbox::CreateFromNode;
  return nullptr;
}

// Tells items from ordinary gadgets in ChildList, which holds both.
bool IsItem(const VelmorGUIGadget* gadget) {
  return dynamic_cast<const VelmorGUIImageMapItem*>(gadget) != nullptr;
}

// The gadget's own flag picks the variant, not the map's: an enabled child of a disabled map is
// still drawn as enabled.
void DrawGadget(VelmorGUIGadget& g) {
  g.Enabled ? g.RenderImages() : g.RenderImages_Disabled();
}

void DrawGadgetText(VelmorGUIGadget& g) {
  g.Enabled ? g.RenderText() : g.RenderText_Disabled();
}

}  // namespace

VelmorGUIImageMap::VelmorGUIImageMap() {
  Maps().push_back(this);
}

// After Destroy the pointer is already out of the list, and erasing it again does nothing.
VelmorGUIImageMap::~VelmorGUIImageMap() {
  std::erase(Maps(), this);
}

const std::vector<VelmorGUIImageMap*>& VelmorGUIImageMap::All() {
  return Maps();
}

int VelmorGUIImageMap::UpdateAll() {
  VelmorMouseState* mouse = velmor::GUIHost::Get().MouseState();
  if (!mouse) return 0;
  for (const VelmorGUIImageMap* map : Maps()) {
    if (map->Enabled == 1 && map->Hidden == 0 && map->ObstructsMouse == 1 &&
        map->IsOpaqueAt(VelmorGUIMouse::X, VelmorGUIMouse::Y)) {
      // The flag is only raised here, not cleared, so one map that misses the mouse cannot undo
      // the hit of another.
      mouse->ObstructedByGUI = 1;
    }
  }
  return 0;
}

// A map at X = 100 with width 50 takes x from 100 to 149, and x = 130 reads column 30. The picture
// may be drawn stretched, but the lookup does not follow the stretch.
bool VelmorGUIImageMap::IsOpaqueAt(int x, int y) const {
  // The offset from the map's corner is the cell, unscaled (in 64 bits: positions come from files).
  const std::int64_t dx = std::int64_t{x} - X, dy = std::int64_t{y} - Y;
  if (dx < 0 || dy < 0 || dx >= width || dy >= height) return false;
  // The grid can be smaller than the gadget, or empty when no picture could be read. The casts
  // below come after these bounds, so they cannot cut off a large offset.
  if (dx >= AlphaMap.DimN() || dy >= AlphaMap.DimM()) return false;
  return AlphaMap(static_cast<int>(dx), static_cast<int>(dy)) == 1;
}

int VelmorGUIImageMap::CalculateAlphaMap() {
  // Cleared first, so that each early return leaves an empty grid, which obstructs nothing, rather
  // than the cells of an earlier picture.
  AlphaMap = {};
  VelmorGraphicsEngine* engine = velmor::gui::Engine();
  if (!engine || !Image || !Section) return 0;
  const int textureWidth = Image->GetWidth(), textureHeight = Image->GetHeight();
  const float fx = Section->U1 * static_cast<float>(textureWidth);
  const float fy = Section->V1 * static_cast<float>(textureHeight);
  // A section starting outside the texture (or not a number) covers none of it.
  if (!(fx >= 0.0f && fx < static_cast<float>(textureWidth)) ||
      !(fy >= 0.0f && fy < static_cast<float>(textureHeight))) {
    return 0;
  }
  // Cast only after the range check, since converting a float that int cannot hold is undefined.
  // With U1 = 0.25 on a texture 256 wide, x0 is 64; a gadget 300 wide then gets min(300, 192) =
  // 192 columns.
  const auto x0 = static_cast<int>(fx);
  const auto y0 = static_cast<int>(fy);
  // The block the gadget covers, cut to the texture: the rest of the gadget never obstructs.
  const int columns = std::min(width, textureWidth - x0);
  const int rows = std::min(height, textureHeight - y0);
  if (columns <= 0 || rows <= 0) return 0;
  // Only that block is read: the picture may be an atlas far larger than the gadget.
  velmor::Grid2D<std::int32_t> pixels(columns, rows);
  engine->GetPixelArray(*Image, x0, y0, columns, rows, pixels);
  AlphaMap.Resize(columns, rows);
  for (int cx = 0; cx < columns; ++cx) {
    for (int cy = 0; cy < rows; ++cy) {
      float r = 0, g = 0, b = 0, a = 0;
      engine->RGBAFromInt(pixels(cx, cy), r, g, b, a);
      // Strictly more than half: an alpha of exactly 0.5 counts as see-through.
      AlphaMap(cx, cy) = a > 0.5f ? 1 : 0;
    }
  }
  return 0;
}

namespace {

// Replaces the layers of the whole subtree, parents before their children: under a map on layer 5
// the children get 6 and their children 7.
void LayerUnder(VelmorGUIGadget& parent) {
  for (const auto& child : parent.ChildList) {
    if (!child) continue;
    child->SetLayer(parent.GetLayer() + 1);
    LayerUnder(*child);
  }
}

}  // namespace

std::shared_ptr<VelmorGUIGadget> VelmorGUIImageMap::CreateFromNode(VelmorInterface* layout,
                                                                   const xmlNode* element,
                                                                   VelmorGUIGadget* parent,
                                                                   void* tree, void* treeNode) {
  auto map = std::make_shared<VelmorGUIImageMap>();
  map->Layout = layout;
  ReadGadgetPlacement(*map, element, true);
  map->Layer = GadgetIntAttribute(element, "Layer");
  map->ObstructsMouse = GadgetFlagAttribute(element, "ObstructsMouse", 0) == 1 ? 1 : 0;
  map->Section = velmor::gui::ReadSection(element, "");
  map->DisableAlphaWrite = GadgetFlagAttribute(element, "DisableAlphaWrite", 0) == 1 ? 1 : 0;
  map->Image = velmor::gui::LoadPictureByType(GadgetIntAttribute(element, "SectionTextureType"),
                                              GadgetImageAttribute(element, "ImageName"), true);
  // Needs the size, section and picture, so it follows the reading of all three.
  map->CalculateAlphaMap();
  map->AddToTreeView(tree, treeNode);
  map->ReadChildren(element, tree, treeNode);
  map->CreateHotSpots();
  map->SetParent(parent);
  map->ParentToInterfaceIfNoParentSet();
  // The children took their layers from the map's file layer, read before the map had its own
  // place: they follow it now, one layer over their parent, so that the file written back reads the
  // same (an item's layer would otherwise change with every save of an edited screen).
  LayerUnder(*map);
  return map;
}

void VelmorGUIImageMap::ReadChildren(const xmlNode* element, void* tree, void* treeNode) {
  for (xmlNode* child : velmor::xml::ChildElements(element)) {
    const std::string type = velmor::xml::Attribute(child, "GadgetType");
    if (velmor::xml::IsElement(child, "SubPart")) {
      // A "SubPart" of an unknown type is skipped without an error.
      if (const ItemReader reader = FindItemReader(type)) {
        SubPartList.push_back(reader(Layout, child, this, tree, treeNode));
      }
    } else if (velmor::xml::IsElement(child, "Child")) {
      // Item types count only as "SubPart" elements, so one written as "Child" is passed over, as
      // is a tooltip.
      if (FindItemReader(type) || type == "ToolTip") continue;
      std::shared_ptr<VelmorGUIGadget> made =
          VelmorGUISystem::CreateGadgetFromNode(child, this, tree, treeNode, Layout);
      if (made) VelmorGUISystem::CreateGadgetsFromNode(child, made.get(), tree, treeNode, Layout);
    }
  }
}

// Builds no alpha map and leaves ObstructsMouse at 0: a map made here lets the mouse through until
// the caller sets the flag and runs CalculateAlphaMap.
std::shared_ptr<VelmorGUIImageMap> VelmorGUIImageMap::create(
    VelmorInterface* layout, const std::shared_ptr<VelmorTexture>& texture,
    const std::shared_ptr<qnUVSection>& section, int x, int y, int w, int h,
    VelmorGUIGadget* parent) {
  auto map = std::make_shared<VelmorGUIImageMap>();
  map->Layout = layout;
  map->X = x;
  map->Y = y;
  map->width = w;
  map->height = h;
  map->Image = texture;
  VelmorGraphicsEngine* engine = velmor::gui::Engine();
  if (!map->Image && engine) {
    map->Image =
        engine->LoadTexture("Textures/Essential/White.png", "Textures/Essential/White.png");
  }
  map->Section = section;
  if (!map->Section) {
    map->Section = std::make_shared<qnUVSection>(
        qnUVSection{0, 0, 0, 0, map->Image ? map->Image->GetWidth() : 0,
                    map->Image ? map->Image->GetHeight() : 0});
  }
  map->CreateHotSpots();
  map->SetParent(parent);
  map->ParentToInterfaceIfNoParentSet();
  return map;
}

// The attribute names must stay in step with those CreateFromNode reads, or a saved screen loses
// the value when loaded again.
xmlNode* VelmorGUIImageMap::SaveToNode(xmlNode* parent, const std::string& elementName) {
  xmlNode* e = AddGadgetElement(parent, elementName, "ImageMap");
  SetGadgetAttribute(e, "XPosition", X);
  SetGadgetAttribute(e, "YPosition", Y);
  SetGadgetAttribute(e, "Width", width);
  SetGadgetAttribute(e, "Height", height);
  SetGadgetAttribute(e, "Layer", Layer);
  velmor::gui::WriteSection(e, "", Section);
  SetGadgetAttribute(e, "SectionTextureType", Image ? Image->TextureType : -1);
  SetGadgetAttribute(e, "ImageName", Image ? Image->FilenameAndPath : std::string());
  SetGadgetFlagAttribute(e, "DisableAlphaWrite", DisableAlphaWrite);
  SetGadgetFlagAttribute(e, "ObstructsMouse", ObstructsMouse);
  return e;
}

// Ordinary gadgets are written first and items after them, whatever their order in ChildList. The
// element name matters, since ReadChildren picks the reader by it.
int VelmorGUIImageMap::SaveChildrenToNode(xmlNode* element) {
  for (const auto& child : ChildList) {
    if (IsItem(child.get())) continue;
    if (xmlNode* written = child->SaveToNode(element, "Child")) child->SaveChildrenToNode(written);
  }
  if (SubPartList.empty()) return 0;
  for (const auto& child : ChildList) {
    if (!IsItem(child.get())) continue;
    if (xmlNode* written = child->SaveToNode(element, "SubPart")) {
      child->SaveChildrenToNode(written);
    }
  }
  return 0;
}

int VelmorGUIImageMap::Destroy() {
  // Leaving the parent may drop the last reference to this gadget.
  const auto keep = weak_from_this().lock();
  std::erase(Maps(), this);
  // Drops the map's second set of references to its items; those in ChildList are left to the base
  // class.
  SubPartList.clear();
  return VelmorGUICanvas::Destroy();
}

int VelmorGUIImageMap::Draw(bool disabled) {
  if (Hidden) return 0;
  // A disabled map keeps alpha writing on even with DisableAlphaWrite set. The same condition
  // guards the switch back below, so the two calls stay paired.
  const bool alphaOff = DisableAlphaWrite == 1 && !disabled;
  if (alphaOff) velmor::gui::SetAlphaWriting(false);
  velmor::gui::SetBilinearFiltering(true);
  velmor::gui::DrawPicture(Image, Section, static_cast<float>(X), static_cast<float>(Y),
                           static_cast<float>(X + width), static_cast<float>(Y + height), disabled);
  // Loops over a copy, so that a change to the list while an item draws does not break the
  // iteration. Items are drawn under the map's filtering and alpha settings.
  const auto items = SubPartList;
  for (const auto& item : items) DrawGadget(*item);
  velmor::gui::SetBilinearFiltering(false);
  if (alphaOff) velmor::gui::SetAlphaWriting(true);
  // Ordinary children come after both settings are switched back, and so lie over the picture and
  // the items.
  const GadgetList children = ChildList;
  for (const auto& child : children) {
    if (!IsItem(child.get())) DrawGadget(*child);
  }
  return 0;
}

// The map has no text of its own; it passes the call on in the order of Draw, items first.
int VelmorGUIImageMap::DrawText() {
  if (Hidden) return 0;
  const auto items = SubPartList;
  for (const auto& item : items) DrawGadgetText(*item);
  const GadgetList children = ChildList;
  for (const auto& child : children) {
    if (!IsItem(child.get())) DrawGadgetText(*child);
  }
  return 0;
}
