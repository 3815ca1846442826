#include "platform/gfx/core/ObjectTable.h"

#include <algorithm>
#include <array>

namespace platform::gfx {

namespace {

// Per kind, the tables in the order they were made; the newest one answers. A table made while
// another of its kind exists (a test's own) shadows it until it goes.
// Never destroyed: tables held by other static objects unregister during static destruction.
using RegistryLists =
    std::array<std::vector<ObjectTableBase*>, static_cast<std::size_t>(ObjectKind::Count)>;
RegistryLists& Registry() {
  static auto* tables = new RegistryLists();
  return *tables;
}

const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}

}  // namespace

ObjectTableBase::ObjectTableBase(ObjectKind kind) : kind_(kind) {
  if (kind != ObjectKind::None && kind != ObjectKind::Count)
    Registry()[static_cast<std::size_t>(kind)].push_back(this);
}

ObjectTableBase::~ObjectTableBase() {
  if (kind_ != ObjectKind::None && kind_ != ObjectKind::Count) {
    auto& list = Registry()[static_cast<std::size_t>(kind_)];
    std::erase(list, this);
  }
}

ObjectTableBase* TableOf(ObjectKind kind) {
  if (kind == ObjectKind::None || kind == ObjectKind::Count) return nullptr;
  const auto& list = Registry()[static_cast<std::size_t>(kind)];
  return list.empty() ? nullptr : list.back();
}

int ObjectTableBase::FindByName(std::string_view name) const {
  for (const auto& [id, n] : names_)
    if (n == name) return id;
  return 0;
}

const std::string& ObjectTableBase::Name(int id) const {
  auto it = names_.find(id);
  return it == names_.end() ? EmptyText() : it->second;
}

bool ObjectTableBase::SetName(int id, std::string name) {
  if (!Contains(id)) return false;
  if (name.empty())
    names_.erase(id);
  else
    names_[id] = std::move(name);
  return true;
}

int ObjectTableBase::AddSlot(void* object, std::string name) {
  if (!object) return 0;
  slots_.push_back(object);
  ++changes_;
  int id = static_cast<int>(slots_.size());
  living_.push_back(id);
  if (!name.empty()) names_[id] = std::move(name);
  return id;
}

void* ObjectTableBase::TakeSlot(int id) {
  void* p = Object(id);
  if (!p) return nullptr;
  slots_[static_cast<std::size_t>(id - 1)] = nullptr;
  ++changes_;
  living_.erase(std::lower_bound(living_.begin(), living_.end(), id));
  names_.erase(id);
  return p;
}

int NewSharedId() {
  static int next = 0;
  return ++next;
}

}  // namespace platform::gfx
