/*
 * Base of the 3D entities: keeps each one in either the static or the dynamic list and manages its
 * slot in the shared tween records. Dynamic entities hold a slot, and the capture and tween walks
 * work on those records, not on the lists. Becoming static or being destroyed gives the slot up
 * but saves its poses, and becoming dynamic again hands them back.
 */
#include "engine/render/entities/Velmor3DEntity.h"

#include <new>

#include "engine/render/entities/Velmor3DTweenRecords.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"

Velmor3DEntity::Velmor3DEntity() {
  // The side bytes still hold what the place's last occupant knew.
  if (void* side = velmor::EntitySideBytes(this)) new (side) KnownTransformValues{};
  DynamicList().PushBack(DynamicLink);
  // A new entity has no captured pose to interpolate from.
  DoNotTween = 1;
  JoinTweenRecords();
}

Velmor3DEntity::~Velmor3DEntity() {
  // The poses would die with the object, so they are not saved.
  LeaveTweenRecords(false);
}

Velmor3DEntity::List& Velmor3DEntity::StaticList() {
  // Never deleted, so entities destroyed during program exit can still unlink from it. DynamicList
  // does the same.
  static List* list = new List;
  return *list;
}

Velmor3DEntity::List& Velmor3DEntity::DynamicList() {
  static List* list = new List;
  return *list;
}

CTVMathLibrary& Velmor3DEntity::Maths() {
  if (VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get()) {
    if (engine->TVMathLibrary) return *engine->TVMathLibrary;
  }
  // Used while there is no engine or it has no maths library; made once and kept.
  static CTVMathLibrary* own = new CTVMathLibrary;
  return *own;
}

const Velmor3DTweenRecord* Velmor3DEntity::TweenState() const {
  // Null while no slot is held, as after SetStatic or Destroy.
  if (TweenSlot < 0) return nullptr;
  return &Velmor3DTweenRecords::Get().Records()[static_cast<std::size_t>(TweenSlot)];
}

void Velmor3DEntity::JoinTweenRecords() {
  // Leaving first means an entity that is already dynamic never holds two slots. Its poses pass
  // through LeftPoses into the new record.
  LeaveTweenRecords(true);
  TweenSlot = Velmor3DTweenRecords::Get().Add(*this, TweenKind, LeftPoses.get());
  LeftPoses.reset();
}

void Velmor3DEntity::LeaveTweenRecords(bool keepPoses) {
  if (TweenSlot < 0) return;
  Velmor3DTweenRecords& store = Velmor3DTweenRecords::Get();
  // The poses are copied before Remove, since the slot is no longer this entity's afterwards.
  if (keepPoses)
    LeftPoses =
        std::make_unique<Velmor3DTweenPoses>(store.PosesAt(static_cast<std::size_t>(TweenSlot)));
  store.Remove(TweenSlot);
  TweenSlot = -1;
}

const Velmor3DTweenPoses* Velmor3DEntity::TweenPoses() const {
  if (TweenSlot < 0) return nullptr;
  return &Velmor3DTweenRecords::Get().PosesAt(static_cast<std::size_t>(TweenSlot));
}

void Velmor3DEntity::SetTweenKind(const Velmor3DTweenKind* kind) {
  // Kept here too, so that a later join uses it even if no slot is held now.
  TweenKind = kind;
  if (TweenSlot >= 0) Velmor3DTweenRecords::Get().SetKind(TweenSlot, kind);
}

int Velmor3DEntity::ToggleEnabled() {
  Enabled = Enabled ? 0 : 1;
  return 0;
}

int Velmor3DEntity::SetStatic() {
  // Unlinking from both lists first keeps the entity in one list only; a repeated call just moves
  // it to the end.
  DynamicLink.Unlink();
  StaticLink.Unlink();
  StaticList().PushBack(StaticLink);
  LeaveTweenRecords(true);
  Static = 1;
  return 0;
}

int Velmor3DEntity::SetDynamic() {
  DynamicLink.Unlink();
  StaticLink.Unlink();
  DynamicList().PushBack(DynamicLink);
  DoNotTween = 1;
  JoinTweenRecords();
  Static = 0;
  return 0;
}

int Velmor3DEntity::Destroy(int /*mode*/, int /*keepBrushes*/) {
  DynamicLink.Unlink();
  StaticLink.Unlink();
  // The object itself lives on after this, and its saved poses are there if SetDynamic is called
  // later.
  LeaveTweenRecords(true);
  return 0;
}

// ---- The walks ----
//
// Kept beside the steps (Velmor3DTweenRecords), which they inline.

int Velmor3DEntity::CaptureAllDynamic_Begin() {
  Velmor3DTweenRecords::Get().CaptureBeginAll();
  return 0;
}

int Velmor3DEntity::CaptureAllDynamic_End() {
  Velmor3DTweenRecords::Get().CaptureEndAll();
  return 0;
}

int Velmor3DEntity::TweenAll(float f) {
  return Velmor3DTweenRecords::Get().TweenAll(f);
}

namespace {

// One step on this entity's own record, bracketed like a walk.
template <class Step>
int OnOwnRecord(int slot, Step step) {
  if (slot < 0) return 0;
  Velmor3DTweenRecords& store = Velmor3DTweenRecords::Get();
  // The step runs between BeginWalk and EndWalk, as the store expects of a full walk.
  store.BeginWalk();
  step(store, static_cast<std::size_t>(slot));
  store.EndWalk();
  return 0;
}

}  // namespace

int Velmor3DEntity::CaptureBeginRecord() {
  return OnOwnRecord(TweenSlot, [](Velmor3DTweenRecords& s, std::size_t i) {
    // A record without a kind is skipped, here and in the two steps below.
    if (s.HasKind(i)) s.CaptureBegin(i);
  });
}

int Velmor3DEntity::CaptureEndRecord() {
  return OnOwnRecord(TweenSlot, [](Velmor3DTweenRecords& s, std::size_t i) {
    if (s.HasKind(i)) s.CaptureEnd(i);
  });
}

int Velmor3DEntity::TweenRecord(float f) {
  return OnOwnRecord(TweenSlot, [f](Velmor3DTweenRecords& s, std::size_t i) {
    if (s.HasKind(i)) s.Tween(i, f);
  });
}

int Velmor3DEntity::Enable() {
  Enabled = 1;
  return 0;
}

int Velmor3DEntity::Disable(int /*unused*/) {
  Enabled = 0;
  return 0;
}
