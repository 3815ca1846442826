// The mouse-pick controllers that make a soldier clickable: selecting it, and marking it as the
// target of an attack or a use. Each holds the soldier only weakly, so a controller left in the
// class lists never keeps a soldier alive nor reaches one that is gone.

#include <memory>
#include <string>

#include "engine/render/entities/Velmor3DActor.h"
#include "game/actors/VelmorActor.h"
#include "game/script/VelmorTutorialSystem.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorMousePickController.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/tactics/sight/VelmorUnseenMesh.h"
#include "game/world/ScreenNotices.h"
#include "game/world/indicators/VelmorIndicator3D.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/objects/VelmorOrderPreview.h"
#include "game/world/objects/VelmorPickRef.h"
#include "gui/gadgets/VelmorGUITextOverlay.h"

namespace {

using Controller = VelmorMousePickController;
using Callback = Controller::Callback;

// Takes the soldier back out of the custom object that Fit stored with VelmorPickRef::For. The
// result is null once the soldier is gone, so the callbacks below test it before they use it.
std::shared_ptr<VelmorActor> ActorOf(const std::shared_ptr<void>& custom) {
  return VelmorPickRef::Target<VelmorActor>(custom);
}

// In the attack and use callbacks this is the soldier who acts, while the one under the mouse is
// its target. Null when nobody is selected.
std::shared_ptr<VelmorActor> BoundActor() {
  return VelmorGame::SelectedActor();
}

// The soldier's mid-height over a point of its own.
std::shared_ptr<VelmorGUITextOverlay> MakeOverlay(const VelmorActor& a, const std::string& caption,
                                                  float x, float y, float z) {
  // The box heights are measured from the soldier's own origin, so half their sum is the middle:
  // with y at 10 and a box from 0 to 1.8 the caption hangs at 10.9. The point is a parameter
  // because the caption can belong to the soldier or to the marker of where it was last seen.
  return VelmorOrderPreview::MakeCaption(caption, x,
                                         y + 0.5f * (a.StaticBoxMin.y + a.StaticBoxMax.y), z);
}

// Hands the soldier and the three callbacks to a new controller; every controller but the
// selection controller starts disabled.
std::shared_ptr<Controller> Fit(std::shared_ptr<Controller> mpc, VelmorActor& actor, Callback click,
                                Callback enter, Callback exit, bool enabled) {
  // Creation may yield no controller; the null then passes through to the caller, which decides
  // what its field holds.
  if (!mpc) return nullptr;
  // Each callback finds its soldier through this object, by way of ActorOf; without it a click
  // would reach nobody.
  mpc->SetCustomObject(VelmorPickRef::For(actor.SharedSelf()));
  if (click) mpc->SetOnClickCallback(std::move(click));
  if (enter) mpc->SetOnEnterCallback(std::move(enter));
  if (exit) mpc->SetOnExitCallback(std::move(exit));
  if (!enabled) mpc->Disable();
  return mpc;
}

// Makes the controller on the soldier's drawn model, or nothing in developer mode or without a
// model.
std::shared_ptr<Controller> MakeOnBody(VelmorActor& actor, const char* suffix, Callback click,
                                       Callback enter, Callback exit, bool enabled) {
  if (VelmorGame::MODE_DEV == 1 || !actor.BaseActor) return nullptr;
  // The suffix keeps the controllers of one soldier apart: a soldier named "Guard" gets
  // "Guard_USE_MPC" beside "Guard_SELECTION_MPC".
  return Fit(Controller::CreateForActor(actor.Name + suffix, actor.BaseActor,
                                        Controller::TESTTYPE_ACCURATE, -1),
             actor, std::move(click), std::move(enter), std::move(exit), enabled);
}

// Makes the controller on the marker left where the soldier was last seen, so that a click on the
// marker reaches the soldier itself. A controller of an earlier marker picks on a mesh that is
// gone: it leaves the class lists first.
void MakeOnMarker(VelmorActor& actor, std::shared_ptr<Controller>& field, const char* suffix,
                  Callback click, Callback enter, Callback exit) {
  if (field) {
    field->Destroy();
    field.reset();
  }
  // The field is already empty here, so leaving now means that the soldier has no controller on a
  // marker.
  if (VelmorGame::MODE_DEV == 1 || !actor.UnseenMesh || !actor.UnseenMesh->Mesh) return;
  field = Fit(Controller::CreateForMesh(actor.Name + suffix, actor.UnseenMesh->Mesh,
                                        Controller::TESTTYPE_ACCURATE, -1),
              actor, std::move(click), std::move(enter), std::move(exit), false);
}

}  // namespace

// Compares addresses, so a clone of the selected soldier does not count as bound. Without a
// selection the answer is 0.
int VelmorActor::IsBound() const {
  const std::shared_ptr<VelmorActor> bound = BoundActor();
  return bound && bound.get() == this ? 1 : 0;
}

int VelmorActor::CreateSelectionMousePickController() {
  // MakeOnBody repeats these tests, but the matrix update below already reaches through BaseActor
  // and so needs them first.
  if (VelmorGame::MODE_DEV == 1 || !BaseActor) return 0;
  // A disabled soldier is not updated, and picking needs where it stands now.
  if (Enabled == 0) BaseActor->ForceMatrixUpdate();
  auto mpc = MakeOnBody(*this, "_SELECTION_MPC", &SelectActorCallback, &HighlightActorCallback,
                        &UnhighlightActorCallback, true);
  // When none could be made, the field keeps the controller it had, unlike the fields that
  // MakeOnMarker fills.
  if (mpc) SelectionMPController = std::move(mpc);
  return 0;
}

// Starts disabled, so the body answers as an attack target once other code enables the controller.
// Selection and use have controllers of their own on the same model, which lets each be switched
// alone.
int VelmorActor::CreateWeaponTargetMousePickController() {
  auto mpc =
      MakeOnBody(*this, "_WEAPONTARGET_MPC", &ActorGetsAttackedCallback,
                 &ShowActorTargetInformationCallback, &HideActorTargetInformationCallback, false);
  if (mpc) WeaponTargetMPController = std::move(mpc);
  return 0;
}

int VelmorActor::CreateUseMousePickController() {
  auto mpc = MakeOnBody(*this, "_USE_MPC", &ActorGetsUsedCallback, &ShowActorUseInformationCallback,
                        &HideActorUseInformationCallback, false);
  if (mpc) UseMPController = std::move(mpc);
  return 0;
}

// Runs the same callbacks as the controller on the body. They take the soldier from the custom
// object and not from the mesh that was hit, so they need no case for the marker.
int VelmorActor::CreateUnseenWeaponTargetMousePickController() {
  MakeOnMarker(*this, UnseenWeaponTargetMPController, "_UNSEENWEAPONTARGET_MPC",
               &ActorGetsAttackedCallback, &ShowActorTargetInformationCallback,
               &HideActorTargetInformationCallback);
  return 0;
}

// Must be called again when UnseenMesh gets a new mesh, because the controller picks on the mesh
// it was created with. With no marker present the call just removes the old controller.
int VelmorActor::CreateUnseenUseMousePickController() {
  MakeOnMarker(*this, UnseenUseMPController, "_UNSEENUSE_MPC", &ActorGetsUsedCallback,
               &ShowActorUseInformationCallback, &HideActorUseInformationCallback);
  return 0;
}

int VelmorActor::CreateStunIndicator() {
  // The base class hands out a pointer to its own type, hence the cast. A soldier that no
  // shared_ptr holds, for instance one still being constructed, has nothing to lock and gets no
  // indicator.
  auto self = std::dynamic_pointer_cast<VelmorActor>(weak_from_this().lock());
  if (!self) return 0;
  StunIndicator = VelmorIndicator3D::CreateForActor(self, "Stunned", 1);
  if (StunIndicator) StunIndicator->SetDuration(-1.0f);
  return 0;
}

// ---- Selection callbacks ----

int VelmorActor::HighlightActorCallback(int, int, const PickResult&,
                                        const std::shared_ptr<void>& o) {
  const std::shared_ptr<VelmorActor> a = ActorOf(o);
  // The selected soldier is skipped here and in the exit callback, so moving the mouse across it
  // leaves its outline as it is.
  if (!a || a->IsStunned() == 1 || a->IsBound() == 1) return 0;
  a->EnableHighlightOutline();
  velmor::ScreenNotices::Get().ActorHovered(*a, true);
  return 0;
}

// A stunned soldier still loses the highlight it had before the stun.
int VelmorActor::UnhighlightActorCallback(int, int, const PickResult&,
                                          const std::shared_ptr<void>& o) {
  const std::shared_ptr<VelmorActor> a = ActorOf(o);
  if (!a || a->IsBound() == 1) return 0;
  a->DisableHighlightOutline();
  velmor::ScreenNotices::Get().ActorHovered(*a, false);
  return 0;
}

int VelmorActor::SelectActorCallback(int, int, const PickResult&, const std::shared_ptr<void>& o) {
  const std::shared_ptr<VelmorActor> a = ActorOf(o);
  const std::shared_ptr<VelmorActor> bound = BoundActor();
  const auto& player = VelmorGame::CurrentPlayer;
  // Clicking the selected soldier again, or one of another team, changes nothing and does not
  // reach the tutorial either.
  if (!a || a == bound || !player || a->Team != player->Team) return 0;
  VelmorTutorialSystem::ActorIsSelected();
  // UnselectActor names no soldier and so works on the current selection; called after SelectActor
  // it would undo the new one.
  if (bound) VelmorGame::UnselectActor();
  VelmorGame::SelectActor(a);
  return 0;
}

// ---- Attack callbacks ----

int VelmorActor::ShowActorTargetInformationCallback(int, int, const PickResult&,
                                                    const std::shared_ptr<void>& o) {
  const std::shared_ptr<VelmorActor> t = ActorOf(o);
  const std::shared_ptr<VelmorActor> b = BoundActor();
  if (!t || !b) return 0;
  t->EnableTargetOutline();
  velmor::ScreenNotices::Get().ActorHovered(*t, true);
  if (b->HasEnoughAmmoToAttack() != 0) {
    // A soldier is no target for itself: hovering over the selected one lights the outline but
    // shows no attack preview. The cost comes from a static method and is not asked of either
    // soldier.
    if (t != b) t->ShowTargetInformation(b, GetCurrentAttackCost());
  } else {
    // An empty weapon offers the reload over any soldier, the bound one included.
    t->ShowReloadInformation(b, b->GetCurrentReloadAPCost());
  }
  return 0;
}

int VelmorActor::HideActorTargetInformationCallback(int, int, const PickResult&,
                                                    const std::shared_ptr<void>& o) {
  const std::shared_ptr<VelmorActor> t = ActorOf(o);
  // Undoes what the enter callback showed. The selected soldier is not excluded, since with too
  // little ammunition the reload preview may be showing over it too.
  if (!t || !BoundActor()) return 0;
  t->DisableTargetOutline();
  velmor::ScreenNotices::Get().ActorHovered(*t, false);
  t->HideTargetInformation();
  return 0;
}

int VelmorActor::ActorGetsAttackedCallback(int, int, const PickResult&,
                                           const std::shared_ptr<void>& o) {
  const std::shared_ptr<VelmorActor> t = ActorOf(o);
  const std::shared_ptr<VelmorActor> b = BoundActor();
  if (!t || !b) return 0;
  // Ammunition decides between the two acts. Automatic fire costs 5 rounds an attack, so with 3
  // left the click reloads, even though they would do for a single shot. A weapon that uses no
  // ammunition goes to the attack branch. A click on the selected soldier itself can reload but
  // not attack.
  if (b->HasEnoughAmmoToAttack() != 0) {
    if (t != b && b->CanAffordToAttack() != 0) b->AttackActor(t, 0);
  } else if (b->CanAffordToReload() != 0 && b->HasAmmunitionForCurrentWeapon() == 1) {
    b->ReloadCurrentWeapon();
  }
  return 0;
}

// ---- Use callbacks ----

int VelmorActor::ShowActorUseInformationCallback(int, int, const PickResult&,
                                                 const std::shared_ptr<void>& o) {
  const std::shared_ptr<VelmorActor> u = ActorOf(o);
  const std::shared_ptr<VelmorActor> b = BoundActor();
  if (!u || !b || u == b) return 0;
  // The cost is asked of the soldier being used, not of the user.
  if (u->IsUseable() != 0) u->ShowUseInformation(b, u->GetUseAPCost());
  return 0;
}

int VelmorActor::HideActorUseInformationCallback(int, int, const PickResult&,
                                                 const std::shared_ptr<void>& o) {
  const std::shared_ptr<VelmorActor> u = ActorOf(o);
  const std::shared_ptr<VelmorActor> b = BoundActor();
  if (!u || !b || u == b) return 0;
  u->HideUseInformation();
  return 0;
}

int VelmorActor::ActorGetsUsedCallback(int, int, const PickResult&,
                                       const std::shared_ptr<void>& o) {
  const std::shared_ptr<VelmorActor> u = ActorOf(o);
  const std::shared_ptr<VelmorActor> b = BoundActor();
  if (!u || !b || u == b) return 0;
  // UseActor marks the game busy, turns the soldier towards the target if needed and queues the
  // opening of the target's inventory.
  b->UseActor(u);
  return 0;
}

// ---- Text overlays with the action preview ----

int VelmorActor::CreateUseIndicator(const std::string& caption) {
  // The old caption goes first, also when the soldier cannot be used now and gets no new one.
  VelmorOrderPreview::DestroyCaption(UseTextOverlay);
  if (IsUseable() == 1) UseTextOverlay = MakeOverlay(*this, caption, XPos, YPos, ZPos);
  return 0;
}

// Shares TargetTextOverlay with CreateUnseenTargetIndicator, so a soldier has one target caption
// at a time, over its body or over its marker, whichever was made last.
int VelmorActor::CreateTargetIndicator(const std::string& caption) {
  VelmorOrderPreview::DestroyCaption(TargetTextOverlay);
  TargetTextOverlay = MakeOverlay(*this, caption, XPos, YPos, ZPos);
  return 0;
}

int VelmorActor::CreateUnseenTargetIndicator(const std::string& caption) {
  VelmorOrderPreview::DestroyCaption(TargetTextOverlay);
  // Takes the marker's coordinates, so the caption does not show where the soldier stands now; the
  // height still comes from the soldier's own box.
  TargetTextOverlay =
      MakeOverlay(*this, caption, UnseenMeshPositionX, UnseenMeshPositionY, UnseenMeshPositionZ);
  return 0;
}

int VelmorActor::DestroyUseIndicator() {
  VelmorOrderPreview::DestroyCaption(UseTextOverlay);
  return 0;
}

int VelmorActor::DestroyTargetIndicator() {
  VelmorOrderPreview::DestroyCaption(TargetTextOverlay);
  return 0;
}

int VelmorActor::ShowUseInformation(const std::shared_ptr<VelmorActor>& /*user*/, int cost) {
  if (UseTextOverlay) {
    // Replaces the text given at creation, because the cost depends on the moment of the hover: a
    // cost of 4 reads "Use" with "4AP" on the line below.
    UseTextOverlay->SetCaption("Use\n" + std::to_string(cost) + "AP");
    UseTextOverlay->Show();
  }
  VelmorOrderPreview::DisplayUseActorPreview(SharedSelf(), cost);
  return 0;
}

int VelmorActor::HideUseInformation() {
  if (UseTextOverlay) UseTextOverlay->Hide();
  // The preview is separate from the caption, so it is hidden even when the soldier has no
  // caption.
  VelmorOrderPreview::HidePreview();
  return 0;
}

int VelmorActor::ShowTargetInformation(const std::shared_ptr<VelmorActor>& attacker, int cost) {
  if (TargetTextOverlay) TargetTextOverlay->Show();
  if (!attacker) return 0;
  const std::shared_ptr<VelmorActor> self = SharedSelf();
  // The first obstacle found is the one shown: action points, then range, then line of sight. With
  // 3 points against a cost of 4 the range is not looked at. The distance runs between the
  // attacking and defending tiles, which for large soldiers lie towards the footprint's edge, and
  // a distance equal to the range still counts as within it.
  if (attacker->ActionPoints < cost) {
    VelmorOrderPreview::DisplayInsufficientAPAttackActorPreview(self);
  } else if (attacker->GetWeaponRange() < attacker->GetAttackingDistanceToActor(*this)) {
    VelmorOrderPreview::DisplayOutOfRangeAttackActorPreview(self);
  } else if (attacker->GetWeaponType(1) == VelmorWeapon::WEAPONTYPE_PROJECTILE ||
             attacker->HasPhysicsLineOfSightToActor(*this) != 0) {
    // A thrown weapon needs no free line.
    VelmorOrderPreview::DisplayAttackActorPreview(self, cost);
  } else {
    VelmorOrderPreview::DisplayNoLineOfSightAttackActorPreview(self);
  }
  return 0;
}

// The caption belongs to the soldier under the mouse and the reload choice to the attacker; the
// two may be different soldiers.
int VelmorActor::ShowReloadInformation(const std::shared_ptr<VelmorActor>& attacker, int cost) {
  if (TargetTextOverlay) TargetTextOverlay->Show();
  return VelmorOrderPreview::DisplayReloadChoice(attacker, cost);
}

int VelmorActor::HideTargetInformation() {
  if (TargetTextOverlay) TargetTextOverlay->Hide();
  VelmorOrderPreview::HidePreview();
  return 0;
}

// ---- The use cell ----

std::shared_ptr<VelmorPathNode> VelmorActor::GetUsePathNode() const {
  const auto level = LevelOrCurrent();
  if (!PathNode || !level || !level->PathSystem) return nullptr;
  const VelmorPathSystem& paths = *level->PathSystem;
  // Steps of MapX and MapZ by facing, 1 to 8.
  static constexpr int kStep[8][2] = {{0, 1},  {0, -1}, {-1, 0},  {1, 0},
                                      {-1, 1}, {1, 1},  {-1, -1}, {1, -1}};
  // Guards the table: a direction of 0 would read before its first row.
  if (StandardDirection < 1 || StandardDirection > 8) return nullptr;
  // Facing 6 takes row 5, the step {1, 1}: from MapX 4 and MapZ 7 the use cell is MapX 5 and MapZ
  // 8.
  const int* step = kStep[StandardDirection - 1];
  // Outside the grid there is no cell.
  return paths.GetNode(PathNode->MapX + step[0], PathNode->MapZ + step[1]);
}
