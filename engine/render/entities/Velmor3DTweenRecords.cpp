#include "engine/render/entities/Velmor3DTweenRecords.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/render/entities/Velmor3DEntity.h"
#include "foundation/tv3d65/core/CTVMathLibrary.h"
#include "platform/gfx/core/SceneTransform.h"

namespace {

using Kind = Velmor3DTweenKind;

// Bit for bit: a write of the same bits leaves an engine object as it is, whatever the values.
bool Same(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
bool Same(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b) {
  return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z);
}
bool Same(const cTV_3DQUATERNION& a, const cTV_3DQUATERNION& b) {
  return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z) && Same(a.w, b.w);
}

// The parts of `next` that differ, bit for bit, from what the engine object shows.
unsigned Differing(const Velmor3DPose& shown, const Velmor3DPose& next, bool scale) {
  unsigned parts = 0;
  if (!Same(shown.Position, next.Position)) parts |= Kind::kPosition;
  if (!Same(shown.Rotation, next.Rotation)) parts |= Kind::kRotation;
  if (scale && !Same(shown.Scale, next.Scale)) parts |= Kind::kScale;
  return parts;
}

unsigned AllParts(bool scale) {
  return Kind::kPosition | Kind::kRotation | (scale ? Kind::kScale : 0u);
}

void CopyParts(Velmor3DPose& to, const Velmor3DPose& from, bool scale) {
  to.Position = from.Position;
  to.Rotation = from.Rotation;
  if (scale) to.Scale = from.Scale;
}

}  // namespace

bool Velmor3DTweenRecords::Write(Velmor3DTweenRecord& r, const Velmor3DPose& pose, unsigned parts) {
  const Velmor3DTweenKind& kind = *r.Kind;
  if (!kind.Reach) return kind.Write(*r.Entity, pose, parts, r.Shown);
  if (!Reached(r)) return false;
  platform::gfx::TransformValues* t = r.Target.Transform;
  if (parts & Kind::kPosition) {
    if (t) t->SetPosition(ToGfx(pose.Position));
    r.Shown.Position = pose.Position;
  }
  if (parts & Kind::kRotation) {
    if (t) t->SetRotation(ToGfx(pose.Rotation));
    r.Shown.Rotation = pose.Rotation;
  }
  if (kind.Scale && (parts & Kind::kScale)) {
    if (t) t->SetScale(ToGfx(pose.Scale));
    r.Shown.Scale = pose.Scale;
  }
  r.Target.Seen = t ? t->LastChange() : 0;
  return true;
}

bool Velmor3DTweenRecords::ReadInto(Velmor3DTweenRecord& r, bool scale) {
  const Velmor3DTweenKind& kind = *r.Kind;
  Velmor3DPose now = r.TweenTo;
  if (!kind.Reach) {
    if (!kind.Read(*r.Entity, now)) return false;
  } else {
    if (!Reached(r)) return false;
    if (const platform::gfx::TransformValues* t = r.Target.Transform) {
      // Both copies load from the object itself: copying the record's just-stored fields as whole
      // values stalls on the store buffer, which showed as most of a capture walk's time.
      r.TweenTo.Position = FromGfx(t->Position());
      r.Shown.Position = FromGfx(t->Position());
      r.TweenTo.Rotation = FromGfx(t->Rotation());
      r.Shown.Rotation = FromGfx(t->Rotation());
      if (scale) {
        r.TweenTo.Scale = FromGfx(t->Scale());
        r.Shown.Scale = FromGfx(t->Scale());
      }
      r.Target.Seen = t->LastChange();
      return true;
    }
    // A dead handle reads as the getters' neutral values.
    now.Position = {};
    now.Rotation = FromGfx(platform::gfx::Quat::Identity());
    now.Scale = {};
  }
  CopyParts(r.TweenTo, now, scale);
  CopyParts(r.Shown, now, scale);
  return true;
}

// Never destroyed: an entity released during static destruction still finds its record. Not
// reset with the class-wide state either: the records belong to living entities, which leave
// them themselves, and an epoch set back could make stale knowledge look current.
Velmor3DTweenRecords& Velmor3DTweenRecords::Get() {
  static auto* store = new Velmor3DTweenRecords;
  return *store;
}

int Velmor3DTweenRecords::Add(Velmor3DEntity& entity, const Velmor3DTweenKind* kind) {
  Velmor3DTweenRecord& r = records_.emplace_back();
  marks_.push_back(0);
  r.Entity = &entity;
  r.Kind = kind;
  r.DoNotTween = entity.DoNotTween;
  return static_cast<int>(records_.size()) - 1;
}

void Velmor3DTweenRecords::Remove(int slot) {
  const auto at = static_cast<std::size_t>(slot);
  if (at + 1 != records_.size()) {
    records_[at] = records_.back();
    marks_[at] = marks_.back();
    records_[at].Entity->TweenSlot = slot;
  }
  records_.pop_back();
  marks_.pop_back();
}

void Velmor3DTweenRecords::BeginWalk() {
  maths_ = &Velmor3DEntity::Maths();
  if (platform::gfx::SceneTransform::ChangeCount() != changesAfterLastWalk_) ++epoch_;
}

void Velmor3DTweenRecords::EndWalk() {
  changesAfterLastWalk_ = platform::gfx::SceneTransform::ChangeCount();
}

bool Velmor3DTweenRecords::Reached(Velmor3DTweenRecord& r) {
  if (reached_ == &r) return true;
  // A target found while the stamp was what it is now still names what the entity holds.
  const bool good = r.Target.Object && r.Target.Stamp == TargetStamp();
  if (!good && !r.Kind->Reach(*r.Entity, r.Target)) return false;
  reached_ = &r;
  return true;
}

bool Velmor3DTweenRecords::Refresh(Velmor3DTweenRecord& r) {
  if (Knows(r)) return true;
  if (r.Target.Seen == 0 || !r.Kind->Reach || !Reached(r)) return false;
  // Reach has set Seen back to 0 if the entity's object or its transform's place changed.
  if (!r.Target.Change || r.Target.Seen != *r.Target.Change) return false;
  Learn(r);
  return true;
}

void Velmor3DTweenRecords::CaptureBegin(Velmor3DTweenRecord& r) {
  reached_ = nullptr;
  const bool scale = r.Kind->Scale;
  if (!Refresh(r)) SetSettled(r, false);
  // Settled and known: its three transforms are alike and its object shows them, nothing changes.
  if (Settled(r)) return;
  if (r.DoNotTween == 1) {
    // Fresh records: what the engine object holds now.
    if (Knows(r)) {
      CopyParts(r.TweenTo, r.Shown, scale);
    } else {
      if (!ReadInto(r, scale)) return Forget(r);
      Learn(r);
    }
  }
  // The last frame's tween overwrote the engine object: the step starts from the true state.
  const unsigned parts = Knows(r) ? Differing(r.Shown, r.TweenTo, scale) : AllParts(scale);
  if (parts != 0 && !Write(r, r.TweenTo, parts)) return Forget(r);
  CopyParts(r.TweenFrom, r.TweenTo, scale);
  Learn(r);
}

void Velmor3DTweenRecords::CaptureEnd(Velmor3DTweenRecord& r) {
  reached_ = nullptr;
  const bool scale = r.Kind->Scale;
  if (!Refresh(r)) SetSettled(r, false);
  if (Knows(r)) {
    // Nothing changed a transform since this record last saw its object (a settled record's
    // TweenTo is Shown already).
    if (!Settled(r)) CopyParts(r.TweenTo, r.Shown, scale);
  } else {
    if (!ReadInto(r, scale)) return Forget(r);
    Learn(r);
  }
  if (r.DoNotTween == 1) {
    // No interpolation across a jump.
    r.DoNotTween = 0;
    r.Entity->DoNotTween = 0;
    CopyParts(r.TweenFrom, r.TweenTo, scale);
  }
}

void Velmor3DTweenRecords::Tween(Velmor3DTweenRecord& r, float f) {
  reached_ = nullptr;
  // A lerp between equal values gives the same value for every fraction of 0 or more.
  const bool plainFraction = std::isfinite(f) && f >= 0;
  if (Settled(r) && plainFraction && Refresh(r)) return;
  const bool scale = r.Kind->Scale;
  CTVMathLibrary& maths = *maths_;
  Velmor3DPose result;
  maths.TVVec3Lerp(result.Position, r.TweenFrom.Position, r.TweenTo.Position, f);
  // Worked on as locals and stored once (stores read back at once stall, as in ReadInto).
  cTV_3DQUATERNION from = r.TweenFrom.Rotation;
  cTV_3DQUATERNION to = r.TweenTo.Rotation;
  const cTV_3DQUATERNION toBefore = to;
  bool turning = true;
  if (from.x == to.x && from.y == to.y && from.z == to.z && from.w == to.w) {
    // Most entities do not turn during a step: the slerp of a rotation with itself is itself.
    if (r.Kind->Normalise) maths.TVQuaternionNormalize(to, to);
    from = to;
    result.Rotation = to;
    turning = false;
  } else {
    if (r.Kind->Normalise) {
      maths.TVQuaternionNormalize(from, from);
      maths.TVQuaternionNormalize(to, to);
    }
    maths.TVQuaternionSlerp(result.Rotation, from, to, f);
  }
  r.TweenFrom.Rotation = from;
  r.TweenTo.Rotation = to;
  if (scale) maths.TVVec3Lerp(result.Scale, r.TweenFrom.Scale, r.TweenTo.Scale, f);
  const bool knew = Refresh(r);
  const unsigned parts = knew ? Differing(r.Shown, result, scale) : AllParts(scale);
  // Settled: the inputs stay as they are and the result is the end of the step, already shown
  // (looked at only when nothing is to be written, unlike on every moving entity).
  const bool settled =
      knew && parts == 0 && plainFraction && r.DoNotTween == 0 && !turning && Same(toBefore, to) &&
      Same(r.TweenFrom.Position, r.TweenTo.Position) && Same(result.Position, r.TweenTo.Position) &&
      (!scale || (Same(r.TweenFrom.Scale, r.TweenTo.Scale) && Same(result.Scale, r.TweenTo.Scale)));
  SetSettled(r, settled);
  if (parts == 0) return;
  if (Write(r, result, parts))
    Learn(r);
  else
    Forget(r);
}
