// The level's object map (adding, look-ups, fan-outs), its per-step work, the turn-end arbitration
// over its objects and its teardown.

#include "game/world/level/VelmorLevel.h"

#include <vector>

#include "engine/render/entities/Velmor3DMesh.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/win32/Utility.h"
#include "game/actors/VelmorActor.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorAITrigger.h"
#include "game/tactics/VelmorCleanup.h"
#include "game/tactics/grid/PathCostLabel.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/tactics/sight/VelmorNewlyDiscoveredActor.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/items/VelmorInventoryEntity.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorArea.h"
#include "game/world/particles/VelmorBulletTrail.h"
#include "game/world/particles/VelmorParticleSystem.h"
#include "gui/gadgets/VelmorGUITextOverlay.h"
#include "gui/system/VelmorInterface.h"

namespace {

// Counts level objects in memory: up in the constructor, down in the destructor. A level that has
// been through Destroy but is still held by a shared pointer goes on counting.
int g_liveLevels = 0;

}  // namespace

VelmorLevel::VelmorLevel() {
  SetObjectType();
  ++g_liveLevels;
}

VelmorLevel::~VelmorLevel() {
  --g_liveLevels;
  TDebugger::DebugLog("VelmorLevel->Delete");
}

int VelmorLevel::GetResourceUse() {
  return g_liveLevels;
}

// Starts with an empty record of taken numbers, so nothing is remembered between calls. Code
// adding many objects with the same stem can pass one record to the other overload and save
// repeated searches.
int VelmorLevel::AddObject(const std::shared_ptr<VelmorBaseObject>& object) {
  TakenNumbers none;
  return AddObject(object, none);
}

// Takes the object into the level under a name no other entry has, renaming it if need be. A null
// object is ignored.
int VelmorLevel::AddObject(const std::shared_ptr<VelmorBaseObject>& object, TakenNumbers& taken) {
  if (!object) return 0;
  // shared_from_this needs a level already owned by a shared pointer, so objects cannot be added
  // from the constructor.
  object->ParentToLevel(std::static_pointer_cast<VelmorLevel>(shared_from_this()));
  std::string name = object->getName();
  if (ObjectList.count(name)) {
    // Door -> Door1, Door3 -> Door4: the trailing number raised until the name is free.
    const long long start = static_cast<long long>(NumericSuffix(name)) + 1;
    const std::string stem = StripNumericSuffix(name);
    // For each stem the record keeps one run of numbers known to be taken, first included and end
    // excluded.
    auto& [first, end] = taken[stem];
    // A start inside the run jumps to its end: with the run 1 to 3 (end 4), another Door begins at
    // 4 without trying Door1 to Door3. The map is still asked afterwards, so an outdated run may
    // skip a free number but cannot produce a duplicate.
    long long n = start >= first && start < end ? end : start;
    while (ObjectList.count(stem + std::to_string(n))) ++n;
    // start .. n are taken now; joined to the run when they meet it.
    if (start >= first && start <= end) {
      // With first 1 and end 4, a start of 2 that settles on 4 stretches the run to end 5.
      end = n + 1;
    } else {
      // Only one run is kept per stem, so a start away from it, say 10 against 1 to 3, replaces
      // it. Forgetting the old run costs time, not correctness.
      first = start;
      end = n + 1;
    }
    name = stem + std::to_string(n);
    // The object takes the new name too, so that its own name and its key in the map agree.
    object->setName(name);
  }
  ObjectList[name] = object;
  return 0;
}

namespace {

template <class T>
std::shared_ptr<T> Find(const VelmorLevel::ObjectMap& objects, const std::string& name) {
  // A name held by an object of another type gives null, just as an unknown name does, so the
  // typed look-ups cannot tell the two apart.
  auto it = objects.find(name);
  return it == objects.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
}

}  // namespace

std::shared_ptr<VelmorActor> VelmorLevel::GetActor(const std::string& name) const {
  return Find<VelmorActor>(ObjectList, name);
}

std::shared_ptr<VelmorEntity> VelmorLevel::GetEntity(const std::string& name) const {
  return Find<VelmorEntity>(ObjectList, name);
}

std::shared_ptr<VelmorArea> VelmorLevel::GetArea(const std::string& name) const {
  return Find<VelmorArea>(ObjectList, name);
}

std::shared_ptr<VelmorWeapon> VelmorLevel::GetWeapon(const std::string& name) const {
  return Find<VelmorWeapon>(ObjectList, name);
}

std::shared_ptr<VelmorInventoryEntity> VelmorLevel::GetInventoryEntity(
    const std::string& name) const {
  return Find<VelmorInventoryEntity>(ObjectList, name);
}

std::shared_ptr<VelmorParticleSystem> VelmorLevel::GetParticleSystem(
    const std::string& name) const {
  return Find<VelmorParticleSystem>(ObjectList, name);
}

int VelmorLevel::Update(float /*delta*/) {
  if (!WeatherPS || !VelmorGame::GameCamera) return 0;
  float x = 0.0f, y = 0.0f, z = 0.0f;
  // The weather effect is moved to the camera at each update, so it surrounds the viewer wherever
  // the camera goes.
  VelmorGame::GameCamera->GetWorldPosition(x, y, z);
  WeatherPS->SetPosition(x, y, z);
  return 0;
}

// The level answers with a fixed transform here and in the next three methods: the origin, scale 1
// and the identity rotation (0, 0, 0, 1).
int VelmorLevel::GetPosition(float& x, float& y, float& z) {
  x = y = z = 0.0f;
  return 0;
}

int VelmorLevel::GetGlobalPosition(float& x, float& y, float& z) {
  x = y = z = 0.0f;
  return 0;
}

int VelmorLevel::GetScale(float& x, float& y, float& z) {
  x = y = z = 1.0f;
  return 0;
}

int VelmorLevel::GetQuaternionRotations(float& x, float& y, float& z, float& w) {
  x = y = z = 0.0f;
  w = 1.0f;
  return 0;
}

// The fan-outs: the same operation on every object, in name order.
int VelmorLevel::EnableBase() {
  ForEachObject([](VelmorBaseObject& o) { o.EnableBase(); });
  return 0;
}

int VelmorLevel::DisableBase() {
  ForEachObject([](VelmorBaseObject& o) { o.DisableBase(); });
  return 0;
}

int VelmorLevel::EnableShadow() {
  ForEachObject([](VelmorBaseObject& o) { o.EnableShadow(); });
  return 0;
}

int VelmorLevel::DisableShadow() {
  ForEachObject([](VelmorBaseObject& o) { o.DisableShadow(); });
  return 0;
}

int VelmorLevel::EnablePhysics() {
  ForEachObject([](VelmorBaseObject& o) { o.EnablePhysics(); });
  return 0;
}

int VelmorLevel::DisablePhysics() {
  ForEachObject([](VelmorBaseObject& o) { o.DisablePhysics(); });
  return 0;
}

int VelmorLevel::EnableBoundingBoxes() {
  ForEachObject([](VelmorBaseObject& o) { o.EnableBoundingBoxes(); });
  return 0;
}

int VelmorLevel::DisableBoundingBoxes() {
  ForEachObject([](VelmorBaseObject& o) { o.DisableBoundingBoxes(); });
  return 0;
}

int VelmorLevel::EnableDynamicShadows() {
  ForEachObject([](VelmorBaseObject& o) { o.EnableDynamicShadows(); });
  return 0;
}

int VelmorLevel::DisableDynamicShadows() {
  ForEachObject([](VelmorBaseObject& o) { o.DisableDynamicShadows(); });
  return 0;
}

int VelmorLevel::EnableDynamicLighting() {
  ForEachObject([](VelmorBaseObject& o) { o.EnableDynamicLighting(); });
  return 0;
}

int VelmorLevel::DisableDynamicLighting() {
  ForEachObject([](VelmorBaseObject& o) { o.DisableDynamicLighting(); });
  return 0;
}

int VelmorLevel::ExportResourceList(std::map<std::string, std::string>& resources) {
  // The objects write into one shared map, so a key that several of them use appears once.
  ForEachObject([&](VelmorBaseObject& o) { o.ExportResourceList(resources); });
  return 0;
}

int VelmorLevel::Enable() {
  ForEachObject([](VelmorBaseObject& o) { o.Enable(); });
  return 0;
}

int VelmorLevel::Disable() {
  ForEachObject([](VelmorBaseObject& o) { o.Disable(); });
  return 0;
}

int VelmorLevel::EnableDevMode() {
  DevModeEnabled = 1;
  if (PathSystem) {
    // The editor works on the level itself: the tactical grid and the planned path step aside.
    if (VelmorPathSystem::TileMesh()) PathSystem->DisableTileMesh();
    if (PathSystem->CurrentPathMesh) PathSystem->CurrentPathMesh->Disable(0);
    if (const auto label = velmor::pathdisplay::CostLabel()) {
      label->Hide();
      label->Disable(0);
    }
  }
  ForEachObject([](VelmorBaseObject& o) { o.EnableDevMode(); });
  return 0;
}

// Brings back what EnableDevMode put aside. Each part is checked again, because the grid, the
// planned path or the label may not exist.
int VelmorLevel::DisableDevMode() {
  DevModeEnabled = 0;
  if (PathSystem) {
    if (VelmorPathSystem::TileMesh()) PathSystem->EnableTileMesh();
    if (PathSystem->CurrentPathMesh) PathSystem->CurrentPathMesh->Enable();
    if (const auto label = velmor::pathdisplay::CostLabel()) {
      label->Show();
      label->Enable(0, 0);
    }
  }
  ForEachObject([](VelmorBaseObject& o) { o.DisableDevMode(); });
  return 0;
}

// Asks in name order and stops at the first refusal, so the log names one object even if several
// would refuse, and the later ones are not asked.
int VelmorLevel::IsHappyToEndTurn(int longWait) {
  for (const auto& [name, object] : ObjectList) {
    if (object && object->IsHappyToEndTurn(longWait) == 0) {
      TDebugger::DebugLog("Object: " + name + " says NO!");
      return 0;
    }
  }
  // Even when the objects agree, a bullet trail still in existence holds the turn open.
  return VelmorBulletTrail::AnyExist() ? 0 : 1;
}

// A looser test than IsHappyToEndTurn: the objects are not asked, and only a bullet trail or a
// falling actor gives 0.
int VelmorLevel::CanForceTurnEnd() {
  return VelmorBulletTrail::AnyExist() || VelmorActor::AnyFalling() ? 0 : 1;
}

// Does not ask CanForceTurnEnd itself; that check is left to the caller.
int VelmorLevel::ForceTurnEnd() {
  ForEachObject([](VelmorBaseObject& o) { o.ForceTurnEnd(); });
  return 0;
}

int VelmorLevel::Destroy() {
  // The teardown lets go of the game's current level, which may be this one.
  const auto keepAlive = weak_from_this().lock();
  VelmorCleanup::CleanupAll(1);
  // Here and below, a member is reset after its Destroy, so a second call passes over it.
  if (WeatherPS) {
    WeatherPS->Destroy();
    WeatherPS.reset();
  }
  if (PathSystem) {
    PathSystem->Destroy();
    PathSystem.reset();
  }
  if (Pivot) {
    Pivot->Destroy(1, 0);
    Pivot.reset();
  }
  // These two are class-wide lists, emptied before the level's objects are destroyed.
  VelmorNewlyDiscoveredActor::Clear();
  VelmorAITriggerManager::ClearAll();
  // Each object's Destroy takes it out of this very map.
  ForEachObject([](VelmorBaseObject& o) { o.Destroy(); });
  // Drops any entry that an object's Destroy left behind, and with it the map's hold on that
  // object.
  ObjectList.clear();
  // The script machine goes after the objects, so it still exists while their Destroy runs.
  if (VM) {
    // A screen the level's script opened (the tutorial's messages) goes with the level: left up,
    // it would stay drawn over the menus and every mission played after it.
    for (const std::weak_ptr<VelmorInterface>& imported : VM->ImportedScreens) {
      // The list holds weak pointers: a screen that is already gone fails to lock and is skipped.
      if (const std::shared_ptr<VelmorInterface> screen = imported.lock()) screen->Destroy();
    }
    VM->ImportedScreens.clear();
    VM->UnloadStandardBindings();
    VM->Destroy();
    VM.reset();
  }
  // Runs once the objects, the path system and the script machine have been let go, so what they
  // held is no longer counted as in use by this level.
  CheckUnloadedResources();
  return VelmorBaseObject::Destroy();
}
