#include "engine/render/entities/Velmor3DTweenRecords.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

#include "engine/render/entities/Velmor3DEntity.h"
#include "foundation/tv3d65/core/CTVMathLibrary.h"
#include "platform/gfx/core/SceneTransform.h"
#include "platform/gfx/math/GfxMath.h"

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

// A pose's position, rotation and scale lie side by side as a transform's values do, so that the
// steps on meshes and actors compare and copy the three at once (DifferingValues, CopyValues).
static_assert(std::is_standard_layout_v<Velmor3DPose> && offsetof(Velmor3DPose, Rotation) == 12 &&
                  offsetof(Velmor3DPose, Scale) == 28 &&
                  sizeof(Velmor3DPose) == platform::gfx::TransformValues::kValueBytes,
              "a pose is laid out as a transform's values");

// The parts of two sets of values laid out as a pose that differ, bit for bit (as Differing with
// the scale).
[[gnu::always_inline]] inline unsigned DifferingValues(const void* a, const void* b) {
  const auto* x = static_cast<const char*>(a);
  const auto* y = static_cast<const char*>(b);
  // Bit k: float k of the ten is the same in both.
#if defined(__SSE2__)
  const auto lanes = [](const char* p, const char* q) {
    return static_cast<unsigned>(_mm_movemask_ps(
        _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(q))))));
  };
  const unsigned tail = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(
      _mm_cmpeq_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(x + 32)),
                      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(y + 32))))));
  const unsigned same = lanes(x, y) | (lanes(x + 16, y + 16) << 4) | (tail << 8);
#else
  std::uint32_t u[10], v[10];
  std::memcpy(u, x, sizeof u);
  std::memcpy(v, y, sizeof v);
  unsigned same = 0;
  for (unsigned k = 0; k < 10; ++k) same |= (u[k] == v[k] ? 1u : 0u) << k;
#endif
  unsigned parts = 0;
  if ((same & 0x007u) != 0x007u) parts |= Kind::kPosition;
  if ((same & 0x078u) != 0x078u) parts |= Kind::kRotation;
  if ((same & 0x380u) != 0x380u) parts |= Kind::kScale;
  return parts;
}

// Position, rotation and scale of a transform's values into a pose.
[[gnu::always_inline]] inline void CopyValues(Velmor3DPose& to,
                                              const platform::gfx::TransformValues& from) {
  std::memcpy(static_cast<void*>(&to), from.ValueBytes(), sizeof to);
}

// Every component of a equal to b's (as floats: 0 and -0 alike, a NaN never).
[[gnu::always_inline]] inline bool EqualRotations(const cTV_3DQUATERNION& a,
                                                  const cTV_3DQUATERNION& b) {
#if defined(__SSE2__)
  float x[4], y[4];
  std::memcpy(x, &a, sizeof x);
  std::memcpy(y, &b, sizeof y);
  return _mm_movemask_ps(_mm_cmpeq_ps(_mm_loadu_ps(x), _mm_loadu_ps(y))) == 0xF;
#else
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
#endif
}

#if defined(__SSE2__)
// Four records' tweens at once, one in each lane of a vector: the same operations, in the same
// order, as the record-at-a-time arithmetic (GfxMath's Lerp, Normalize and Slerp), each correctly
// rounded as there, so each lane holds the bits that arithmetic gives its record.
namespace four {

using V = __m128;

// The four floats at `offset` bytes into each of *p[0..3], turned so that out[c] holds float c of
// each record in lane k.
template <class T>
[[gnu::always_inline]] inline void Load4(T* const* p, std::size_t offset, V out[4]) {
  V r[4];
  for (int k = 0; k < 4; ++k)
    r[k] =
        _mm_loadu_ps(reinterpret_cast<const float*>(reinterpret_cast<const char*>(p[k]) + offset));
  _MM_TRANSPOSE4_PS(r[0], r[1], r[2], r[3]);
  for (int c = 0; c < 4; ++c) out[c] = r[c];
}

// The same for two floats.
template <class T>
[[gnu::always_inline]] inline void Load2(T* const* p, std::size_t offset, V out[2]) {
  V r[4];
  for (int k = 0; k < 4; ++k)
    r[k] = _mm_castpd_ps(
        _mm_load_sd(reinterpret_cast<const double*>(reinterpret_cast<const char*>(p[k]) + offset)));
  _MM_TRANSPOSE4_PS(r[0], r[1], r[2], r[3]);
  out[0] = r[0], out[1] = r[1];
}

// The other way: float c of record k from lane k of in[c].
template <class T>
[[gnu::always_inline]] inline void Store4(T* const* p, std::size_t offset, const V in[4]) {
  V r[4] = {in[0], in[1], in[2], in[3]};
  _MM_TRANSPOSE4_PS(r[0], r[1], r[2], r[3]);
  for (int k = 0; k < 4; ++k)
    _mm_storeu_ps(reinterpret_cast<float*>(reinterpret_cast<char*>(p[k]) + offset), r[k]);
}

template <class T>
[[gnu::always_inline]] inline void Store2(T* const* p, std::size_t offset, const V in[2]) {
  V r[4] = {in[0], in[1], _mm_setzero_ps(), _mm_setzero_ps()};
  _MM_TRANSPOSE4_PS(r[0], r[1], r[2], r[3]);
  for (int k = 0; k < 4; ++k)
    _mm_storel_pi(reinterpret_cast<__m64*>(reinterpret_cast<char*>(p[k]) + offset), r[k]);
}

// Per lane: `yes` where the mask is set, else `no`.
[[gnu::always_inline]] inline V Pick(V mask, V yes, V no) {
  return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}

[[gnu::always_inline]] inline V Lerp(V a, V b, V t) {
  return _mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), t));
}

struct Quat4 {
  V x, y, z, w;
};

[[gnu::always_inline]] inline V Dot(const Quat4& a, const Quat4& b) {
  return _mm_add_ps(
      _mm_add_ps(_mm_add_ps(_mm_mul_ps(a.x, b.x), _mm_mul_ps(a.y, b.y)), _mm_mul_ps(a.z, b.z)),
      _mm_mul_ps(a.w, b.w));
}

// Normalize: a length of exactly 1 keeps the rotation, a length of 0 gives the identity.
[[gnu::always_inline]] inline Quat4 Normalize(const Quat4& q) {
  const V d = Dot(q, q);
  const V one = _mm_set1_ps(1.0f), zero = _mm_setzero_ps();
  const V keep = _mm_cmpeq_ps(d, one);
  // Mostly so: a rotation normalised in the last tween is normalised already.
  if (_mm_movemask_ps(keep) == 0xF) return q;
  const V l = _mm_sqrt_ps(d);
  const V identity = _mm_cmpeq_ps(l, zero);
  const auto part = [&](V c, V identityPart) {
    return Pick(keep, c, Pick(identity, identityPart, _mm_div_ps(c, l)));
  };
  return {part(q.x, zero), part(q.y, zero), part(q.z, zero), part(q.w, one)};
}

}  // namespace four
#endif

unsigned AllParts(bool scale) {
  return Kind::kPosition | Kind::kRotation | (scale ? Kind::kScale : 0u);
}

void CopyParts(Velmor3DPose& to, const Velmor3DPose& from, bool scale) {
  to.Position = from.Position;
  to.Rotation = from.Rotation;
  if (scale) to.Scale = from.Scale;
}

}  // namespace

// The helpers below are taken whole into each step (always_inline): called, they cost as much as
// their work on every record of a moving entity.
[[gnu::always_inline]] inline bool Velmor3DTweenRecords::Write(Slot& s, const Velmor3DPose& pose,
                                                               unsigned parts) {
  Velmor3DTweenRecord& r = s.r;
  if (!s.Has(kReach)) {
    const bool written = r.Kind->Write(*r.Entity, pose, parts, Shown(s));
    stamp_ = TargetStamp();
    return written;
  }
  if (!Reached(s)) return false;
  platform::gfx::TransformValues* t = s.target.Transform;
  if (s.known == 0 && !t) {
    // A dead handle takes no writes; what it was given counts as shown, as for any object.
    Velmor3DPose& shown = Shown(s);
    if (parts & Kind::kPosition) shown.Position = pose.Position;
    if (parts & Kind::kRotation) shown.Rotation = pose.Rotation;
    if (s.Has(kScale) && (parts & Kind::kScale)) shown.Scale = pose.Scale;
    s.target.Seen = 0;
    return true;
  }
  if (s.known != 0) {
    // The parts left out hold the same bits already (or all are written): the three at once.
    if (parts != 0) t->SetValueBytes(&pose);
    s.target.Seen = t->LastChange();
    return true;
  }
  if (!s.Has(kScale)) parts &= ~Kind::kScale;
  if (parts != 0) {
    const platform::gfx::Vec3 position = ToGfx(pose.Position), scale = ToGfx(pose.Scale);
    const platform::gfx::Quat rotation = ToGfx(pose.Rotation);
    t->SetParts(parts & Kind::kPosition ? &position : nullptr,
                parts & Kind::kRotation ? &rotation : nullptr,
                parts & Kind::kScale ? &scale : nullptr);
  }
  s.target.Seen = t->LastChange();
  return true;
}

[[gnu::always_inline]] inline bool Velmor3DTweenRecords::ReadInto(Slot& s, bool scale) {
  Velmor3DTweenRecord& r = s.r;
  Velmor3DTweenPoses& p = s.p;
  Velmor3DPose now = p.TweenTo;
  if (!s.Has(kReach)) {
    const bool read = r.Kind->Read(*r.Entity, now);
    stamp_ = TargetStamp();
    if (!read) return false;
  } else {
    if (!Reached(s)) return false;
    if (const platform::gfx::TransformValues* t = s.target.Transform; s.known != 0 || t) {
      // The transform itself is what the record takes as shown from now on.
      if (s.known != 0) {
        CopyValues(p.TweenTo, *t);
      } else {
        p.TweenTo.Position = FromGfx(t->Position());
        p.TweenTo.Rotation = FromGfx(t->Rotation());
        if (scale) p.TweenTo.Scale = FromGfx(t->Scale());
      }
      s.target.Seen = t->LastChange();
      return true;
    }
    // A dead handle reads as the getters' neutral values.
    now.Position = {};
    now.Rotation = FromGfx(platform::gfx::Quat::Identity());
    now.Scale = {};
  }
  CopyParts(p.TweenTo, now, scale);
  CopyParts(Shown(s), now, scale);
  return true;
}

[[gnu::always_inline]] inline const platform::gfx::TransformValues*
Velmor3DTweenRecords::ShownValues(Slot& s) {
  // A record that knows its object reached it while the target stamp was what it is now (an epoch
  // lasts no longer than a stamp), so this finds the target good and reaches nothing.
  if (!s.Has(kReach) || !Reached(s)) return nullptr;
  return s.target.Transform;
}

[[gnu::always_inline]] inline unsigned Velmor3DTweenRecords::DifferingFromShown(
    Slot& s, const Velmor3DPose& next, bool scale) {
  const platform::gfx::TransformValues* t = ShownValues(s);
  // A known kind scales.
  if (s.known != 0) return DifferingValues(t->ValueBytes(), &next);
  if (!t) return Differing(Shown(s), next, scale);
  unsigned parts = 0;
  if (!Same(FromGfx(t->Position()), next.Position)) parts |= Kind::kPosition;
  if (!Same(FromGfx(t->Rotation()), next.Rotation)) parts |= Kind::kRotation;
  if (scale && !Same(FromGfx(t->Scale()), next.Scale)) parts |= Kind::kScale;
  return parts;
}

[[gnu::always_inline]] inline void Velmor3DTweenRecords::CopyShown(Slot& s, Velmor3DPose& to,
                                                                   bool scale) {
  const platform::gfx::TransformValues* t = ShownValues(s);
  if (s.known != 0) return CopyValues(to, *t);
  if (!t) return CopyParts(to, Shown(s), scale);
  to.Position = FromGfx(t->Position());
  to.Rotation = FromGfx(t->Rotation());
  if (scale) to.Scale = FromGfx(t->Scale());
}

// Never destroyed: an entity released during static destruction still finds its record. Not
// reset with the class-wide state either: the records belong to living entities, which leave
// them themselves, and an epoch set back could make stale knowledge look current.
Velmor3DTweenRecords& Velmor3DTweenRecords::Get() {
  static auto* store = new Velmor3DTweenRecords;
  return *store;
}

int Velmor3DTweenRecords::Add(Velmor3DEntity& entity, const Velmor3DTweenKind* kind,
                              const Velmor3DTweenPoses* poses) {
  Velmor3DTweenRecord& r = records_.emplace_back();
  if (poses)
    poses_.push_back(*poses);
  else
    poses_.emplace_back();
  marks_.push_back(0);
  targets_.emplace_back();
  r.Entity = &entity;
  r.Kind = kind;
  r.DoNotTween = entity.DoNotTween;
  flags_.push_back(KindFlags(kind) | (r.DoNotTween == 1 ? kFresh : 0));
  return static_cast<int>(records_.size()) - 1;
}

void Velmor3DTweenRecords::Remove(int slot) {
  const auto at = static_cast<std::size_t>(slot);
  const std::size_t last = records_.size() - 1;
  // What the object of the record that takes the place shows moves with it, its node and all:
  // giving a record back asks for no memory (a destructor gives it back).
  shown_.erase(at);
  if (at != last) {
    if (auto moved = shown_.extract(last)) {
      moved.key() = at;
      shown_.insert(std::move(moved));
    }
    records_[at] = records_.back();
    poses_[at] = poses_.back();
    marks_[at] = marks_.back();
    targets_[at] = targets_.back();
    flags_[at] = flags_.back();
    records_[at].Entity->TweenSlot = slot;
  }
  records_.pop_back();
  poses_.pop_back();
  marks_.pop_back();
  targets_.pop_back();
  flags_.pop_back();
}

void Velmor3DTweenRecords::SetKind(int slot, const Velmor3DTweenKind* kind) {
  const auto at = static_cast<std::size_t>(slot);
  records_[at].Kind = kind;
  flags_[at] = KindFlags(kind) | (flags_[at] & kFresh);
  // A target and what it saw belong to the kind that reached it (the walk passing over settled
  // records relies on it).
  targets_[at] = {};
  marks_[at] = 0;
}

std::uint8_t Velmor3DTweenRecords::KindFlags(const Velmor3DTweenKind* kind) {
  if (!kind) return 0;
  return kHasKind | (kind->Reach ? kReach : 0) | (kind->Scale ? kScale : 0) |
         (kind->Normalise ? kNormalise : 0);
}

void Velmor3DTweenRecords::BeginWalk() {
  maths_ = &Velmor3DEntity::Maths();
  stamp_ = TargetStamp();
  // A hold pointed at another engine object moves no transform, but the record no longer knows
  // what its object shows.
  if (platform::gfx::SceneTransform::ChangeCount() != changesAfterLastWalk_ ||
      TargetStamp() != stampAfterLastWalk_)
    ++epoch_;
}

void Velmor3DTweenRecords::EndWalk() {
  changesAfterLastWalk_ = platform::gfx::SceneTransform::ChangeCount();
  stampAfterLastWalk_ = TargetStamp();
}

[[gnu::always_inline]] inline bool Velmor3DTweenRecords::Reached(Slot& s) {
  // A known kind's target was found good before the step, and nothing in a step changes that.
  if (s.known != 0 || s.reached) return true;
  // A target found while the stamp was what it is now still names what the entity holds.
  if (s.target.Stamp != stamp_) {
    const bool found = s.r.Kind->Reach(*s.r.Entity, s.target);
    stamp_ = TargetStamp();
    if (!found) return false;
  }
  s.reached = true;
  return true;
}

[[gnu::always_inline]] inline bool Velmor3DTweenRecords::Refresh(Slot& s) {
  if (Knows(s)) return true;
  const Velmor3DTweenTarget& target = s.target;
  if (target.Seen == 0 || !s.Has(kReach) || !Reached(s)) return false;
  // Reach has set Seen back to 0 if the entity's object keeps its transform elsewhere now; a place
  // handed to another transform has a newer last change than any the record saw.
  if ((s.known == 0 && !target.Change) || target.Seen != *target.Change) return false;
  Learn(s);
  return true;
}

void Velmor3DTweenRecords::CaptureBegin(std::size_t index) {
  CaptureBeginAs<0>(index);
}

template <std::uint8_t kKnown>
[[gnu::always_inline]] inline void Velmor3DTweenRecords::CaptureBeginAs(std::size_t index) {
  Slot s = At(index, kKnown);
  Velmor3DTweenPoses& p = s.p;
  const bool scale = s.Has(kScale);
  if (!Refresh(s)) SetSettled(s, false);
  // Settled and known: its three transforms are alike and its object shows them, nothing changes.
  if (Settled(s)) return;
  if (s.flags & kFresh) {
    // Fresh records: what the engine object holds now.
    if (Knows(s)) {
      CopyShown(s, p.TweenTo, scale);
    } else {
      if (!ReadInto(s, scale)) return Forget(s);
      Learn(s);
    }
  }
  // The last frame's tween overwrote the engine object: the step starts from the true state.
  const unsigned parts = Knows(s) ? DifferingFromShown(s, p.TweenTo, scale) : AllParts(scale);
  if (parts != 0 && !Write(s, p.TweenTo, parts)) return Forget(s);
  CopyParts(p.TweenFrom, p.TweenTo, scale);
  Learn(s);
}

void Velmor3DTweenRecords::CaptureEnd(std::size_t index) {
  CaptureEndAs<0>(index);
}

template <std::uint8_t kKnown>
[[gnu::always_inline]] inline void Velmor3DTweenRecords::CaptureEndAs(std::size_t index) {
  Slot s = At(index, kKnown);
  Velmor3DTweenPoses& p = s.p;
  const bool scale = s.Has(kScale);
  if (!Refresh(s)) SetSettled(s, false);
  if (Knows(s)) {
    // Nothing changed a transform since this record last saw its object (a settled record's
    // TweenTo is what it shows already).
    if (!Settled(s)) CopyShown(s, p.TweenTo, scale);
  } else {
    if (!ReadInto(s, scale)) return Forget(s);
    Learn(s);
  }
  if (s.flags & kFresh) {
    // No interpolation across a jump.
    s.flags &= static_cast<std::uint8_t>(~kFresh);
    s.r.DoNotTween = 0;
    s.r.Entity->DoNotTween = 0;
    CopyParts(p.TweenFrom, p.TweenTo, scale);
  }
}

void Velmor3DTweenRecords::Tween(std::size_t index, float f) {
  TweenAs<0>(index, f, std::isfinite(f) && f >= 0);
}

template <std::uint8_t kKnown>
[[gnu::always_inline]] inline void Velmor3DTweenRecords::TweenAs(std::size_t index, float f,
                                                                 bool plainFraction) {
  Slot s = At(index, kKnown);
  // plainFraction: f is finite and 0 or more, and a lerp between equal values gives the same value
  // for every such fraction.
  if (Settled(s) && plainFraction && Refresh(s)) return;
  Tweened t;
  TweenArithmetic(s, f, t);
  TweenShow(s, plainFraction, t);
}

[[gnu::always_inline]] inline void Velmor3DTweenRecords::TweenArithmetic(Slot& s, float f,
                                                                         Tweened& out) const {
  Velmor3DTweenPoses& p = s.p;
  const bool scale = s.Has(kScale);
  const bool normalise = s.Has(kNormalise);
  CTVMathLibrary& maths = *maths_;
  Velmor3DPose& result = out.result;
  maths.TVVec3Lerp(result.Position, p.TweenFrom.Position, p.TweenTo.Position, f);
  // Worked on as locals and stored once (stores read back at once stall, as in ReadInto).
  cTV_3DQUATERNION from = p.TweenFrom.Rotation;
  cTV_3DQUATERNION to = p.TweenTo.Rotation;
  const cTV_3DQUATERNION fromBefore = from, toBefore = to;
  out.turning = true;
  if (EqualRotations(from, to)) {
    // Most entities do not turn during a step: the slerp of a rotation with itself is itself.
    if (normalise) maths.TVQuaternionNormalize(to, to);
    from = to;
    result.Rotation = to;
    out.turning = false;
  } else {
    if (normalise) {
      maths.TVQuaternionNormalize(from, from);
      maths.TVQuaternionNormalize(to, to);
    }
    maths.TVQuaternionSlerp(result.Rotation, from, to, f);
  }
  // Kept only where the normalisation changed them: rotations normalised in the last tween mostly
  // come back with the same bits, and a store of those would dirty the poses for nothing.
  out.toKept = Same(toBefore, to);
  if (!Same(fromBefore, from)) p.TweenFrom.Rotation = from;
  if (!out.toKept) p.TweenTo.Rotation = to;
  if (scale) maths.TVVec3Lerp(result.Scale, p.TweenFrom.Scale, p.TweenTo.Scale, f);
}

[[gnu::always_inline]] inline bool Velmor3DTweenRecords::TweenArithmetic4(const std::size_t* at,
                                                                          float f, Tweened* out) {
#if defined(__SSE2__)
  using four::V;
  for (int k = 0; k < 4; ++k)
    if ((flags_[at[k]] & kNormalise) == 0) return false;
  Velmor3DTweenPoses* const p[4] = {&poses_[at[0]], &poses_[at[1]], &poses_[at[2]], &poses_[at[3]]};
  // Each pose: position, rotation and scale, ten floats (see DifferingValues), as floats 0-3
  // (position, rotation x), 4-7 (rotation y-w, scale x) and 8-9 (scale y, z).
  constexpr std::size_t kFrom = offsetof(Velmor3DTweenPoses, TweenFrom),
                        kTo = offsetof(Velmor3DTweenPoses, TweenTo), kRotation = 12;
  // Each chunk's positions and scales are lerped as soon as they are read, so that few values are
  // held through the rotations' arithmetic.
  const V ff = _mm_set1_ps(f);
  V a[4], b[4], r0[4], r1[4];
  four::Load4(p, kFrom, a);
  four::Load4(p, kTo, b);
  for (int c = 0; c < 3; ++c) r0[c] = four::Lerp(a[c], b[c], ff);
  const V fromX = a[3], toX = b[3];
  four::Load4(p, kFrom + 16, a);
  four::Load4(p, kTo + 16, b);
  r1[3] = four::Lerp(a[3], b[3], ff);
  const four::Quat4 from{fromX, a[0], a[1], a[2]}, to{toX, b[0], b[1], b[2]};
  Tweened* const t[4] = {&out[0], &out[1], &out[2], &out[3]};
  constexpr std::size_t kResult = offsetof(Tweened, result);
  {
    V a2[2], b2[2];
    four::Load2(p, kFrom + 32, a2);
    four::Load2(p, kTo + 32, b2);
    const V r2[2] = {four::Lerp(a2[0], b2[0], ff), four::Lerp(a2[1], b2[1], ff)};
    four::Store2(t, kResult + 32, r2);
  }
  const V same = _mm_and_ps(_mm_and_ps(_mm_cmpeq_ps(from.x, to.x), _mm_cmpeq_ps(from.y, to.y)),
                            _mm_and_ps(_mm_cmpeq_ps(from.z, to.z), _mm_cmpeq_ps(from.w, to.w)));
  const four::Quat4 nto = four::Normalize(to), nfrom = four::Normalize(from);
  // Slerp of the turning lanes: the far side's rotation taken the short way round.
  V cosom = four::Dot(nfrom, nto);
  const V flip = _mm_and_ps(_mm_cmplt_ps(cosom, _mm_setzero_ps()), _mm_set1_ps(-0.0f));
  cosom = _mm_xor_ps(cosom, flip);
  // A turn too wide for the straight path's accuracy takes the sines: the record-at-a-time way.
  const int straight =
      _mm_movemask_ps(_mm_cmpgt_ps(cosom, _mm_set1_ps(platform::gfx::kSlerpStraightCos)));
  if ((straight | _mm_movemask_ps(same)) != 0xF) return false;
  const V k0 = _mm_set1_ps(1 - f), k1 = _mm_set1_ps(f);
  const auto mix = [&](V x, V y) {
    return _mm_add_ps(_mm_mul_ps(x, k0), _mm_mul_ps(_mm_xor_ps(y, flip), k1));
  };
  const four::Quat4 slerp = four::Normalize(four::Quat4{mix(nfrom.x, nto.x), mix(nfrom.y, nto.y),
                                                        mix(nfrom.z, nto.z), mix(nfrom.w, nto.w)});
  // The result's rotation as the record-at-a-time way has it.
  r0[3] = four::Pick(same, nto.x, slerp.x);
  r1[0] = four::Pick(same, nto.y, slerp.y);
  r1[1] = four::Pick(same, nto.z, slerp.z);
  r1[2] = four::Pick(same, nto.w, slerp.w);
  four::Store4(t, kResult, r0);
  four::Store4(t, kResult + 16, r1);
  // The normalised rotations kept: the end one, and the start one (the end one where alike).
  const V fromKept[4] = {four::Pick(same, nto.x, nfrom.x), four::Pick(same, nto.y, nfrom.y),
                         four::Pick(same, nto.z, nfrom.z), four::Pick(same, nto.w, nfrom.w)};
  const V toKept[4] = {nto.x, nto.y, nto.z, nto.w};
  const auto alike = [](const V* x, const four::Quat4& y) {
    const auto bits = [](V v) { return _mm_castps_si128(v); };
    return _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi32(bits(x[0]), bits(y.x)),
                                       _mm_cmpeq_epi32(bits(x[1]), bits(y.y))),
                         _mm_and_si128(_mm_cmpeq_epi32(bits(x[2]), bits(y.z)),
                                       _mm_cmpeq_epi32(bits(x[3]), bits(y.w))));
  };
  const __m128i kept = alike(toKept, to);
  // Stored only where some lane's rotation changed (see TweenArithmetic).
  if (_mm_movemask_ps(_mm_castsi128_ps(_mm_and_si128(kept, alike(fromKept, from)))) != 0xF) {
    four::Store4(p, kFrom + kRotation, fromKept);
    four::Store4(p, kTo + kRotation, toKept);
  }
  const int turning = _mm_movemask_ps(same) ^ 0xF;
  const int keptMask = _mm_movemask_ps(_mm_castsi128_ps(kept));
  for (int k = 0; k < 4; ++k) {
    out[k].turning = ((turning >> k) & 1) != 0;
    out[k].toKept = ((keptMask >> k) & 1) != 0;
  }
  return true;
#else
  (void)at, (void)f, (void)out;
  return false;
#endif
}

[[gnu::always_inline]] inline void Velmor3DTweenRecords::TweenShow(Slot& s, bool plainFraction,
                                                                   const Tweened& t) {
  const Velmor3DTweenPoses& p = s.p;
  const Velmor3DPose& result = t.result;
  const bool scale = s.Has(kScale);
  const bool knew = Refresh(s);
  const unsigned parts = knew ? DifferingFromShown(s, result, scale) : AllParts(scale);
  // Settled: the inputs stay as they are and the result is the end of the step, already shown
  // (looked at only when nothing is to be written, unlike on every moving entity).
  const bool settled =
      knew && parts == 0 && plainFraction && (s.flags & kFresh) == 0 && !t.turning && t.toKept &&
      Same(p.TweenFrom.Position, p.TweenTo.Position) && Same(result.Position, p.TweenTo.Position) &&
      (!scale || (Same(p.TweenFrom.Scale, p.TweenTo.Scale) && Same(result.Scale, p.TweenTo.Scale)));
  SetSettled(s, settled);
  if (parts == 0) return;
  if (Write(s, result, parts))
    Learn(s);
  else
    Forget(s);
}

// ---- The walks ----
//
// The records are walked by index: the steps themselves never add or remove an entity, but a kind
// without a tween kind runs its own virtual member, which might. The walks live beside the steps
// and take them in whole (flatten): a call per record and step cost a tenth of a step of many
// moving entities.

// skipSettled: the step does nothing on a record that is settled and knows its object (true of
// both captures, and of a tween by a fraction of 0 or more: see Velmor3DTweenRecords), and most
// walks find most records so, so the walk passes them over itself instead of calling the step.
// So is a record that is settled and learns again that its object has not changed since it last
// saw it (as every step's own check would), from its target and mark alone: a step in which a few
// entities moved does not visit the records of the many that did not.
[[gnu::always_inline]] inline bool Velmor3DTweenRecords::PassOver(std::size_t i,
                                                                  std::uint64_t idle) {
  if ((marks_[i] & kSettled) == 0) return false;
  if (marks_[i] == idle) return true;
  // A current stamp is only ever given by a kind's Reach, together with what it found, and a
  // record's Seen is not 0 only while its target has a transform (Reach, Write and ReadInto).
  const Velmor3DTweenTarget& t = targets_[i];
  if (t.Seen != 0 && t.Stamp == stamp_ && *t.Change == t.Seen) {
    marks_[i] = idle;
    return true;
  }
  return false;
}

template <class Step>
int Velmor3DTweenRecords::Walk(bool skipSettled, Step step) {
  BeginWalk();
  // The mark of a record that is settled and knows its object, as a value: every store to a mark
  // or a count (all 64-bit) would otherwise have the epoch read again.
  std::uint64_t idle = (epoch_ << 1) | kSettled;
  // Read again only after an entity's own virtual member, the one step that may add or remove
  // records (the marks: eight bytes each, where a record's count costs a division).
  std::size_t count = marks_.size();
  int visited = 0;
  // No prefetch of the transforms ahead: the records of entities made one after another reach
  // transforms laid side by side (see platform::gfx::TransformValues), which the processor streams
  // itself; looking ahead cost each walk some fourteen instructions a record, more than it saved
  // at 1,000 to 100,000 moving entities.
  for (std::size_t i = 0; i < count; ++i, ++visited) {
    if (skipSettled && PassOver(i, idle)) continue;
    // An entity's own virtual member may bracket a step on its own record as a walk, which moves
    // the epoch on, and may add or remove records.
    const bool ownMember = !HasKind(i);
    step(i);
    if (ownMember) {
      idle = (epoch_ << 1) | kSettled;
      count = marks_.size();
    }
  }
  EndWalk();
  return visited;
}

[[gnu::flatten]] void Velmor3DTweenRecords::CaptureBeginAll() {
  Walk(true, [this](std::size_t i) {
    if (HasKind(i))
      ByKind(i, [this](std::size_t j, auto known) { CaptureBeginAs<known()>(j); });
    else {
      records_[i].Entity->Capture_Begin();
      stamp_ = TargetStamp();
    }
  });
}

[[gnu::flatten]] void Velmor3DTweenRecords::CaptureEndAll() {
  Walk(true, [this](std::size_t i) {
    if (HasKind(i))
      ByKind(i, [this](std::size_t j, auto known) { CaptureEndAs<known()>(j); });
    else {
      records_[i].Entity->Capture_End();
      stamp_ = TargetStamp();
    }
  });
}

[[gnu::flatten]] int Velmor3DTweenRecords::TweenAll(float f) {
  const bool plainFraction = std::isfinite(f) && f >= 0;
  // The tween of a moving mesh or actor is one long chain of arithmetic (lerps, normalisations, a
  // slerp) that its write waits on: taken one record after another, the processor has little else
  // to do meanwhile. So the records of such kinds that are not settled are taken in runs: the
  // arithmetic of the records of a run, apart from each other (four at once, in the lanes of the
  // processor's vectors, where their kind normalises and none turns too far), then what each
  // shows, in the records' order. The arithmetic reads and writes nothing but the record's own
  // poses, so each record shows what a walk taking every record whole would show. Any other record
  // ends a run and is taken whole, as Walk takes every record.
  constexpr std::size_t kRun = 16;
  Tweened run[kRun];
  std::size_t runAt[kRun];
  BeginWalk();
  std::uint64_t idle = (epoch_ << 1) | kSettled;
  std::size_t count = marks_.size();
  // Every record the walk comes to is visited, and it comes to each in turn: the count visited is
  // where it stops.
  std::size_t i = 0;
  while (i < count) {
    std::size_t n = 0;
    while (n < kRun && i < count) {
      const std::uint64_t mark = marks_[i];
      // Most records of a level in play are settled and know their objects: passed over in a
      // loop of their own, which reads their marks alone.
      if (mark == idle && plainFraction) {
        const std::uint64_t* marks = marks_.data();
        while (++i < count && marks[i] == idle) {
        }
        continue;
      }
      if ((mark & kSettled) != 0 || !TransformKind(i)) break;
      runAt[n++] = i++;
    }
    // Four at a time where they can be, the rest one by one.
    for (std::size_t k = 0; k < n;) {
      if (k + 4 <= n && TweenArithmetic4(&runAt[k], f, &run[k])) {
        k += 4;
        continue;
      }
      Slot s = At(runAt[k], kTransformKind);
      TweenArithmetic(s, f, run[k]);
      ++k;
    }
    {
      // Where the store's arrays lie, read once for the run: what each record shows stores through
      // pointers the compiler cannot tell from them, and nothing in a show adds or removes a
      // record.
      Velmor3DTweenRecord* const records = records_.data();
      Velmor3DTweenPoses* const poses = poses_.data();
      Velmor3DTweenTarget* const targets = targets_.data();
      std::uint64_t* const marks = marks_.data();
      std::uint8_t* const flags = flags_.data();
      const std::uint64_t epoch = epoch_;
      for (std::size_t k = 0; k < n; ++k) {
        const std::size_t j = runAt[k];
        Slot s{records[j], poses[j], j, targets[j], marks[j], flags[j], epoch, kTransformKind};
        TweenShow(s, plainFraction, run[k]);
      }
    }
    if (i >= count || n == kRun) continue;
    if (!(plainFraction && PassOver(i, idle))) {
      if (HasKind(i)) {
        ByKind(i, [this, f, plainFraction](std::size_t j, auto known) {
          TweenAs<known()>(j, f, plainFraction);
        });
      } else {
        // An entity's own virtual member may bracket a step on its own record as a walk, which
        // moves the epoch on, and may add or remove records.
        records_[i].Entity->Tween(f);
        stamp_ = TargetStamp();
        idle = (epoch_ << 1) | kSettled;
        count = marks_.size();
      }
    }
    ++i;
  }
  EndWalk();
  return static_cast<int>(i);
}
