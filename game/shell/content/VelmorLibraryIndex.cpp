/*
 * Resolves a category and name to a library object by asking several libraries in a fixed order. A
 * table with one slot per kind holds any replacement libraries and the function that builds a
 * mod's library. Main and User choose between the built-in libraries and the replacements, Find
 * walks the search order on top of them, and the per-kind index classes are thin wrappers that fix
 * the kind. Prefabs bypass the table and go straight to their own main library.
 */
#include "game/shell/content/VelmorLibraryIndex.h"

#include <array>

#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/brushes/VelmorBrushObjectLibrary.h"
#include "foundation/core/ClassStateRegistry.h"
#include "game/actors/VelmorActorObjectLibrary.h"
#include "game/shell/content/VelmorAvailableMod.h"
#include "game/world/entities/VelmorEntityObjectLibrary.h"
#include "game/world/particles/VelmorParticleSystemObjectLibrary.h"
#include "game/world/prefabs/VelmorPrefab.h"
#include "game/world/prefabs/VelmorPrefabObjectLibrary.h"

namespace {

// The slot of one kind. The two raw pointers are not owned and are read only once `replaced` is
// set; until then Main and User return the built-in libraries and ignore them.
struct Kind {
  VelmorLibrary* main = nullptr;
  VelmorLibrary* user = nullptr;
  bool replaced = false;  // a test set the libraries itself
  VelmorLibraryKinds::ModLibraryFactory modFactory;
};

std::shared_ptr<VelmorLibrary> MakeModBrushLibrary(const std::string& file) {
  auto library = std::make_shared<VelmorModBrushObjectLibrary>(file);
  library->LoadLibrary(file);
  // Runs after the load so that the check sees what the file brought in.
  library->CheckFallbacks();
  return library;
}

std::shared_ptr<VelmorLibrary> MakeModActorLibrary(const std::string& file) {
  auto library = std::make_shared<VelmorModActorObjectLibrary>(file);
  library->LoadLibrary(file);
  return library;
}

std::shared_ptr<VelmorLibrary> MakeModEntityLibrary(const std::string& file) {
  auto library = std::make_shared<VelmorModEntityObjectLibrary>(file);
  library->LoadLibrary(file);
  return library;
}

std::shared_ptr<VelmorLibrary> MakeModParticleSystemLibrary(const std::string& file) {
  auto library = std::make_shared<VelmorModParticleSystemObjectLibrary>(file);
  library->LoadLibrary(file);
  return library;
}

// Slots are addressed by the enum's value, not by the order of these lines. A new kind needs an
// entry here, a larger kCount and its own branches in Main and User.
void SetFactories(std::array<Kind, VelmorLibraryKinds::kCount>& kinds) {
  kinds[static_cast<std::size_t>(VelmorLibraryKind::Brush)].modFactory = &MakeModBrushLibrary;
  kinds[static_cast<std::size_t>(VelmorLibraryKind::Entity)].modFactory = &MakeModEntityLibrary;
  kinds[static_cast<std::size_t>(VelmorLibraryKind::Actor)].modFactory = &MakeModActorLibrary;
  kinds[static_cast<std::size_t>(VelmorLibraryKind::ParticleSystem)].modFactory =
      &MakeModParticleSystemLibrary;
}

// Built on first use, with its factories already set, so code running during static initialisation
// can call it whatever the order in which source files are initialised.
std::array<Kind, VelmorLibraryKinds::kCount>& Kinds() {
  static std::array<Kind, VelmorLibraryKinds::kCount> kinds = [] {
    std::array<Kind, VelmorLibraryKinds::kCount> fresh{};
    SetFactories(fresh);
    return fresh;
  }();
  return kinds;
}

// Assigning a fresh Kind also empties its factory, so the factories have to be set again
// afterwards. Without that second step MakeModLibrary would return null for all four kinds after a
// reset.
const velmor::ClassStateReset kKindsState("VelmorLibraryKinds", velmor::StateLayer::Game, [] {
  for (Kind& kind : Kinds()) kind = Kind{};
  SetFactories(Kinds());
});

// The checked access throws std::out_of_range for a value outside 0 to 3 instead of reading past
// the table.
Kind& Of(VelmorLibraryKind kind) {
  return Kinds().at(static_cast<std::size_t>(kind));
}

}  // namespace

// The built-in library is returned by address, so it is non-null for a kind that was not replaced.
// The last line serves replaced kinds and may return null, which callers have to check.
VelmorLibrary* VelmorLibraryKinds::Main(VelmorLibraryKind kind) {
  if (kind == VelmorLibraryKind::Brush && !Of(kind).replaced)
    return &VelmorBrushObjectLibrary::Main();
  if (kind == VelmorLibraryKind::Entity && !Of(kind).replaced)
    return &VelmorEntityObjectLibrary::Main();
  if (kind == VelmorLibraryKind::Actor && !Of(kind).replaced)
    return &VelmorActorObjectLibrary::Main();
  if (kind == VelmorLibraryKind::ParticleSystem && !Of(kind).replaced)
    return &VelmorParticleSystemObjectLibrary::Main();
  return Of(kind).main;
}

// Same choice as Main. The result says nothing about whether the user library has been loaded;
// Find tests that separately.
VelmorLibrary* VelmorLibraryKinds::User(VelmorLibraryKind kind) {
  if (kind == VelmorLibraryKind::Brush && !Of(kind).replaced)
    return &VelmorBrushObjectLibrary::User();
  if (kind == VelmorLibraryKind::Entity && !Of(kind).replaced)
    return &VelmorEntityObjectLibrary::User();
  if (kind == VelmorLibraryKind::Actor && !Of(kind).replaced)
    return &VelmorActorObjectLibrary::User();
  if (kind == VelmorLibraryKind::ParticleSystem && !Of(kind).replaced)
    return &VelmorParticleSystemObjectLibrary::User();
  return Of(kind).user;
}

// The caller keeps ownership, and both libraries must outlive their use here. Null is accepted and
// does not bring the built-in library back: with a null main, Find simply skips that step. The
// kind stays replaced until the class state is reset, and its mod factory is left as it is.
void VelmorLibraryKinds::SetLibraries(VelmorLibraryKind kind, VelmorLibrary* main,
                                      VelmorLibrary* user) {
  Of(kind).main = main;
  Of(kind).user = user;
  Of(kind).replaced = true;
}

std::shared_ptr<VelmorLibrary> VelmorLibraryKinds::MakeModLibrary(VelmorLibraryKind kind,
                                                                  const std::string& file) {
  const ModLibraryFactory& factory = Of(kind).modFactory;
  // An empty std::function tests false, so a kind without a factory gives null instead of throwing
  // std::bad_function_call.
  return factory ? factory(file) : nullptr;
}

// Passing an empty function leaves the kind without a mod library.
void VelmorLibraryKinds::SetModLibraryFactory(VelmorLibraryKind kind, ModLibraryFactory factory) {
  Of(kind).modFactory = std::move(factory);
}

// The first hit wins, so a mod can add objects but not override them: if the main library and the
// mod both have the same category and name, the main library's object is returned. The result is
// null when no library has it.
VelmorLibrary::Object VelmorLibraryKinds::Find(VelmorLibraryKind kind, const std::string& category,
                                               const std::string& name) {
  if (VelmorLibrary* main = Main(kind)) {
    if (auto found = main->GetObjectFromLibrary(category, name)) return found;
  }
  // The user libraries are never loaded in this game; one that is, is searched.
  VelmorLibrary* user = User(kind);
  if (user && user->Library) {
    if (auto found = user->GetObjectFromLibrary(category, name)) return found;
  }
  // Holding the shared pointer keeps the mod, and so its library, alive during the search. The
  // cast relies on the mod's `Libraries` array using the enum's order: brush 0, entity 1, actor 2,
  // particle system 3.
  if (auto mod = VelmorAvailableMod::Current()) {
    if (VelmorLibrary* library = mod->Library(static_cast<int>(kind))) {
      if (auto found = library->GetObjectFromLibrary(category, name)) return found;
    }
  }
  return nullptr;
}

int VelmorLibraryKinds::GetObjectDetails(VelmorLibraryKind kind, VelmorLibraryObject& object,
                                         std::string& name, std::string& category) {
  if (VelmorLibrary* main = Main(kind)) {
    main->GetObjectDetails(object, name, category);
  } else {
    // Without a main library, which only a replaced kind can lack, the names come straight from
    // the object's own catalogue fields.
    name = object.CatalogueName;
    category = object.CatalogueCategory;
  }
  return 0;
}

// The cast gives null both when nothing was found and when the object found is not a brush, so
// callers have a single case to test.
std::shared_ptr<VelmorBrush> VelmorBrushLibraryIndex::GetBrush(const std::string& category,
                                                               const std::string& name) {
  return std::dynamic_pointer_cast<VelmorBrush>(
      VelmorLibraryKinds::Find(VelmorLibraryKind::Brush, category, name));
}
int VelmorBrushLibraryIndex::GetObjectDetails(VelmorLibraryObject& object, std::string& name,
                                              std::string& category) {
  return VelmorLibraryKinds::GetObjectDetails(VelmorLibraryKind::Brush, object, name, category);
}

// Returned without a cast, so a caller that needs the concrete type has to convert it and check
// the result.
VelmorLibrary::Object VelmorEntityLibraryIndex::GetEntity(const std::string& category,
                                                          const std::string& name) {
  return VelmorLibraryKinds::Find(VelmorLibraryKind::Entity, category, name);
}
int VelmorEntityLibraryIndex::GetObjectDetails(VelmorLibraryObject& object, std::string& name,
                                               std::string& category) {
  return VelmorLibraryKinds::GetObjectDetails(VelmorLibraryKind::Entity, object, name, category);
}

VelmorLibrary::Object VelmorActorLibraryIndex::GetActor(const std::string& category,
                                                        const std::string& name) {
  return VelmorLibraryKinds::Find(VelmorLibraryKind::Actor, category, name);
}
int VelmorActorLibraryIndex::GetObjectDetails(VelmorLibraryObject& object, std::string& name,
                                              std::string& category) {
  return VelmorLibraryKinds::GetObjectDetails(VelmorLibraryKind::Actor, object, name, category);
}

VelmorLibrary::Object VelmorParticleSystemLibraryIndex::GetParticleSystem(
    const std::string& category, const std::string& name) {
  return VelmorLibraryKinds::Find(VelmorLibraryKind::ParticleSystem, category, name);
}
int VelmorParticleSystemLibraryIndex::GetObjectDetails(VelmorLibraryObject& object,
                                                       std::string& name, std::string& category) {
  return VelmorLibraryKinds::GetObjectDetails(VelmorLibraryKind::ParticleSystem, object, name,
                                              category);
}

std::shared_ptr<VelmorPrefab> VelmorPrefabLibraryIndex::GetPrefab(const std::string& category,
                                                                  const std::string& name) {
  // Goes directly to the prefab library, so SetLibraries and the current mod have no effect on
  // prefabs. An object of another type comes back as null, as for brushes.
  return std::dynamic_pointer_cast<VelmorPrefab>(
      VelmorPrefabObjectLibrary::Main().GetObjectFromLibrary(category, name));
}
int VelmorPrefabLibraryIndex::GetObjectDetails(VelmorLibraryObject& object, std::string& name,
                                               std::string& category) {
  VelmorPrefabObjectLibrary::Main().GetObjectDetails(object, name, category);
  return 0;
}
