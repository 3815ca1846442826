#pragma once
// The capture and tween state of every dynamic 3D entity, kept in one dense array owned by the
// entity system (each entity holds the index of its record). The per-step capture and the
// per-frame tween walk this array instead of the entities, so the walks read contiguous memory
// and reach an entity's engine object only when there is something to read or write there:
//
// - Each record knows the transform it last read from or wrote to its engine object (for meshes
//   and actors, the object's transform values themselves). That knowledge holds at once while no
//   scene transform anywhere has changed since the entity system's last walk
//   (platform::gfx::SceneTransform::ChangeCount) and no target may have gone stale
//   (Velmor3DTweenRecords::TargetStamp). After either, a record of a mesh or an actor checks its
//   own object's transform (its last change against the one the record saw, `Velmor3DTweenTarget`),
//   so entities that did not move are not read or written again; other kinds read and write
//   everything.
// - Meshes and actors keep where their object's transform values live (`Velmor3DTweenTarget`; the
//   values of objects made one after another lie side by side), so the walks reach them without
//   the entity, the wrapper and its table while no engine object comes or goes, no wrapper goes
//   and no entity's hold on its object is pointed elsewhere. The entity's own moves keep the same
//   beside the entity (Velmor3DEntity::Known).
// - A write that would leave the engine object as it is (an entity that did not move during the
//   step, or a restore of what the last frame already showed) is skipped; so is the read at the end
//   of a step in which no transform changed.
//
// The values every walk computes are those of reading and writing every entity in turn.

#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/render/entities/Velmor3DObjectHandle.h"
#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/core/TVValueRecords.h"
#include "platform/gfx/core/SceneTransform.h"

class CTVMathLibrary;
class Velmor3DEntity;

// One engine object's transform as the capture sees it.
struct Velmor3DPose {
  cTV_3DVECTOR Position;
  cTV_3DQUATERNION Rotation{0, 0, 1, 0};
  cTV_3DVECTOR Scale;
};

// Where a record last found its entity's engine object's transform values (null: a dead handle,
// which reads as zero values and the identity rotation and takes no writes). Good while no
// entity's hold on its engine object was pointed elsewhere, no engine object came or went and no
// mesh or actor wrapper went since (`Stamp`, 0 until found): the walks then reach the transform
// without visiting the entity, its wrapper or the wrapper's table.
struct Velmor3DTweenTarget {
  platform::gfx::TransformValues* Transform = nullptr;
  // The transform's LastChangePlace (null with Transform): the end-of-step check of a record whose
  // object did not move reads eight dense bytes instead of the transform.
  const std::uint64_t* Change = nullptr;
  std::uint64_t Stamp = 0;
  // The transform's LastChange when the record last read or wrote it (0: none): while the two are
  // alike the record knows what the object holds, whatever else moved since.
  std::uint64_t Seen = 0;
};

// How one entity kind reaches its engine object. The parts are bits: position, rotation, scale.
struct Velmor3DTweenKind {
  static constexpr unsigned kPosition = 1, kRotation = 2, kScale = 4;
  // Kinds whose engine object has a scene transform and takes rotations as they are: brings
  // `target` up to date and answers false when the entity has no engine object. The walks then
  // read and write the transform itself and Read and Write are not used. Null for other kinds.
  bool (*Reach)(Velmor3DEntity& entity, Velmor3DTweenTarget& target);
  // false: the entity has no engine object (nothing is read).
  bool (*Read)(Velmor3DEntity& entity, Velmor3DPose& pose);
  // Writes the parts of `pose` and puts into `shown` what the engine object holds now (a setter
  // may normalise what it is given). false: the entity has no engine object (nothing is written).
  bool (*Write)(Velmor3DEntity& entity, const Velmor3DPose& pose, unsigned parts,
                Velmor3DPose& shown);
  // The kind captures and tweens scale.
  bool Scale;
  // The tween normalises both rotations before the slerp.
  bool Normalise;
};

// Whose record it is and how its object is reached. What the walks need of an entity that moves is
// kept apart (Velmor3DTweenPoses); so are where its object is reached, whether the record knows
// what its object shows and whether it settled, in the store's targets and marks (see
// Velmor3DTweenRecords), so a walk over records that did not move reads no record at all.
struct Velmor3DTweenRecord {
  // Null for a kind that captures through its own virtual members.
  const Velmor3DTweenKind* Kind = nullptr;
  // The entity's DoNotTween, kept here so that the walks need not visit the entity for it.
  int DoNotTween = 1;
  Velmor3DEntity* Entity = nullptr;
};

// One record's transforms: at the start and at the end of the last logic step. What its engine
// object shows is not kept here: a record of a kind that reaches the object's transform reads it
// there, others keep it apart (Velmor3DTweenRecords), so a walk over moving meshes streams 80
// bytes of poses per record instead of 120.
struct Velmor3DTweenPoses {
  Velmor3DPose TweenFrom;
  Velmor3DPose TweenTo;
};

// The class-wide store: the records in no particular order (a leaving entity's place is taken by
// the last record), each one's poses, target and mark at the same index, and the epoch that tells
// which records still know what their object shows. A record knows while its mark holds the current
// epoch: what it takes as shown is then what the engine object holds (the object's transform
// values, found through its target, for a record of a kind with Reach whose object has them; else
// what the record last read from or wrote to its object, kept in `shown_`). A record is settled
// when the last tween found nothing to do and left it as it was (its two poses alike and shown):
// while it knows its object, the next tween (by a fraction of 0 or more) would find the same, and
// neither capture has anything to do.
class Velmor3DTweenRecords {
 public:
  static Velmor3DTweenRecords& Get();

  std::vector<Velmor3DTweenRecord>& Records() { return records_; }
  const Velmor3DTweenPoses& PosesAt(std::size_t slot) const { return poses_[slot]; }
  // Where the record at `slot` last found its engine object.
  const Velmor3DTweenTarget& TargetAt(std::size_t slot) const { return targets_[slot]; }
  // Appends a record for the entity (with `poses`, else blank ones) and answers its index.
  int Add(Velmor3DEntity& entity, const Velmor3DTweenKind* kind,
          const Velmor3DTweenPoses* poses = nullptr);
  // Removes the record at `slot`; the entity of the record that takes its place learns its index.
  void Remove(int slot);
  // The record at `slot` reaches its object another way from now on: it knows nothing of it.
  void SetKind(int slot, const Velmor3DTweenKind* kind);

  // Around every walk (and every single capture or tween): Begin forgets what every record knew
  // of its object when a transform changed since the last End, or a target may have gone stale
  // (TargetStamp).
  void BeginWalk();
  void EndWalk();
  // The record at `index` has a kind, and the steps below run on it; else its entity's own
  // virtual members capture and tween it.
  bool HasKind(std::size_t index) const { return (flags_[index] & kHasKind) != 0; }

  // What a cached target is good for: it changes whenever an engine object comes or goes, a mesh
  // or actor wrapper goes, or an entity's hold on its engine object is pointed elsewhere.
  static std::uint64_t TargetStamp() {
    // The counts only grow, so their sum changes whenever one does; it starts above 0, which a
    // fresh target holds.
    return platform::gfx::SceneTransform::LifeCount() + CTVBaseClass::TransformWrapperReleases() +
           Velmor3DObjectHandleChanges::Count() + 1;
  }

  // The three steps on the record at `index`, of a kind that reaches its engine object through
  // `Kind`.
  void CaptureBegin(std::size_t index);
  void CaptureEnd(std::size_t index);
  void Tween(std::size_t index, float f);

  // The class-wide walks over every record (Velmor3DEntity::CaptureAllDynamic_Begin and _End,
  // TweenAll): each step above on a record of a kind, the entity's own virtual member on one
  // without. TweenAll answers the number of records visited.
  void CaptureBeginAll();
  void CaptureEndAll();
  int TweenAll(float f);

 private:
  // Runs `step(index)` on every record in turn between BeginWalk and EndWalk, and answers the
  // number of records visited (see the .cpp).
  template <class Step>
  int Walk(bool skipSettled, Step step);

  static constexpr std::uint64_t kSettled = 1;
  // A record's kind and DoNotTween as the walks read them (flags_).
  static constexpr std::uint8_t kHasKind = 1, kReach = 2, kScale = 4, kNormalise = 8, kFresh = 16;
  static std::uint8_t KindFlags(const Velmor3DTweenKind* kind);

  // One record, its poses, target and mark, as one step works on them.
  struct Slot {
    Velmor3DTweenRecord& r;
    Velmor3DTweenPoses& p;
    // The record's index: where what its object shows is kept, for a record that does not read it
    // from the object's transform (Shown).
    std::size_t index;
    Velmor3DTweenTarget& target;
    std::uint64_t& mark;
    std::uint8_t& flags;
    // The walk's epoch, as a value: the step's stores to marks and counts (all 64-bit) would
    // otherwise have it read again from the store after each.
    std::uint64_t epoch;
    // The kind's flags when the step knows them beforehand, 0 when it reads them (see ByKind).
    std::uint8_t known = 0;
    // The kind's Reach was done in this step (see Reached).
    bool reached = false;
    // Whether the record's kind asks for `bit` (one of kReach, kScale, kNormalise).
    bool Has(std::uint8_t bit) const { return ((known & bit) | (flags & bit)) != 0; }
  };
  Slot At(std::size_t index, std::uint8_t known = 0) {
    return {records_[index], poses_[index], index,  targets_[index],
            marks_[index],   flags_[index], epoch_, known};
  }
  // What the object of the record at `s` shows, for a record that does not read it from the
  // object's transform (kinds without Reach, dead handles): kept for those records alone.
  Velmor3DPose& Shown(const Slot& s) { return shown_[s.index]; }

  // What the kinds of nearly every record, meshes and actors, ask: a step on a record of such a
  // kind whose target is good and has a transform is worked with that known beforehand (see
  // ByKind), so that the tests of kind, target and dead handle fall away from the steps every
  // moving entity takes. Whether they normalise is still read.
  static constexpr std::uint8_t kTransformKind = kHasKind | kReach | kScale;
  // The record at `index` is of such a kind and its target is good.
  bool TransformKind(std::size_t index) const {
    if ((flags_[index] & ~(kFresh | kNormalise)) != kTransformKind) return false;
    const Velmor3DTweenTarget& t = targets_[index];
    return t.Stamp == stamp_ && t.Transform != nullptr;
  }
  // Runs `step(index, known)` with `known` a std::integral_constant: kTransformKind where the
  // record may be worked so, else 0.
  template <class Step>
  void ByKind(std::size_t index, Step step) {
    if (TransformKind(index))
      step(index, std::integral_constant<std::uint8_t, kTransformKind>{});
    else
      step(index, std::integral_constant<std::uint8_t, 0>{});
  }
  template <std::uint8_t kKnown>
  void CaptureBeginAs(std::size_t index);
  template <std::uint8_t kKnown>
  void CaptureEndAs(std::size_t index);
  // plainFraction: f is finite and 0 or more.
  template <std::uint8_t kKnown>
  void TweenAs(std::size_t index, float f, bool plainFraction);
  // What a tween works out for one record before it looks at the record's object.
  struct Tweened {
    Velmor3DPose result;
    // The two rotations of the step differ.
    bool turning;
    // The end rotation kept its bits through the normalisation.
    bool toKept;
  };
  // The arithmetic of a tween: the result, and the normalised rotations kept in the poses.
  void TweenArithmetic(Slot& s, float f, Tweened& out) const;
  // TweenArithmetic of the four records at `at` at once (false, nothing done: one of them does not
  // normalise, or turns too far for the slerp's straight path).
  bool TweenArithmetic4(const std::size_t* at, float f, Tweened* out);
  // The rest of a tween: whether the record settled, and the result written to its object.
  void TweenShow(Slot& s, bool plainFraction, const Tweened& t);
  // A walk passes the record at `index` over: settled, and it knows its object or learns again
  // that its object has not changed since it last saw it (see Walk).
  bool PassOver(std::size_t index, std::uint64_t idle);

  static bool Knows(const Slot& s) { return (s.mark >> 1) == s.epoch; }
  static void Learn(Slot& s) { s.mark = (s.epoch << 1) | (s.mark & kSettled); }
  // An entity without an engine object: whatever it gets next is unknown.
  static void Forget(Slot& s) {
    s.mark &= kSettled;
    s.target.Seen = 0;
  }
  static bool Settled(const Slot& s) { return (s.mark & kSettled) != 0; }
  static void SetSettled(Slot& s, bool settled) {
    s.mark = (s.mark & ~kSettled) | (settled ? kSettled : 0);
  }
  // Knows, or learns again when the record's own object has not changed since it last saw it
  // (other transforms moved: a camera, the few entities that moved during a step).
  bool Refresh(Slot& s);
  // The record's engine object through its kind (false: none).
  bool Write(Slot& s, const Velmor3DPose& pose, unsigned parts);
  // The kind's Reach, at most once per record and step (nothing between a step's reads and writes
  // of one record can change the entity's engine object), and not at all while the record's target
  // is good.
  bool Reached(Slot& s);
  // Reads the engine object into TweenTo and what the record takes as shown (false: no engine
  // object).
  bool ReadInto(Slot& s, bool scale);
  // The transform values that show the record's object, for a record that knows its object (null:
  // what it shows is in `s.shown`, for kinds without Reach and dead handles).
  const platform::gfx::TransformValues* ShownValues(Slot& s);
  // The parts of `next` that differ, bit for bit, from what the object of a record that knows it
  // shows.
  unsigned DifferingFromShown(Slot& s, const Velmor3DPose& next, bool scale);
  // Copies what the object of a record that knows it shows into `to`.
  void CopyShown(Slot& s, Velmor3DPose& to, bool scale);

  std::vector<Velmor3DTweenRecord> records_;
  std::vector<Velmor3DTweenPoses> poses_;
  // By record index: what its object showed after the last walk that read or wrote it, for the
  // records whose walks cannot read it from the object's transform (kinds without Reach, dead
  // handles), made blank at a record's first need. Kept for those few alone: a mesh's or an actor's
  // record never has one (it was 40 bytes a record, each mesh's).
  std::unordered_map<std::size_t, Velmor3DPose> shown_;
  // One per record, at the same index (see Velmor3DTweenTarget). Apart from the records, so that
  // the check of whether the object of a record that did not move moved reads only this.
  std::vector<Velmor3DTweenTarget> targets_;
  // One per record, at the same index: the epoch at which the record last knew what its object
  // shows, shifted up by one, and the settled flag in the lowest bit. Apart from the records, so
  // that the walks over idle records read eight bytes per record.
  std::vector<std::uint64_t> marks_;
  // One per record, at the same index: what the steps ask of its kind (Reach, Scale, Normalise)
  // and its DoNotTween, so that a step reads neither the record nor its kind.
  std::vector<std::uint8_t> flags_;
  // Epoch 0 is never current, so a fresh record knows nothing.
  std::uint64_t epoch_ = 1;
  std::uint64_t changesAfterLastWalk_ = ~std::uint64_t{0};
  std::uint64_t stampAfterLastWalk_ = ~std::uint64_t{0};
  // TargetStamp as the walk last read it: at its start and after each call out of the store (a
  // kind's Reach, Read or Write, an entity's own virtual member), the only things that can change
  // it during a walk. Kept so that a step over a good target reads no count.
  std::uint64_t stamp_ = 0;
  // The engine's maths object, looked up once per walk rather than once per record.
  CTVMathLibrary* maths_ = nullptr;
};
