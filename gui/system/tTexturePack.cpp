/*
 * Turns an XML atlas description into a pack of named images and keeps the packs in one table by
 * name. Load and LoadFromMemory differ only in where the XML comes from; both end in Read, which
 * computes the texture coordinates and registers the pack. Lookups by image name then go to that
 * pack's ImageMap. The table shares ownership, so a pack lives on until it is replaced or the
 * table is cleared, and longer if somebody else holds it.
 */
#include "gui/system/tTexturePack.h"

#include <libxml/tree.h>

#include <memory>
#include <string>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/core/NumberText.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/xml/XmlDocument.h"

namespace {

// Built on first use, so static initialisers in other source files can reach the table whatever
// order they run in.
std::map<std::string, std::shared_ptr<tTexturePack>>& Packs() {
  static std::map<std::string, std::shared_ptr<tTexturePack>> packs;
  return packs;
}

const velmor::ClassStateReset kPacks("tTexturePack", velmor::StateLayer::Toolkit,
                                     [] { Packs().clear(); });

int IntAttribute(const xmlNode* element, const char* name) {
  return velmor::ParseIntPrefix(velmor::xml::Attribute(element, name));
}

// A pack without a size on an axis would divide by zero; its images map to 0 on that axis.
float Ratio(int value, int size) {
  // The casts come before the division: as integers 64 / 256 would give 0 instead of 0.25.
  return size > 0 ? static_cast<float>(value) / static_cast<float>(size) : 0.0f;
}

// Both failure returns come before the registration, so a description that cannot be read leaves
// an earlier pack of the same name in place.
std::shared_ptr<tTexturePack> Read(const velmor::XmlDocument& doc, const std::string& file) {
  if (!doc) {
    TDebugger::DebugLog("TEXTUREPACK MODULE ERROR : DEFINITION FILE INVALID OR NOT FOUND ( " +
                        file + " ) ");
    return nullptr;
  }
  const xmlNode* root = doc.Root();
  if (!root) {
    TDebugger::DebugLog("TEXTUREPACK MODULE ERROR : DEFINITION HAS NO ROOT NODE ( " + file + " ) ");
    return nullptr;
  }
  auto pack = std::make_shared<tTexturePack>();
  pack->Name = velmor::xml::Attribute(root, "Name");
  pack->Width = IntAttribute(root, "Width");
  pack->Height = IntAttribute(root, "Height");
  for (const xmlNode* child : velmor::xml::ChildElements(root)) {
    // A foreign element costs only itself: it is logged and the remaining images are still read.
    if (!velmor::xml::IsElement(child, "ImagePackImage")) {
      TDebugger::DebugLog("INVALID NODE TYPE" +
                          std::string(reinterpret_cast<const char*>(child->name)));
      continue;
    }
    auto image = std::make_shared<tTexturePackImage>();
    image->Name = velmor::xml::Attribute(child, "Name");
    image->X = IntAttribute(child, "X");
    image->Y = IntAttribute(child, "Y");
    image->Width = IntAttribute(child, "Width");
    image->Height = IntAttribute(child, "Height");
    // The second pair is the edge just past the image. With X 64 and Width 32 in a pack 256 wide,
    // U1 is 0.25 and U2 is 96 / 256 = 0.375.
    image->U1 = Ratio(image->X, pack->Width);
    image->V1 = Ratio(image->Y, pack->Height);
    image->U2 = Ratio(image->X + image->Width, pack->Width);
    image->V2 = Ratio(image->Y + image->Height, pack->Height);
    // Of two images with the same name the later one in the file wins.
    pack->ImageMap[image->Name] = image;
  }
  // Registered under the name it was loaded with, so GetPackByName can find it by that name.
  Packs()[pack->Name] = pack;
  return pack;
}

}  // namespace

std::shared_ptr<tTexturePack> tTexturePack::Load(const std::string& file) {
  return Read(VelmorGraphicsEngine::ParseXMLDoc(file), file);
}

std::shared_ptr<tTexturePack> tTexturePack::LoadFromMemory(const std::string& xml,
                                                           const std::string& file) {
  return Read(velmor::XmlDocument::Parse(xml, file), file);
}

std::shared_ptr<tTexturePack> tTexturePack::GetPackByName(const std::string& name) {
  auto it = Packs().find(name);
  if (it != Packs().end()) return it->second;
  TDebugger::DebugLog("NO PACK NAMED " + name + " EXISTS");
  return nullptr;
}

// The other name is the left operand, so "Alpha" compared with "Beta" gives 1. The result of
// compare may be any positive or negative number and is reduced to its sign.
int tTexturePack::Compare(const tTexturePack& other) const {
  const int c = other.Name.compare(Name);
  return c > 0 ? 1 : (c < 0 ? -1 : 0);
}

int tTexturePack::GetImagePositionDetailsByName(const std::string& name, int& x, int& y, int& w,
                                                int& h) const {
  auto it = ImageMap.find(name);
  if (it == ImageMap.end()) return 0;
  x = it->second->X;
  y = it->second->Y;
  w = it->second->Width;
  h = it->second->Height;
  return 1;
}

// On a miss the outputs keep the caller's values, so check the result before using them.
int tTexturePack::GetImageUVDetailsByName(const std::string& name, float& u1, float& v1, float& u2,
                                          float& v2) const {
  auto it = ImageMap.find(name);
  if (it == ImageMap.end()) return 0;
  u1 = it->second->U1;
  v1 = it->second->V1;
  u2 = it->second->U2;
  v2 = it->second->V2;
  return 1;
}

// Hands out the pack's own image object, not a copy: a change made to it shows in later lookups.
std::shared_ptr<tTexturePackImage> tTexturePack::GetImageByName(const std::string& name) const {
  auto it = ImageMap.find(name);
  if (it != ImageMap.end()) return it->second;
  TDebugger::DebugLog("NO IMAGE NAMED " + name + " EXISTS");
  return nullptr;
}
