/*
 * Keeps objects in numbered slots and records which table currently answers for each kind. An id
 * is the slot's position counted from 1, so 0 can mean "none". AddSlot appends and TakeSlot
 * empties a slot without removing it, which keeps the ids of the other objects unchanged. Tables
 * enter the registry when constructed and leave it when destroyed.
 */
#include "platform/gfx/ObjectTable.h"

#include <array>

namespace platform::gfx {

namespace {

// Per kind, the tables in the order they were made; the newest one answers. A table made while
// another of its kind exists (a test's own) shadows it until it goes.
std::array<std::vector<ObjectTableBase*>, static_cast<std::size_t>(ObjectKind::Count)>& Registry() {
  // Built on first use, so a table constructed during static initialisation already finds it.
  static std::array<std::vector<ObjectTableBase*>, static_cast<std::size_t>(ObjectKind::Count)> tables;
  return tables;
}

const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}

}  // namespace

ObjectTableBase::ObjectTableBase(ObjectKind kind) : kind_(kind) {
  // None and Count have no list; Count would index one past the end of the array.
  if (kind != ObjectKind::None && kind != ObjectKind::Count)
    Registry()[static_cast<std::size_t>(kind)].push_back(this);
}

ObjectTableBase::~ObjectTableBase() {
  if (kind_ != ObjectKind::None && kind_ != ObjectKind::Count) {
    auto& list = Registry()[static_cast<std::size_t>(kind_)];
    // Erases by value, not from the back, so tables of one kind may be destroyed in any order.
    std::erase(list, this);
  }
}

ObjectTableBase* TableOf(ObjectKind kind) {
  if (kind == ObjectKind::None || kind == ObjectKind::Count) return nullptr;
  const auto& list = Registry()[static_cast<std::size_t>(kind)];
  return list.empty() ? nullptr : list.back();
}

std::vector<int> ObjectTableBase::Ids() const {
  std::vector<int> ids;
  ids.reserve(static_cast<std::size_t>(living_));
  for (int id = 1; id <= static_cast<int>(slots_.size()); ++id)
    if (Slot(id)) ids.push_back(id);
  return ids;
}

int ObjectTableBase::LastId() const {
  for (int id = static_cast<int>(slots_.size()); id >= 1; --id)
    if (Slot(id)) return id;
  return 0;
}

// With duplicate names the lowest id wins.
int ObjectTableBase::FindByName(std::string_view name) const {
  for (int id = 1; id <= static_cast<int>(slots_.size()); ++id)
    if (const SlotData* s = Slot(id); s && s->name == name) return id;
  return 0;
}

// The reference points into the slot, so do not keep it across changes to the table.
const std::string& ObjectTableBase::Name(int id) const {
  const SlotData* s = Slot(id);
  return s ? s->name : EmptyText();
}

bool ObjectTableBase::SetName(int id, std::string name) {
  SlotData* s = Slot(id);
  if (!s) return false;
  s->name = std::move(name);
  return true;
}

int ObjectTableBase::AddSlot(void* object, std::string name) {
  if (!object) return 0;
  slots_.push_back(SlotData{object, std::move(name)});
  ++living_;
  // The size after appending is the id: the third object gets 3 even if the first was already
  // taken out.
  return static_cast<int>(slots_.size());
}

// Hands the pointer back without deleting it; destroying the object is up to the caller.
void* ObjectTableBase::TakeSlot(int id) {
  SlotData* s = Slot(id);
  if (!s) return nullptr;
  void* p = s->object;
  s->object = nullptr;
  s->name.clear();
  s->name.shrink_to_fit();
  --living_;
  return p;
}

int NewSharedId() {
  static int next = 0;
  return ++next;
}

}  // namespace platform::gfx
