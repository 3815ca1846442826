/*
 * Turns XML nodes into brushes and back for the library base class, and keeps two process-wide
 * libraries that are made on demand. Once the entries are loaded, Init copies the two standard
 * brushes into statics of VelmorBrush, and Shutdown empties them. Two maintenance passes walk the
 * entry list: one asks the brushes about their files, the other inserts missing fallbacks and
 * saves. Both passes return at once when no library is loaded.
 */
#include "engine/render/brushes/VelmorBrushObjectLibrary.h"

#include <memory>
#include <vector>

#include "engine/render/brushes/VelmorBrush.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"

namespace {

constexpr int kLightingModeManaged = 2;

std::unique_ptr<VelmorBrushObjectLibrary>& MainLibrary() {
  static std::unique_ptr<VelmorBrushObjectLibrary> library;
  return library;
}
std::unique_ptr<VelmorBrushObjectLibrary>& UserLibrary() {
  static std::unique_ptr<VelmorBrushObjectLibrary> library;
  return library;
}

// Dropping the pointers is enough, because the next Main() or User() finds an empty one and builds
// a new library. A reference obtained before the reset dangles after it, so call the accessor
// again instead of keeping the reference.
const velmor::ClassStateReset kLibrariesState("VelmorBrushObjectLibrary",
                                              velmor::StateLayer::Engine, [] {
                                                MainLibrary().reset();
                                                UserLibrary().reset();
                                              });

bool EndsInFB(const std::string& name) {
  // The size test must come first: size() is unsigned, so for "B" the subtraction 1 - 2 would wrap
  // round. "WoodFB" compares from position 4 and matches; "Woodfb" does not, as case counts.
  return name.size() >= 2 && name.compare(name.size() - 2, 2, "FB") == 0;
}

}  // namespace

VelmorBrushObjectLibrary& VelmorBrushObjectLibrary::Main() {
  if (!MainLibrary()) MainLibrary() = std::make_unique<VelmorBrushObjectLibrary>();
  return *MainLibrary();
}

VelmorBrushObjectLibrary& VelmorBrushObjectLibrary::User() {
  if (!UserLibrary()) UserLibrary() = std::make_unique<VelmorUserBrushObjectLibrary>();
  return *UserLibrary();
}

VelmorLibrary::Object VelmorBrushObjectLibrary::CreateFromNode(xmlNode* node) {
  return VelmorBrush::CreateFromNode(node);
}

int VelmorBrushObjectLibrary::SaveToNode(VelmorLibraryObject& object, xmlNode* node) {
  if (auto* brush = dynamic_cast<VelmorBrush*>(&object)) brush->SaveToNode(node);
  return 0;
}

VelmorLibrary::Object VelmorBrushObjectLibrary::Clone(VelmorLibraryObject& object, int /*flag*/) {
  auto* brush = dynamic_cast<VelmorBrush*>(&object);
  return brush ? brush->Clone() : nullptr;
}

VelmorLibrary::Object VelmorBrushObjectLibrary::GetNewObject() {
  return std::make_shared<VelmorBrush>();
}

std::shared_ptr<VelmorBrush> VelmorBrushObjectLibrary::PrototypeAt(const std::string& category,
                                                                   const std::string& name) {
  if (!Library) return nullptr;
  return std::dynamic_pointer_cast<VelmorBrush>(Library->FindEntry(category, name));
}

// The targets are statics of VelmorBrush, common to all libraries. The user and mod variants
// override Init and Shutdown with empty ones, so they neither replace nor clear the standard
// brushes.
int VelmorBrushObjectLibrary::Init() {
  VelmorBrush::StandardBrush =
      std::dynamic_pointer_cast<VelmorBrush>(GetObjectFromLibrary("DevBrushes", "StandardBrush"));
  VelmorBrush::StandardActorBrush = std::dynamic_pointer_cast<VelmorBrush>(
      GetObjectFromLibrary("DevBrushes", "StandardActorBrush"));
  return 0;
}

int VelmorBrushObjectLibrary::Shutdown() {
  VelmorBrush::StandardBrush.reset();
  VelmorBrush::StandardActorBrush.reset();
  return 0;
}

int VelmorBrushObjectLibrary::CheckBrokenLinks() {
  if (!Library) return 0;
  for (auto* link = Library->ToList().FirstLink(); link; link = link->Next()) {
    if (auto brush = PrototypeAt(link->Owner()->path, link->Owner()->name))
      brush->CheckBrokenLinks();
  }
  return 0;
}

int VelmorBrushObjectLibrary::CheckFallbacks() {
  if (!Library) return 0;
  // A copy of the list: the pass inserts entries while it walks.
  std::vector<EntryPtr> entries;
  for (auto* link = Library->ToList().FirstLink(); link; link = link->Next()) {
    Entry* entry = link->Owner();
    // The list gives raw pointers, so the tree lookup supplies the shared one. An entry is kept
    // only if the tree finds that same object under its path and name.
    if (EntryPtr held = Library->FindTreeEntry(entry->path, entry->name); held.get() == entry)
      entries.push_back(held);
  }
  int added = 0;
  for (const EntryPtr& entry : entries) {
    // Without this test "StoneFB" would get a fallback "StoneFBFB", and each later run would add
    // one more.
    if (EndsInFB(entry->name)) continue;
    auto brush = std::dynamic_pointer_cast<VelmorBrush>(entry->Entry);
    if (!brush) continue;
    const std::string fallbackName = entry->name + "FB";
    if (Library->FindTreeEntry(entry->path, fallbackName)) continue;

    // The stripping below is done on a clone, so these calls are not made on the full brush.
    std::shared_ptr<VelmorBrush> fallback = brush->Clone();
    fallback->RemoveStage1();
    fallback->RemoveStage2();
    fallback->RemoveStage3();
    fallback->RemoveNormal();
    fallback->RemoveBump();
    fallback->RemoveSpecular();
    fallback->RemoveLightMap();
    fallback->RemoveHeight();
    fallback->RemoveDetail();
    fallback->RemoveEmissive();
    fallback->SetSpecular(0, 0, 0, 1.0F);
    fallback->GlowEnabled = 0;
    fallback->SetLightingMode(kLightingModeManaged);
    fallback->Effect.reset();

    ++added;
    Node* category = Library->FindCategory(entry->path);
    if (!category) {
      TDebugger::DebugLog("Cannot Find BrushCategory:" + entry->path, 1);
      continue;
    }
    SetCategory(*fallback, entry->path, fallbackName);
    Library->InsertEntryAsChild(fallbackName, category, fallback);
  }
  if (added > 0) SaveLibrary();
  return 0;
}
