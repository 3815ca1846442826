/*
 * Forwards each hover preview request to a replaceable hook, so callers need not know whether a
 * panel is present. The hooks sit in one shared Services record, which the panel fills through
 * Hooks() and the class-state reset empties. The display methods pass their arguments on unchanged
 * and return the hook's result. DisplayReloadChoice picks among the reload previews, and the
 * caption helpers work apart from the hooks, directly on the in-game interface.
 */
#include "game/world/objects/VelmorOrderPreview.h"

#include <utility>

#include "foundation/core/ClassStateRegistry.h"
#include "game/actors/VelmorActor.h"
#include "game/world/indicators/VelmorIndicator3D.h"
#include "gui/gadgets/VelmorGUITextOverlay.h"
#include "gui/system/VelmorInterface.h"

namespace {

// A function-local static is built on first use, so the hooks can be set or reset whatever the
// order in which static objects of other sources are initialised.
VelmorOrderPreview::Services& State() {
  static VelmorOrderPreview::Services services;
  return services;
}

const velmor::ClassStateReset kReset("VelmorOrderPreview", velmor::StateLayer::Game,
                                     &VelmorOrderPreview::Reset);

// Calling an empty std::function throws, so an unset hook is tested for and yields 0. A caller
// cannot tell that 0 from one returned by an installed hook.
template <typename Hook, typename... Args>
int Call(const Hook& hook, Args&&... args) {
  return hook ? hook(std::forward<Args>(args)...) : 0;
}

}  // namespace

// Gives the live record, not a copy: a hook assigned through it takes effect at the next display
// call.
VelmorOrderPreview::Services& VelmorOrderPreview::Hooks() {
  return State();
}

// Replaces the whole record, so a hook added to Services later is cleared here too. After a reset
// the previews show nothing until the hooks are assigned again.
void VelmorOrderPreview::Reset() {
  State() = Services{};
}

int VelmorOrderPreview::DisplayAttackActorPreview(const ActorPtr& actor, int cost) {
  return Call(State().DisplayAttackActorPreview, actor, cost);
}
int VelmorOrderPreview::DisplayInsufficientAPAttackActorPreview(const ActorPtr& actor) {
  return Call(State().DisplayInsufficientAPAttackActorPreview, actor);
}
int VelmorOrderPreview::DisplayNoLineOfSightAttackActorPreview(const ActorPtr& actor) {
  return Call(State().DisplayNoLineOfSightAttackActorPreview, actor);
}
int VelmorOrderPreview::DisplayOutOfRangeAttackActorPreview(const ActorPtr& actor) {
  return Call(State().DisplayOutOfRangeAttackActorPreview, actor);
}
int VelmorOrderPreview::DisplayAttackEntityPreview(const EntityPtr& entity, int cost) {
  return Call(State().DisplayAttackEntityPreview, entity, cost);
}
int VelmorOrderPreview::DisplayInsufficientAPAttackEntityPreview(const EntityPtr& entity) {
  return Call(State().DisplayInsufficientAPAttackEntityPreview, entity);
}
int VelmorOrderPreview::DisplayNoLineOfSightAttackEntityPreview(const EntityPtr& entity) {
  return Call(State().DisplayNoLineOfSightAttackEntityPreview, entity);
}
int VelmorOrderPreview::DisplayOutOfRangeAttackEntityPreview(const EntityPtr& entity) {
  return Call(State().DisplayOutOfRangeAttackEntityPreview, entity);
}
int VelmorOrderPreview::DisplayUseActorPreview(const ActorPtr& actor, int cost) {
  return Call(State().DisplayUseActorPreview, actor, cost);
}
int VelmorOrderPreview::DisplayUseEntityPreview(const EntityPtr& entity, int cost) {
  return Call(State().DisplayUseEntityPreview, entity, cost);
}
int VelmorOrderPreview::DisplayInsufficientAPUseEntityPreview(const EntityPtr& entity) {
  return Call(State().DisplayInsufficientAPUseEntityPreview, entity);
}
int VelmorOrderPreview::DisplayCannotReachUseEntityPreview(const EntityPtr& entity) {
  return Call(State().DisplayCannotReachUseEntityPreview, entity);
}
int VelmorOrderPreview::DisplayPickupEntityPreview(const EntityPtr& entity, int cost) {
  return Call(State().DisplayPickupEntityPreview, entity, cost);
}
int VelmorOrderPreview::DisplayReloadPreview(const ActorPtr& actor) {
  return Call(State().DisplayReloadPreview, actor);
}
int VelmorOrderPreview::DisplayInsufficientAPReloadPreview(const ActorPtr& actor) {
  return Call(State().DisplayInsufficientAPReloadPreview, actor);
}
int VelmorOrderPreview::DisplayInsufficientAmmoReloadPreview(const ActorPtr& actor) {
  return Call(State().DisplayInsufficientAmmoReloadPreview, actor);
}
int VelmorOrderPreview::HidePreview() {
  return Call(State().HidePreview);
}

// Points are tested before ammunition, so a soldier lacking both is shown the shortage of points.
// With a cost of 4, 3 points give that preview, while exactly 4 go on to the ammunition test.
int VelmorOrderPreview::DisplayReloadChoice(const ActorPtr& attacker, int cost) {
  if (!attacker) return 0;
  if (attacker->ActionPoints < cost) return DisplayInsufficientAPReloadPreview(attacker);
  if (attacker->HasAmmunitionForCurrentWeapon() == 1) return DisplayReloadPreview(attacker);
  return DisplayInsufficientAmmoReloadPreview(attacker);
}

std::shared_ptr<VelmorGUITextOverlay> VelmorOrderPreview::MakeCaption(const std::string& text,
                                                                      float x, float y, float z) {
  std::shared_ptr<VelmorInterface> screen =
      VelmorInterface::FindByName(VelmorIndicator3D::InGameInterfaceName);
  // The interface is shared by name and made on demand, so a caption can be asked for before
  // anything else has created it.
  if (!screen) screen = VelmorInterface::create(VelmorIndicator3D::InGameInterfaceName);
  if (!screen) return nullptr;
  auto caption = screen->AddTextOverlay(text, 0, 0, nullptr, 1);
  // Callers must expect null, either from here or when no interface could be had.
  if (!caption) return nullptr;
  // The overlay is created at 0, 0 and gets its real place from this world position.
  caption->Set3DPosition(x, y, z);
  caption->SetHAlignStyle(3);
  caption->SetVAlignStyle(2);
  return caption;
}

// Takes the holder by reference so the caller's own pointer is cleared; an empty holder is fine,
// so calling twice does no harm.
void VelmorOrderPreview::DestroyCaption(std::shared_ptr<VelmorGUITextOverlay>& caption) {
  if (caption) caption->Destroy();
  caption.reset();
}
