// A soldier's animation list and playback: both models are driven alike, the base model first and
// then the shadow model, each skipped when missing. And the triggers a category's animation fires
// as playback passes their times.

#include "game/actors/VelmorActorAnimation.h"

#include "engine/render/entities/Velmor3DActor.h"
#include "game/actors/VelmorActor.h"

// Fills a list of animation records from the base model, selects and plays entries of that list,
// and turns elapsed playback time into sounds and attacks. List positions serve as animation
// numbers, and categories refer to them through AnimCategoryID, which is matched by name. Virtual
// records exist in the list alone and become a source animation plus a time range when selected.
// The list has to be populated before selection by index finds anything, and the trigger update
// relies on the animation time kept from its previous call.
std::shared_ptr<VelmorActorAnimation> VelmorActorAnimation::Clone() const {
  auto c = std::make_shared<VelmorActorAnimation>();
  c->Length = Length;
  c->ID = ID;
  c->Name = Name;
  return c;
}

std::shared_ptr<VelmorActorAnimation> VelmorActorVirtualAnimation::Clone() const {
  // Building the derived type keeps the range and the IsVirtual answer in the copy, even though
  // callers receive a base pointer.
  auto c = std::make_shared<VelmorActorVirtualAnimation>();
  c->Length = Length;
  c->ID = ID;
  c->Name = Name;
  c->RangeSource = RangeSource;
  c->RangeStart = RangeStart;
  c->RangeEnd = RangeEnd;
  return c;
}

int VelmorAnimationTrigger::Test(VelmorActor& actor, float from, float to) const {
  // The lower bound is exclusive and the upper inclusive, so adjoining steps never fire one
  // trigger twice: with Time 5, the step 3 to 5 fires and the step 5 to 7 does not. Equal times
  // fire nothing.
  const bool passed = from > to ? Time <= to : (from < Time && Time <= to);
  if (!passed) return 0;
  if (Class == "Reload") {
    actor.MakeReloadSound();
  } else if (Class == "Attack") {
    actor.TriggerAttack();
  } else if (Class == "Footstep") {
    actor.MakeFootStepSound();
  } else if (Class == "HitFloor") {
    actor.MakeHitFloorSound();
  } else if (Class == "Die") {
    actor.MakeDieSound();
  } else if (Class == "Hit") {
    actor.MakeHitSound();
  } else if (Class == "MeleeAttack") {
    actor.MakeMeleeAttackSound();
  } else {
    return 0;
  }
  return 1;
}

namespace {

template <class Action>
void BothModels(VelmorActor& actor, Action action) {
  if (actor.BaseActor) action(*actor.BaseActor);
  if (actor.ShadowActor) action(*actor.ShadowActor);
}

bool InList(const VelmorActor& actor, int index) {
  return index >= 0 && index < actor.CountAnimations();
}

}  // namespace

int VelmorActor::PopulateAnimations() {
  if (!BaseActor) return 0;
  // A negative count would turn into a huge size in the cast below, so it is raised to 0.
  const int n = std::max(0, BaseActor->GetAnimationCount());
  // Replaces every earlier record, virtual ones included.
  AnimationList.assign(static_cast<std::size_t>(n), nullptr);
  for (int i = 0; i < n; ++i) {
    auto record = std::make_shared<VelmorActorAnimation>();
    record->ID = i;
    record->Length = BaseActor->GetAnimationLength(i);
    record->Name = BaseActor->GetAnimationName(i);
    AnimationList[static_cast<std::size_t>(i)] = record;
  }
  CurrentAnimation = 0;
  for (int i = 0; i < n; ++i) {
    const std::string& name = AnimationList[static_cast<std::size_t>(i)]->Name;
    for (std::size_t c = 0; c < AnimCategoryName.size(); ++c) {
      // When several animations share the name, the last one wins. A category without a match
      // keeps its previous ID.
      if (AnimCategoryName[c] == name) AnimCategoryID[c] = i;
    }
  }
  return 0;
}

// Hands out the list's own record, not a copy, which is how RenameAnimation changes the list
// through it. An index outside the list gives null.
std::shared_ptr<VelmorActorAnimation> VelmorActor::GetAnimation(int index) const {
  return InList(*this, index) ? AnimationList[static_cast<std::size_t>(index)] : nullptr;
}

std::string VelmorActor::GetAnimationName(int index) const {
  const auto record = GetAnimation(index);
  return record ? record->Name : "";
}

int VelmorActor::RenameAnimation(int index, const std::string& name) {
  if (auto record = GetAnimation(index)) record->Name = name;
  BothModels(*this, [&](Velmor3DActor& m) { m.RenameAnimation(index, name); });
  return 0;
}

int VelmorActor::ExtractAnimationSequence(int source, float start, float end,
                                          const std::string& name) {
  int r = -1;
  if (BaseActor) {
    // Counted before the push, so k is the new record's own position. Reading the length with it
    // relies on the base model giving the new range that same number.
    const int k = CountAnimations();
    r = BaseActor->AddAnimationRange(source, start, end, name);
    auto record = std::make_shared<VelmorActorAnimation>();
    record->ID = k;
    record->Length = BaseActor->GetAnimationLength(k);
    record->Name = name;
    AnimationList.push_back(record);
  }
  const int s = ShadowActor ? ShadowActor->AddAnimationRange(source, start, end, name) : -1;
  // The base model's result takes precedence: base -1 and shadow 4 return 4, while -1 from both
  // returns 0.
  if (r != -1) return r;
  return s == -1 ? 0 : s;
}

int VelmorActor::ExtractVirtualAnimationSequence(int source, float start, float end,
                                                 const std::string& name) {
  if (!BaseActor) return -1;
  const int k = CountAnimations();
  auto record = std::make_shared<VelmorActorVirtualAnimation>();
  record->ID = k;
  record->Name = name;
  record->RangeSource = source;
  record->RangeStart = start;
  record->RangeEnd = end;
  // Both end frames count, so a range from 10 to 20 has length 11.
  record->Length = (end - start) + 1.0f;
  AnimationList.push_back(record);
  return k;
}

int VelmorActor::DeleteAnimationSequence(int index) {
  if (!InList(*this, index)) return 0;
  // A virtual record has no range of its own in the models, so only its list entry goes. This must
  // be asked before the erase, which moves later records down one place while their ID fields stay
  // unchanged.
  if (!AnimationList[static_cast<std::size_t>(index)]->IsVirtual())
    BothModels(*this, [&](Velmor3DActor& m) { m.DeleteAnimationRange(index); });
  AnimationList.erase(AnimationList.begin() + index);
  return 1;
}

int VelmorActor::SetAnimationSequence(float index) {
  // The fraction is dropped, so 2.9 selects 2. The index is stored even if no record exists there,
  // and GetCurrentAnimationLength then reports 0 as long as there is a base model.
  const int i = static_cast<int>(index);
  CurrentAnimation = i;
  const auto record = GetAnimation(i);
  if (!record) return 0;
  if (const auto* v = dynamic_cast<const VelmorActorVirtualAnimation*>(record.get())) {
    BothModels(*this, [&](Velmor3DActor& m) {
      // The source is selected first because the range is expressed in that animation's times.
      m.SetAnimationID(v->RangeSource);
      m.SetCustomAnimation(v->RangeStart, v->RangeEnd);
    });
  } else {
    BothModels(*this, [&](Velmor3DActor& m) { m.SetAnimationID(i); });
  }
  return 0;
}

int VelmorActor::PlayAnimation(float speed, int animation) {
  Playing = 1;
  BothModels(*this, [&](Velmor3DActor& m) {
    // The number goes straight to the models, bypassing the list and CurrentAnimation; -1 keeps
    // whatever they have selected.
    if (animation != -1) m.SetAnimationID(animation);
    m.PlayAnimation(speed);
  });
  return 0;
}

int VelmorActor::PlayCustomAnimation(float start, float end, float speed) {
  Playing = 1;
  BothModels(*this, [&](Velmor3DActor& m) {
    m.SetCustomAnimation(start, end);
    m.PlayAnimation(speed);
  });
  return 0;
}

int VelmorActor::PauseAnimation() {
  Playing = 0;
  BothModels(*this, [](Velmor3DActor& m) { m.PauseAnimation(); });
  return 0;
}

int VelmorActor::StopAnimation() {
  Playing = 0;
  BothModels(*this, [](Velmor3DActor& m) { m.StopAnimation(); });
  return 0;
}

int VelmorActor::SetKeyFrame(float time) {
  // A time below -0.5, such as -1, means the base model's present time. It is read once before
  // either model changes, so both receive the same value.
  const float t = time < -0.5f && BaseActor ? BaseActor->GetAnimationTime() : time;
  BothModels(*this, [&](Velmor3DActor& m) {
    m.PlayAnimation(0.0f);
    m.SetKeyFrame(t);
    m.Update();
    m.PauseAnimation();
  });
  return 0;
}

int VelmorActor::SetAnimationTime(float time) {
  // Uses the same convention as SetKeyFrame: -1 holds the present time, whereas -0.2 is passed on
  // as given.
  const float t = time < -0.5f && BaseActor ? BaseActor->GetAnimationTime() : time;
  BothModels(*this, [&](Velmor3DActor& m) {
    m.PlayAnimation(0.0f);
    m.SetAnimationTime(t);
    m.Update();
    m.PauseAnimation();
  });
  return 0;
}

float VelmorActor::GetAnimationTime() const {
  return BaseActor ? BaseActor->GetAnimationTime() : -1.0f;
}

float VelmorActor::GetCurrentAnimationLength() const {
  if (!BaseActor) return -1.0f;
  const auto record = GetAnimation(CurrentAnimation);
  return record ? record->Length : 0.0f;
}

int VelmorActor::UpdateAnimationTriggers() {
  if (!BaseActor) return 0;
  const float now = GetAnimationTime();
  const int cat = CurrentAnimationCategory;
  if (cat >= 0 && cat < ANIMCATEGORY_ARRAYSIZE) {
    // A copy: an event may start another category, which replaces the list being walked.
    const std::vector<VelmorAnimationTrigger> triggers =
        AnimCategoryTriggers[static_cast<std::size_t>(cat)];
    for (const VelmorAnimationTrigger& t : triggers) t.Test(*this, LastFrameAnimationTime, now);
  }
  // Stored even when the category is out of range, so the next step's window starts here and not
  // at an older time.
  LastFrameAnimationTime = now;
  return 0;
}

int VelmorActor::SetAnimationCategory(int category, const std::string& name) {
  if (category < 0 || category >= ANIMCATEGORY_ARRAYSIZE) return 0;
  const auto c = static_cast<std::size_t>(category);
  // The name is kept even if nothing in the list matches yet, letting a later PopulateAnimations
  // resolve it.
  AnimCategoryName[c] = name;
  for (int i = 0; i < CountAnimations(); ++i) {
    if (AnimationList[static_cast<std::size_t>(i)]->Name == name) AnimCategoryID[c] = i;
  }
  return 0;
}

int VelmorActor::SetAnimationSpeed(int category, float speed) {
  // An out-of-range category is ignored, yet the result is still 0.
  if (category >= 0 && category < ANIMCATEGORY_ARRAYSIZE)
    AnimCategorySpeed[static_cast<std::size_t>(category)] = speed;
  return 0;
}

int VelmorActor::SetAnimationBlendTime(int category, float time) {
  if (category >= 0 && category < ANIMCATEGORY_ARRAYSIZE)
    AnimCategoryBlendTime[static_cast<std::size_t>(category)] = time;
  return 0;
}
