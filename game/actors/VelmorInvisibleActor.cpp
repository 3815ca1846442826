/*
 * Gives a level a speaker without a body and handles his loading, saving, copying and catalogue
 * values. One field table, kActorFields, drives both reading and writing of the XML element, so
 * the two directions stay in step. Preloading first refreshes the display name and portrait
 * settings from the library and then loads the texture; instantiating makes the marker box and
 * loads the portrait itself if no preload took place. The statistics class supplies the library
 * values, looking first in a map of registered entries shared by the whole program and then in the
 * object library.
 */
#include "game/actors/VelmorInvisibleActor.h"

#include <libxml/tree.h>

#include "engine/files/DataFiles.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorTexture.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/xml/XmlDocument.h"
#include "game/world/entities/VelmorEntityObjectLibrary.h"
#include "game/world/objects/ObjectXml.h"

namespace {

// Written as the root by WriteActorFile and required by ImportFromFile, so changing it makes
// existing actor files unreadable.
constexpr const char* kRootName = "VelmorInvisibleActor";

const xmlChar* X(const char* text) {
  return reinterpret_cast<const xmlChar*>(text);
}

using Entries =
    std::map<std::pair<std::string, std::string>, std::shared_ptr<VelmorInvisibleActor>>;

// Static inside the function so that the map exists before its first use, even during static
// construction elsewhere.
Entries& TheEntries() {
  static Entries entries;
  return entries;
}

velmor::ClassStateReset g_reset("VelmorInvisibleActorStatistics", velmor::StateLayer::Game,
                                [] { TheEntries().clear(); });

using Kind = velmor::world::FieldKind;
using A = VelmorInvisibleActor;

// An actor without a portrait is normal: its rectangle stays empty without a warning.
bool HasPortrait(const VelmorInvisibleActor& actor) {
  return !actor.PortraitTextureFilename.empty();
}

// The actor's element, in the order it is written.
const velmor::world::Field<VelmorInvisibleActor> kActorFields[] = {
    {"ActorName", &A::Name, Kind::kName, 0, velmor::world::Always},
    {"DisplayName", &A::DisplayName, Kind::kText, 0, velmor::world::Always},
    {"PortraitTextureFilename", &A::PortraitTextureFilename, Kind::kPath},
    {"PortraitU0", &A::PortraitU0, Kind::kFloat, 0, HasPortrait},
    {"PortraitV0", &A::PortraitV0, Kind::kFloat, 0, HasPortrait},
    {"PortraitU1", &A::PortraitU1, Kind::kFloat, 0, HasPortrait},
    {"PortraitV1", &A::PortraitV1, Kind::kFloat, 0, HasPortrait},
    {"CatalogueCategory", &A::CatalogueCategory, Kind::kText},
    {"CatalogueName", &A::CatalogueName, Kind::kText},
};

// A new document whose root element the actor fills, written through a temporary file.
int WriteActorFile(VelmorInvisibleActor& actor, const std::string& path) {
  // SaveToNode fills the root with the same fields a level file gets. Whatever non-zero result
  // SaveXml gives becomes -1.
  velmor::XmlDocument doc(xmlNewDoc(X("1.0")));
  xmlNode* root = xmlNewDocNode(doc.get(), nullptr, X(kRootName), nullptr);
  xmlDocSetRootElement(doc.get(), root);
  actor.SaveToNode(root);
  return velmor::datafiles::SaveXml(doc, path) == 0 ? 0 : -1;
}

}  // namespace

VelmorInvisibleActor::VelmorInvisibleActor() {
  // Virtual calls in a constructor do not reach a derived class; the qualified name makes that
  // plain.
  VelmorInvisibleActor::SetObjectType();
}

int VelmorInvisibleActor::SetObjectType() {
  ObjectType = OBJECTTYPE_INVISIBLEACTOR;
  return 0;
}

// ---- Lifecycle ----

int VelmorInvisibleActor::LoadPortrait() {
  // Without a graphics engine the texture is left as it was and the call still returns 0, so
  // loading an actor does not depend on having a renderer.
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (!engine) return 0;
  PortraitTexture =
      engine->LoadTextureWithAlphaChannel(PortraitTextureFilename, PortraitTextureFilename);
  return 0;
}

int VelmorInvisibleActor::PreloadResources(int /*flag*/) {
  // Either flag means that the portrait load has already been tried, so a second preload, or one
  // after Instantiate, does nothing.
  if (Preloaded || Instantiated) return 0;
  // Has to come before LoadPortrait, because the library entry may replace
  // PortraitTextureFilename.
  ConfirmStatsFromLibrary();
  LoadPortrait();
  Preloaded = 1;
  return 0;
}

int VelmorInvisibleActor::Instantiate(int flag) {
  if (Instantiated) return 0;
  // Set before the work, so a repeated or nested call returns at once instead of making a second
  // box.
  Instantiated = 1;
  InstantiateMeshes(flag);
  // After a preload the texture has been dealt with already; otherwise it is loaded here from the
  // file name the actor holds now.
  if (!Preloaded) LoadPortrait();
  return 0;
}

int VelmorInvisibleActor::InstantiateMeshes(int /*flag*/) {
  // A zero result ends the call before BaseMesh is used.
  if (!MakeMarkerBox()) return 0;
  // A preloaded actor's box is placed by the level's transform update.
  if (!Preloaded) BaseMesh->SetPosition(XPos, YPos, ZPos);
  return 0;
}

// Looks the object up in the main invisible-actor library. The dynamic cast gives null both when
// nothing is found and when the object found is of another class.
std::shared_ptr<VelmorInvisibleActor> VelmorInvisibleActor::LoadFromLibrary(
    const std::string& category, const std::string& name) {
  return std::dynamic_pointer_cast<VelmorInvisibleActor>(
      VelmorInvisibleActorObjectLibrary::Main().GetObjectFromLibrary(category, name));
}

int VelmorInvisibleActor::ConfirmStatsFromLibrary() {
  if (StatsConfirmed) return 0;
  // Marked before the lookup, so an actor with no catalogue place, or one the library does not
  // hold, is not looked up again. With category "Radio" and an empty name, for instance, the flag
  // becomes 1 and no lookup is made.
  StatsConfirmed = 1;
  if (!CatalogueCategory.empty() && !CatalogueName.empty()) {
    VelmorInvisibleActorStatistics::CheckInvisibleActorAgainstLibrary(*this, CatalogueCategory,
                                                                      CatalogueName);
  }
  return 0;
}

// ---- Files ----

int VelmorInvisibleActor::SaveToNode(xmlNode* element) {
  // A new attribute needs only a row in kActorFields to be both saved here and read by
  // CreateFromNode.
  velmor::world::SaveFields(element, *this, kActorFields);
  return 0;
}

std::shared_ptr<VelmorInvisibleActor> VelmorInvisibleActor::CreateFromNode(xmlNode* element) {
  return velmor::world::NewFromFields(element, "invisible actor", kActorFields);
}

std::shared_ptr<VelmorInvisibleActor> VelmorInvisibleActor::ImportFromFile(
    const std::string& path) {
  if (VelmorGraphicsEngine::GetFileType(path) != 1) return nullptr;
  const velmor::XmlDocument doc = VelmorGraphicsEngine::ParseXMLDoc(path);
  // A file that does not parse is logged by the parser with its file and line.
  if (!doc) return nullptr;
  xmlNode* root = doc.Root();
  // A document that parses but has another root is refused, since its missing attributes would
  // otherwise yield an actor of blanks and zeros.
  if (!velmor::xml::IsElement(root, kRootName)) {
    TDebugger::DebugLog("**Warning** - " + velmor::world::PlaceOf(root) + ": root element is not " +
                        kRootName);
    return nullptr;
  }
  return CreateFromNode(root);
}

int VelmorInvisibleActor::SaveToFile(const std::string& path) {
  // An empty path counts as success with nothing written; Export has no such check and passes its
  // path straight on.
  if (path.empty()) return 0;
  return WriteActorFile(*this, path);
}

int VelmorInvisibleActor::Export(const std::string& path) {
  return WriteActorFile(*this, path);
}

// ---- Copying ----

std::shared_ptr<VelmorInvisibleActor> VelmorInvisibleActor::Clone(int flag) {
  // Preloaded, Instantiated and StatsConfirmed are not copied. The copy therefore starts
  // unconfirmed and can refresh itself from the library in its own right.
  auto copy = std::make_shared<VelmorInvisibleActor>();
  copy->PortraitTexture = PortraitTexture;
  copy->PortraitTextureFilename = PortraitTextureFilename;
  copy->PortraitU0 = PortraitU0;
  copy->PortraitV0 = PortraitV0;
  copy->PortraitU1 = PortraitU1;
  copy->PortraitV1 = PortraitV1;
  copy->DevModeEnabled = DevModeEnabled;
  copy->Name = Name;
  copy->DisplayName = DisplayName;
  copy->XPos = XPos;
  copy->YPos = YPos;
  copy->ZPos = ZPos;
  copy->XOrientation = XOrientation;
  copy->YOrientation = YOrientation;
  copy->ZOrientation = ZOrientation;
  copy->WOrientation = WOrientation;
  copy->Enabled = Enabled;
  copy->CatalogueCategory = CatalogueCategory;
  copy->CatalogueName = CatalogueName;
  // Comes after the fields, because instantiating reads the copied position and portrait file
  // name. The marker's visibility follows last, once the copy has had the chance to make its box.
  // With a non-zero flag the caller gets an uninstantiated copy.
  if (flag == 0 && Instantiated) {
    copy->Instantiate(0);
    CopyMarkerVisibility(*copy);
  }
  return copy;
}

// ---- Library values ----

std::shared_ptr<VelmorInvisibleActor> VelmorInvisibleActorStatistics::LookUpInvisibleActor(
    const std::string& category, const std::string& name) {
  // A registered entry wins over the object library; one registered with a null pointer counts as
  // missing. The caller receives a fresh record, so changing it leaves the library's own object
  // alone.
  std::shared_ptr<VelmorInvisibleActor> found;
  if (auto it = TheEntries().find({category, name}); it != TheEntries().end()) found = it->second;
  // The library itself, when no entry was registered by hand.
  if (!found) found = VelmorInvisibleActor::LoadFromLibrary(category, name);
  return ExtractInvisibleActor(found.get());
}

std::shared_ptr<VelmorInvisibleActor> VelmorInvisibleActorStatistics::ExtractInvisibleActor(
    const VelmorInvisibleActor* actor) {
  if (!actor) return nullptr;
  // The record carries just the values CopyToInvisibleActor writes; its name, position and
  // catalogue place stay at their defaults.
  auto record = std::make_shared<VelmorInvisibleActor>();
  CopyToInvisibleActor(*record, *actor);
  return record;
}

int VelmorInvisibleActorStatistics::CopyToInvisibleActor(VelmorInvisibleActor& actor,
                                                         const VelmorInvisibleActor& record) {
  // Copies the portrait's file name but not its texture, so the texture has to be loaded
  // afterwards, as PreloadResources does. The actor's own name, position and catalogue place are
  // left alone.
  actor.DisplayName = record.DisplayName;
  actor.PortraitTextureFilename = record.PortraitTextureFilename;
  actor.PortraitU0 = record.PortraitU0;
  actor.PortraitV0 = record.PortraitV0;
  actor.PortraitU1 = record.PortraitU1;
  actor.PortraitV1 = record.PortraitV1;
  return 0;
}

int VelmorInvisibleActorStatistics::CheckInvisibleActorAgainstLibrary(VelmorInvisibleActor& actor,
                                                                      const std::string& category,
                                                                      const std::string& name) {
  // Without a record the actor keeps the values read from its own file.
  if (const auto record = LookUpInvisibleActor(category, name))
    CopyToInvisibleActor(actor, *record);
  return 0;
}

std::map<std::pair<std::string, std::string>, std::shared_ptr<VelmorInvisibleActor>>&
VelmorInvisibleActorStatistics::LibraryEntries() {
  // This is the live map, not a copy: an entry added through it is seen by the next lookup, and a
  // game state reset empties it.
  return TheEntries();
}
