// Which animation category a soldier plays for what it is doing, by stance, weapon class and
// (where it matters) injury, hit direction and attack mode, and how it is played on both models:
// looping (idle, walk, turn) or once (everything else).

#include <cmath>

#include "engine/render/entities/Velmor3DActor.h"
#include "foundation/core/Random.h"
#include "game/actors/ActorAnimationPlayback.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/settings/VelmorGameSettings.h"

namespace {

using actor_animation::PlayOnce;

// The offset of a weapon class's group: MELEE 0, PISTOL 40, RIFLE 86; -1 plays nothing.
int Group(int weaponStance) {
  // Thrown weapons share the unarmed group, so a soldier holding one idles, walks and falls with
  // the MELEE animations; only AttackCategory tells the two apart.
  switch (weaponStance) {
    case VelmorActor::WEAPONSTANCE_MELEE:
    case VelmorActor::WEAPONSTANCE_PROJECTILE:
      return VelmorActor::ANIMCATEGORY_MELEE_STANDING_IDLE;
    case VelmorActor::WEAPONSTANCE_WEAPON1:
      return VelmorActor::ANIMCATEGORY_PISTOL_STANDING_IDLE;
    case VelmorActor::WEAPONSTANCE_WEAPON2:
      return VelmorActor::ANIMCATEGORY_RIFLE_STANDING_IDLE;
    default:
      return -1;
  }
}

// Stance rows: 0 standing (and running), 1 ducked (and unable to lie prone), 2 prone.
int Row(int stance) {
  // Running has no row of its own; WalkCategory singles it out. The -1 must be caught before At is
  // called, since it would read in front of the table.
  switch (stance) {
    case VelmorActor::STANCE_STANDING:
    case VelmorActor::STANCE_RUNNING:
      return 0;
    case VelmorActor::STANCE_DUCKED:
    case VelmorActor::STANCE_UNABLETOLIEPRONE:
      return 1;
    case VelmorActor::STANCE_PRONE:
      return 2;
    default:
      return -1;
  }
}

// Offsets inside a group (the MELEE numbers; PISTOL and RIFLE share them up to the attacks).
constexpr int kIdle[] = {0, 1, 2};
// Offset 4 is missing here because it is the run, kept in kRun: a running soldier with a rifle
// plays 86 + 4 = 90.
constexpr int kWalk[] = {3, 5, 6};
constexpr int kWalkInjured[] = {7, 8, 9};
constexpr int kRun = 4;
constexpr int kThrowOverarm[] = {16, 17, 18};
constexpr int kThrowUnderarm[] = {19, 20, 21};
constexpr int kHitFront[] = {24, 26, 28};
constexpr int kHitBehind[] = {25, 27, 29};
// The fall tables have no prone entry, so row 2 must never reach them; FallCategory turns it away
// first.
constexpr int kFallForward[] = {30, 31};
constexpr int kFallBackward[] = {32, 33};
// These overlap the firearm offsets below: 34 is a melee attack in the MELEE group but a single
// shot in the other two, so a table is only valid with its own group's base.
constexpr int kMeleeAttack[] = {34, 35, 36};
// Firearm groups: single and automatic attack, reload.
constexpr int kFireAttack[] = {34, 36, 38};
constexpr int kFireAttackAuto[] = {35, 37, 39};
constexpr int kReload[] = {40, 41, 42};

int At(const int* table, int row) {
  return table[row];
}

// The category must be 0 or more: cast to an unsigned index, -1 would become a huge one. The Begin
// methods return before this point when the selection gives -1.
float Speed(const VelmorActor& a, int cat) {
  return a.AnimCategorySpeed[static_cast<std::size_t>(cat)];
}

// Loops: stops, blends to the category's animation, plays at the speed, loops.
void PlayLooping(VelmorActor& a, int cat, float speed) {
  const int id = a.AnimCategoryID[static_cast<std::size_t>(cat)];
  const float blend = a.AnimCategoryBlendTime[static_cast<std::size_t>(cat)];
  // Both models get the same calls so that the shadow moves like the body. Either may be absent,
  // and the state below is recorded even when both are.
  for (Velmor3DActor* m : {a.BaseActor.get(), a.ShadowActor.get()}) {
    if (!m) continue;
    m->PlayAnimation(0.0f);
    m->BlendAnimationTo(id, blend);
    m->PlayAnimation(speed);
    m->EnableAnimationLooping();
  }
  a.Playing = 1;
  // This is the animation's ID from the soldier's table, not the category;
  // SetToEndCurrentAnimation looks the record up by it.
  a.CurrentAnimation = id;
  a.CurrentAnimationSpeed = speed;
}

// Scales the walk and the stance change, but not turns, attacks, reloads or hits.
// GetStanceChangeAnimationDuration divides by it, so a new use that is also timed needs the same
// factor in its duration.
float FastMovementFactor() {
  return VelmorGameSettings::IsFastMovementEnabled() == 1 ? 2.0f : 1.0f;
}

}  // namespace

void actor_animation::PlayOnce(VelmorActor& a, int cat, float speed, bool instant) {
  const int id = a.AnimCategoryID[static_cast<std::size_t>(cat)];
  const float blend = a.AnimCategoryBlendTime[static_cast<std::size_t>(cat)];
  for (Velmor3DActor* m : {a.BaseActor.get(), a.ShadowActor.get()}) {
    if (!m) continue;
    // An instant start skips the blend because InstantFall jumps to the last frame straight
    // afterwards and needs the fall itself to be the current animation.
    if (instant) {
      m->SetAnimationID(id);
    } else {
      m->BlendAnimationTo(id, blend);
    }
    m->DisableAnimationLooping();
    m->PlayAnimation(speed);
  }
  a.Playing = 1;
  a.CurrentAnimation = id;
  a.CurrentAnimationSpeed = speed;
}

int VelmorActor::IdleCategory() const {
  // Both parts must be known before they are added. Ducked with a rifle gives 86 + 1 = 87; an
  // unknown stance or weapon class gives -1, and the caller leaves the animation as it is.
  const int g = Group(WeaponStance), r = Row(Stance);
  return g < 0 || r < 0 ? -1 : g + At(kIdle, r);
}

int VelmorActor::WalkCategory() const {
  const int g = Group(WeaponStance), r = Row(Stance);
  if (g < 0 || r < 0) return -1;
  // Running is tested before the injury, so a runner would keep the run even when crippled;
  // Cripple therefore sets a running soldier back to standing, which brings in the injured walk.
  if (Stance == STANCE_RUNNING) return g + kRun;
  // Only the unarmed walk has injured variants.
  if (Crippled == 1 && g == ANIMCATEGORY_MELEE_STANDING_IDLE) return g + At(kWalkInjured, r);
  return g + At(kWalk, r);
}

int VelmorActor::ReloadCategory() const {
  const int g = Group(WeaponStance), r = Row(Stance);
  if (g < 0 || r < 0) return -1;
  // The MELEE group has no reload. Its base 0 plus 40 would land on the pistol's standing idle, so
  // every class but the rifle borrows the pistol's: standing is 40 + 40 = 80.
  const int group = g == ANIMCATEGORY_RIFLE_STANDING_IDLE ? g : ANIMCATEGORY_PISTOL_STANDING_IDLE;
  return group + At(kReload, r);
}

int VelmorActor::HitCategory(int direction) const {
  const int g = Group(WeaponStance), r = Row(Stance);
  if (g < 0 || r < 0) return -1;
  if (direction == HITDIRECTION_FRONT) return g + At(kHitFront, r);
  if (direction == HITDIRECTION_BACK) return g + At(kHitBehind, r);
  return -1;
}

int VelmorActor::FallCategory(int direction) const {
  const int g = Group(WeaponStance), r = Row(Stance);
  // A prone soldier is already down and has no fall animation.
  if (g < 0 || r < 0 || r == 2) return -1;
  // Hit from the front falls backward, from behind forward.
  if (direction == HITDIRECTION_FRONT) return g + At(kFallBackward, r);
  if (direction == HITDIRECTION_BACK) return g + At(kFallForward, r);
  return -1;
}

int VelmorActor::AttackCategory(int underarm) const {
  const int r = Row(Stance);
  if (r < 0) return -1;
  switch (WeaponStance) {
    case WEAPONSTANCE_PROJECTILE:
      // The offset is used without a group because thrown weapons belong to the group at 0. The
      // underarm choice counts only here; the other weapon classes ignore it.
      return underarm == 1 ? At(kThrowUnderarm, r) : At(kThrowOverarm, r);
    case WEAPONSTANCE_MELEE:
      return At(kMeleeAttack, r);
    case WEAPONSTANCE_WEAPON1:
    case WEAPONSTANCE_WEAPON2: {
      const int g = Group(WeaponStance);
      // Any mode other than automatic takes the single attack. Prone automatic fire with a rifle
      // is 86 + 39 = 125, a prone single shot 86 + 38 = 124.
      return g + (AttackMode == ATTACKMODE_AUTO ? At(kFireAttackAuto, r) : At(kFireAttack, r));
    }
    default:
      return -1;
  }
}

int VelmorActor::StanceChangeCategory(int fromStance, int toStance) {
  // Rows and columns: standing or running, ducked, prone, unable to lie prone.
  auto index = [](int stance) {
    switch (stance) {
      case STANCE_STANDING:
      case STANCE_RUNNING:
        return 0;
      case STANCE_DUCKED:
        return 1;
      case STANCE_PRONE:
        return 2;
      case STANCE_UNABLETOLIEPRONE:
        return 3;
      default:
        return -1;
    }
  };
  constexpr int kNone = -1;
  // Rows and columns 1 and 3 hold the same entries: a soldier unable to lie prone moves as a
  // ducked one, and nothing plays between those two. Standing to running is also empty, as both
  // map to index 0. The MELEE categories serve every weapon class.
  constexpr int kTable[4][4] = {
      {kNone, ANIMCATEGORY_MELEE_STANDINGTODUCKED, ANIMCATEGORY_MELEE_STANDINGTOPRONE,
       ANIMCATEGORY_MELEE_STANDINGTODUCKED},
      {ANIMCATEGORY_MELEE_DUCKEDTOSTANDING, kNone, ANIMCATEGORY_MELEE_DUCKEDTOPRONE, kNone},
      {ANIMCATEGORY_MELEE_PRONETOSTANDING, ANIMCATEGORY_MELEE_PRONETODUCKED, kNone,
       ANIMCATEGORY_MELEE_PRONETODUCKED},
      {ANIMCATEGORY_MELEE_DUCKEDTOSTANDING, kNone, ANIMCATEGORY_MELEE_DUCKEDTOPRONE, kNone},
  };
  const int f = index(fromStance), t = index(toStance);
  if (f < 0 || t < 0) return kNone;
  return kTable[f][t];
}

int VelmorActor::BeginIdling(int keepBusy, int randomStart, int /*flag*/) {
  WalkTween = 0.0f;
  TurnTween = 0.0f;
  // With keepBusy at 0 the busy state ends here and the old one is remembered; otherwise only the
  // animation changes and the running action keeps its state.
  if (keepBusy == 0) {
    OldBusyMode = BusyMode;
    BusyMode = BUSYMODE_NONE;
  }
  return BeginIdleAnimation(randomStart);
}

int VelmorActor::BeginIdleAnimation(int randomStart) {
  LastFrameAnimationTime = 0.0f;
  // The flags change before the category is looked up, so a soldier without a matching idle still
  // counts as idling. IsHappyToEndTurn returns this flag, and SetWeaponStance restarts the idle
  // only while it is 1.
  VisiblyIdling = 1;
  VisiblyBeingHit = 0;
  CurrentlyFalling = 0;
  const int cat = IdleCategory();
  if (cat < 0) return 0;
  CurrentAnimationCategory = cat;
  PlayLooping(*this, cat, Speed(*this, cat));
  if (randomStart == 1 && BaseActor) {
    // Idle soldiers do not breathe in step.
    const float length = BaseActor->GetAnimationLength(BaseActor->GetCurrentAnimation());
    // The start stays at least one frame short of the end: a length of 60 gives 0 to 59, and one
    // below 1 gives 0. The shadow is set to the same time, or it would drift from the body.
    const float t = velmor::Random::Float(0.0f, std::max(0.0f, length - 1.0f));
    BaseActor->SetAnimationTime(t);
    if (ShadowActor) ShadowActor->SetAnimationTime(t);
  }
  return 0;
}

int VelmorActor::BeginWalkAnimation(float speed) {
  LastFrameAnimationTime = 0.0f;
  VisiblyIdling = 0;
  VisiblyBeingHit = 0;
  CurrentlyFalling = 0;
  const int cat = WalkCategory();
  if (cat < 0) return 0;
  CurrentAnimationCategory = cat;
  // Three factors multiply: with a speed of 1.5, fast movement on and a category speed of 0.8, the
  // walk plays at 1.5 * 2 * 0.8 = 2.4.
  PlayLooping(*this, cat, speed * FastMovementFactor() * Speed(*this, cat));
  return 0;
}

// Turning on the spot borrows the walk, or the run for a running soldier, at the category's plain
// speed.
int VelmorActor::BeginTurnAnimation() {
  LastFrameAnimationTime = 0.0f;
  VisiblyIdling = 0;
  VisiblyBeingHit = 0;
  CurrentlyFalling = 0;
  const int cat = WalkCategory();
  if (cat < 0) return 0;
  CurrentAnimationCategory = cat;
  PlayLooping(*this, cat, Speed(*this, cat));
  return 0;
}

namespace {
// The flags every one-shot start but the hit reactions and falls sets.
void Busy(VelmorActor& a) {
  // Hit reactions cannot use this because they must raise VisiblyBeingHit, and falls cannot
  // because it would clear the CurrentlyFalling that Fall has just set.
  a.LastFrameAnimationTime = 0.0f;
  a.VisiblyIdling = 0;
  a.VisiblyBeingHit = 0;
  a.CurrentlyFalling = 0;
}
}  // namespace

int VelmorActor::BeginReloadAnimation() {
  Busy(*this);
  const int cat = ReloadCategory();
  if (cat < 0) return 0;
  CurrentAnimationCategory = cat;
  PlayOnce(*this, cat, Speed(*this, cat));
  return 0;
}

int VelmorActor::BeginUseAnimation() {
  Busy(*this);
  // The same standing animation is used whatever the stance or weapon.
  const int cat = ANIMCATEGORY_MELEE_STANDING_TREATWOUNDED;
  CurrentAnimationCategory = cat;
  PlayOnce(*this, cat, Speed(*this, cat));
  return 0;
}

int VelmorActor::BeginGetHitAnimation(int direction) {
  LastFrameAnimationTime = 0.0f;
  // A second hit does not interrupt the first reaction.
  if (VisiblyBeingHit == 1) return 0;
  VisiblyIdling = 0;
  // Stays 1, and so blocks further reactions, until another start clears it; UpdateHitAndFall does
  // that by going back to idle when the reaction has played out.
  VisiblyBeingHit = 1;
  CurrentlyFalling = 0;
  const int cat = HitCategory(direction);
  if (cat < 0) return 0;
  CurrentAnimationCategory = cat;
  PlayOnce(*this, cat, Speed(*this, cat));
  return 0;
}

int VelmorActor::BeginGetHitAndFallAnimation(int direction, int instant) {
  LastFrameAnimationTime = 0.0f;
  VisiblyIdling = 0;
  VisiblyBeingHit = 0;
  // Stored before the category is checked, because Die hands it to the corpse even when no fall
  // animation was found.
  DeathDirection = direction;
  const int cat = FallCategory(direction);
  if (cat < 0) return 0;
  CurrentAnimationCategory = cat;
  PlayOnce(*this, cat, Speed(*this, cat), instant == 1);
  return 0;
}

int VelmorActor::BeginAttackAnimation(int underarm) {
  Busy(*this);
  const int cat = AttackCategory(underarm);
  if (cat < 0) return 0;
  CurrentAnimationCategory = cat;
  PlayOnce(*this, cat, Speed(*this, cat));
  return 0;
}

int VelmorActor::BeginStanceChangeAnimation(int fromStance, int toStance) {
  // Leaves before Busy, so asking for the stance he already has does not stop his idling.
  if (fromStance == toStance) return 0;
  Busy(*this);
  const int cat = StanceChangeCategory(fromStance, toStance);
  if (cat < 0) return 0;
  CurrentAnimationCategory = cat;
  PlayOnce(*this, cat, FastMovementFactor() * Speed(*this, cat));
  return 0;
}

float VelmorActor::GetStanceChangeAnimationDuration(int fromStance, int toStance) {
  if (fromStance == toStance) return 0.0f;
  const int cat = StanceChangeCategory(fromStance, toStance);
  if (cat < 0) return 0.0f;
  // Without a model the queue still needs the change to take time.
  if (!BaseActor) return StanceChangeAnimationTime;
  const auto c = static_cast<std::size_t>(cat);
  const float frames = BaseActor->GetAnimationLength(AnimCategoryID[c]);
  const float speed = AnimCategorySpeed[c];
  if (speed == 0.0f) return 0.0f;
  // Lengths are in frames at 30 a second: 45 frames at speed 1.5 last 45 / 30 / 1.5 = 1 second, or
  // half a second with fast movement. The divisors must match the speed BeginStanceChangeAnimation
  // plays at.
  return frames / 30.0f / speed / FastMovementFactor();
}
