#include "engine/render/entities/Velmor3DEntity.h"

#include <cmath>

#include "engine/render/entities/Velmor3DTweenRecords.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"

Velmor3DEntity::Velmor3DEntity() {
  DynamicList().PushBack(DynamicLink);
  DoNotTween = 1;
  JoinTweenRecords();
}

Velmor3DEntity::~Velmor3DEntity() {
  LeaveTweenRecords(false);
}

Velmor3DEntity::List& Velmor3DEntity::StaticList() {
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
  static CTVMathLibrary* own = new CTVMathLibrary;
  return *own;
}

const Velmor3DTweenRecord* Velmor3DEntity::TweenState() const {
  if (TweenSlot < 0) return nullptr;
  return &Velmor3DTweenRecords::Get().Records()[static_cast<std::size_t>(TweenSlot)];
}

void Velmor3DEntity::JoinTweenRecords() {
  LeaveTweenRecords(true);
  TweenSlot = Velmor3DTweenRecords::Get().Add(*this, TweenKind, LeftPoses.get());
  LeftPoses.reset();
}

void Velmor3DEntity::LeaveTweenRecords(bool keepPoses) {
  if (TweenSlot < 0) return;
  Velmor3DTweenRecords& store = Velmor3DTweenRecords::Get();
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
  TweenKind = kind;
  if (TweenSlot >= 0) Velmor3DTweenRecords::Get().SetKind(TweenSlot, kind);
}

int Velmor3DEntity::ToggleEnabled() {
  Enabled = Enabled ? 0 : 1;
  return 0;
}

int Velmor3DEntity::SetStatic() {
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
  LeaveTweenRecords(true);
  return 0;
}

// ---- The walks ----
//
// The records are walked by index: the steps themselves never add or remove an entity, but a kind
// without a tween kind runs its own virtual member, which might.

namespace {

constexpr std::size_t kPrefetchAhead = 8;

// skipSettled: the step does nothing on a record that is settled and knows its object (true of
// both captures, and of a tween by a fraction of 0 or more: see Velmor3DTweenRecords), and most
// walks find most records so, so the walk passes them over itself instead of calling the step;
// a settled record that learns again from its target alone (IdleAfterRefresh) is passed too.
template <class Step>
int WalkRecords(bool skipSettled, Step step) {
  Velmor3DTweenRecords& store = Velmor3DTweenRecords::Get();
  std::vector<Velmor3DTweenRecord>& records = store.Records();
  store.BeginWalk();
  int visited = 0;
  for (std::size_t i = 0; i < records.size(); ++i, ++visited) {
    // The records are contiguous, the transforms they reach are not: ask for the transform of a
    // record a few places ahead while this one is worked on, for writing (a record that did not
    // settle is written back by both the capture's start and the tween), unless no step will read
    // or write it there (the record settled and its transform has not changed since the record
    // saw it). A stale address is harmless here: a prefetch never faults, and the change counts
    // live in pool blocks that are never freed.
    if (i + kPrefetchAhead < records.size() && !store.Idle(i + kPrefetchAhead)) {
      const Velmor3DTweenTarget& ahead = store.TargetAt(i + kPrefetchAhead);
      if (!store.SettledAt(i + kPrefetchAhead) || !ahead.Change || *ahead.Change != ahead.Seen)
        __builtin_prefetch(ahead.Transform, 1);
    }
    if (skipSettled && store.IdleAfterRefresh(i)) continue;
    step(store, i);
  }
  store.EndWalk();
  return visited;
}

}  // namespace

int Velmor3DEntity::CaptureAllDynamic_Begin() {
  WalkRecords(true, [](Velmor3DTweenRecords& store, std::size_t i) {
    if (store.HasKind(i))
      store.CaptureBegin(i);
    else
      store.Records()[i].Entity->Capture_Begin();
  });
  return 0;
}

int Velmor3DEntity::CaptureAllDynamic_End() {
  WalkRecords(true, [](Velmor3DTweenRecords& store, std::size_t i) {
    if (store.HasKind(i))
      store.CaptureEnd(i);
    else
      store.Records()[i].Entity->Capture_End();
  });
  return 0;
}

int Velmor3DEntity::TweenAll(float f) {
  return WalkRecords(std::isfinite(f) && f >= 0, [f](Velmor3DTweenRecords& store, std::size_t i) {
    if (store.HasKind(i))
      store.Tween(i, f);
    else
      store.Records()[i].Entity->Tween(f);
  });
}

namespace {

// One step on this entity's own record, bracketed like a walk.
template <class Step>
int OnOwnRecord(int slot, Step step) {
  if (slot < 0) return 0;
  Velmor3DTweenRecords& store = Velmor3DTweenRecords::Get();
  store.BeginWalk();
  step(store, static_cast<std::size_t>(slot));
  store.EndWalk();
  return 0;
}

}  // namespace

int Velmor3DEntity::CaptureBeginRecord() {
  return OnOwnRecord(TweenSlot, [](Velmor3DTweenRecords& s, std::size_t i) {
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
