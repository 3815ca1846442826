// The mouse-pick controllers that make a soldier clickable: selecting it, and marking it as the
// target of an attack or a use. Each holds the soldier only weakly, so a controller left in the
// class lists never keeps a soldier alive nor reaches one that is gone.

#include <memory>

#include "engine/render/entities/Velmor3DActor.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/combat/TargetPreview.h"
#include "game/script/VelmorTutorialSystem.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorMousePickController.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/VelmorPlayerController.h"
#include "game/world/indicators/VelmorIndicator3D.h"
#include "gui/VelmorActorIDCard.h"

namespace {

using Controller = VelmorMousePickController;
using Callback = Controller::Callback;

// The custom object every soldier's controller carries.
struct ActorRef {
  std::weak_ptr<VelmorActor> actor;
};

std::shared_ptr<VelmorActor> ActorOf(const std::shared_ptr<void>& custom) {
  const auto* ref = static_cast<const ActorRef*>(custom.get());
  return ref ? ref->actor.lock() : nullptr;
}

std::shared_ptr<VelmorActor> BoundActor() {
  const auto& player = VelmorGame::CurrentPlayer;
  return player && player->Controller ? player->Controller->BoundActor : nullptr;
}

// Wraps a rule on the soldier under the mouse as a controller callback.
template <typename Rule>
Callback On(Rule rule) {
  return [rule](int, int, const Controller::Result&, const std::shared_ptr<void>& custom) {
    if (auto a = ActorOf(custom)) rule(*a, a);
    return 0;
  };
}

int HighlightActor(VelmorActor& a) {
  if (a.IsStunned() == 1 || a.IsBound() == 1) return 0;
  a.EnableHighlightOutline();
  if (a.IDCard) a.IDCard->Show();
  return 0;
}

// A stunned soldier still loses the highlight it had before the stun.
int UnhighlightActor(VelmorActor& a) {
  if (a.IsBound() == 1) return 0;
  a.DisableHighlightOutline();
  if (a.IDCard) a.IDCard->Hide();
  return 0;
}

int SelectActor(const std::shared_ptr<VelmorActor>& a) {
  const std::shared_ptr<VelmorActor> bound = BoundActor();
  const auto& player = VelmorGame::CurrentPlayer;
  if (a == bound || !player || a->Team != player->Team) return 0;
  if (bound) VelmorGame::UnselectActor();
  VelmorGame::SelectActor(a);
  VelmorTutorialSystem::ActorIsSelected();
  return 0;
}

// Hovering over a target while a soldier is selected marks it, shows its card, the chance to hit
// it and what the attack costs.
int ShowTarget(VelmorActor& t) {
  const std::shared_ptr<VelmorActor> bound = BoundActor();
  if (!bound) return 0;
  t.EnableTargetOutline();
  if (t.IDCard) t.IDCard->Show();
  return velmor::combat::ShowAttackPreview(*bound, t);
}

int HideTarget(VelmorActor& t) {
  if (!BoundActor()) return 0;
  t.DisableTargetOutline();
  if (t.IDCard) t.IDCard->Hide();
  return velmor::combat::HideAttackPreview(t);
}

// Makes the controller on the soldier's drawn model, or nothing in developer mode or without a
// model; every controller but the selection controller starts disabled.
std::shared_ptr<Controller> MakeOnBody(VelmorActor& actor, const char* suffix, Callback click,
                                       Callback enter, Callback exit, bool enabled) {
  if (VelmorGame::MODE_DEV == 1 || !actor.BaseActor) return nullptr;
  auto mpc = Controller::CreateForActor(actor.Name + suffix, actor.BaseActor,
                                        Controller::TESTTYPE_ACCURATE, -1);
  if (!mpc) return nullptr;
  auto ref = std::make_shared<ActorRef>();
  ref->actor = std::dynamic_pointer_cast<VelmorActor>(actor.weak_from_this().lock());
  mpc->SetCustomObject(ref);
  if (click) mpc->SetOnClickCallback(std::move(click));
  if (enter) mpc->SetOnEnterCallback(std::move(enter));
  if (exit) mpc->SetOnExitCallback(std::move(exit));
  if (!enabled) mpc->Disable();
  return mpc;
}

}  // namespace

int VelmorActor::IsBound() const {
  const std::shared_ptr<VelmorActor> bound = BoundActor();
  return bound && bound.get() == this ? 1 : 0;
}

int VelmorActor::CreateSelectionMousePickController() {
  if (VelmorGame::MODE_DEV == 1 || !BaseActor) return 0;
  // A disabled soldier is not updated, and picking needs where it stands now.
  if (Enabled == 0) BaseActor->ForceMatrixUpdate();
  auto mpc = MakeOnBody(
      *this, "_SELECTION_MPC",
      On([](VelmorActor&, const std::shared_ptr<VelmorActor>& a) { return SelectActor(a); }),
      On([](VelmorActor& a, const auto&) { return HighlightActor(a); }),
      On([](VelmorActor& a, const auto&) { return UnhighlightActor(a); }), true);
  if (mpc) SelectionMPController = std::move(mpc);
  return 0;
}

int VelmorActor::CreateWeaponTargetMousePickController() {
  auto mpc = MakeOnBody(*this, "_WEAPONTARGET_MPC", nullptr,
                        On([](VelmorActor& t, const auto&) { return ShowTarget(t); }),
                        On([](VelmorActor& t, const auto&) { return HideTarget(t); }), false);
  if (mpc) WeaponTargetMPController = std::move(mpc);
  return 0;
}

int VelmorActor::CreateUseMousePickController() {
  auto mpc = MakeOnBody(*this, "_USE_MPC", nullptr, nullptr, nullptr, false);
  if (mpc) UseMPController = std::move(mpc);
  return 0;
}

// The last-known-place marker is a box the sight rules test against, not a model of the scene:
// there is nothing to pick on, so the two marker controllers are not made.
int VelmorActor::CreateUnseenWeaponTargetMousePickController() {
  return 0;
}

int VelmorActor::CreateUnseenUseMousePickController() {
  return 0;
}

int VelmorActor::CreateStunIndicator() {
  auto self = std::dynamic_pointer_cast<VelmorActor>(weak_from_this().lock());
  if (!self) return 0;
  StunIndicator = VelmorIndicator3D::CreateForActor(self, "Stunned", 1);
  if (StunIndicator) StunIndicator->SetDuration(-1.0f);
  return 0;
}
