#include "engine/objects/VelmorScriptableObject.h"

#include <climits>
#include <unordered_map>

#include "foundation/core/ClassStateRegistry.h"
#include "foundation/core/Error.h"

namespace {

struct HandleEntry {
  VelmorScriptableObject* object = nullptr;
  // Empty for objects that are not shared-owned.
  std::shared_ptr<VelmorScriptableObject> keep;
};

struct HandleTable {
  std::unordered_map<int, HandleEntry> entries;
  int next = 1;
};

// Never destroyed: objects still holding handles at exit must not outlive a destroyed table.
HandleTable& Table() {
  static HandleTable* table = new HandleTable;
  return *table;
}

// Takes the table's reference out of the entry so the caller decides when it is dropped.
std::shared_ptr<VelmorScriptableObject> Release(int handle) {
  auto& entries = Table().entries;
  auto it = entries.find(handle);
  if (it == entries.end()) return nullptr;
  std::shared_ptr<VelmorScriptableObject> keep = std::move(it->second.keep);
  entries.erase(it);
  return keep;
}

// What scripts still hold goes with the rest of the class-wide state. The table holds objects of
// the layers above (screens, gadgets, soldiers), so it lets them go with the screens, before the
// game and the toolkit, while every list they leave is still there. Handle numbers go on
// counting: none is ever reused.
const velmor::ClassStateReset kHandleState("VelmorScriptableObject handles",
                                           velmor::StateLayer::Screens, [] {
                                             auto held = std::move(Table().entries);
                                             Table().entries.clear();
                                             for (auto& [handle, entry] : held) {
                                               entry.object->IntHandle = 0;
                                             }
                                             held.clear();
                                           });

}  // namespace

VelmorScriptableObject::~VelmorScriptableObject() {
  if (IntHandle != 0) {
    // Only an object the table did not keep alive can get here with a handle; its reference (if
    // any) is already gone, so dropping the result cannot recurse into this destructor.
    Release(IntHandle);
    IntHandle = 0;
  }
}

int VelmorScriptableObject::Destroy() {
  if (IntHandle != 0) {
    std::shared_ptr<VelmorScriptableObject> keep = Release(IntHandle);
    IntHandle = 0;
    // `keep` may be the last reference: the object then goes when this function returns.
  }
  return 0;
}

int VelmorScriptableObject::GetIntHandle() {
  if (IntHandle == 0) {
    HandleTable& table = Table();
    if (table.next == INT_MAX) throw velmor::RuntimeError("Script handles exhausted");
    HandleEntry entry;
    entry.object = this;
    entry.keep = weak_from_this().lock();
    int handle = table.next++;
    table.entries.emplace(handle, std::move(entry));
    IntHandle = handle;
  }
  return IntHandle;
}

std::shared_ptr<VelmorScriptableObject> VelmorScriptableObject::FromIntHandle(long long handle) {
  if (handle <= 0 || handle > INT_MAX) return nullptr;
  auto& entries = Table().entries;
  auto it = entries.find(static_cast<int>(handle));
  if (it == entries.end()) return nullptr;
  if (it->second.keep) return it->second.keep;
  // Not shared-owned: hand out the address without ownership (aliasing an empty owner).
  return std::shared_ptr<VelmorScriptableObject>(std::shared_ptr<VelmorScriptableObject>(),
                                                 it->second.object);
}
