// The two mouse controls a player meets on an entity in the tactical view: the use control (hover
// shows the cost of walking there and using it, a click sends the selected soldier) and the
// weapon-target control (hover shows the attack, a click attacks the entity or reloads), with the
// floating captions and the coloured outline that go with them.

#include <memory>
#include <string>

#include "engine/render/entities/Velmor3DMesh.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/content/VelmorFadingMessage.h"
#include "game/shell/settings/VelmorGameSettings.h"
#include "game/tactics/VelmorMousePickController.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/objects/VelmorOrderPreview.h"
#include "game/world/objects/VelmorOutlinePaint.h"
#include "game/world/objects/VelmorPickRef.h"
#include "gui/gadgets/VelmorGUITextOverlay.h"

namespace {

using Controller = VelmorMousePickController;
using EntityPtr = std::shared_ptr<VelmorEntity>;
using ActorPtr = std::shared_ptr<VelmorActor>;

// The callbacks get their entity only as the untyped custom object that MakeControl attached to
// the control. Each of them tests the result, since null means there is no entity to act on.
EntityPtr EntityOf(const std::shared_ptr<void>& custom) {
  return VelmorPickRef::Target<VelmorEntity>(custom);
}

// Gives null instead of throwing when no shared_ptr owns the entity, which shared_from_this would
// not do.
EntityPtr Self(VelmorEntity& entity) {
  return std::dynamic_pointer_cast<VelmorEntity>(entity.weak_from_this().lock());
}

ActorPtr BoundActor() {
  return VelmorGame::SelectedActor();
}

// The grid of the entity's own level.
VelmorPathSystem* PathSystem(const VelmorEntity& entity) {
  const auto level = entity.LevelOrCurrent();
  return level ? level->PathSystem.get() : nullptr;
}

// Walking part of the use cost; the entity's own use cost is added by the callers. Without a grid
// it counts as 0, so a click then weighs the use cost alone.
int MoveCostTo(const VelmorEntity& entity, const VelmorPathNode& node) {
  VelmorPathSystem* paths = PathSystem(entity);
  return paths ? paths->GetMoveToNodeCost(node.MapX, node.MapZ) : 0;
}

// Builds either control on the entity's base mesh. The suffix keeps the two names apart on the
// same entity: one named "Door" gets "Door_USE_MPC" and "Door_WEAPONTARGET_MPC". The result is
// null when the controller cannot be created, and callers must test for that before storing it.
std::shared_ptr<Controller> MakeControl(VelmorEntity& entity, const char* suffix,
                                        Controller::Callback click, Controller::Callback enter,
                                        Controller::Callback exit) {
  auto mpc = Controller::CreateForMesh(entity.Name + suffix, entity.BaseMesh,
                                       Controller::TESTTYPE_ACCURATE, -1);
  if (!mpc) return nullptr;
  mpc->SetCustomObject(VelmorPickRef::For(Self(entity)));
  mpc->SetOnClickCallback(std::move(click));
  mpc->SetOnEnterCallback(std::move(enter));
  mpc->SetOnExitCallback(std::move(exit));
  // The game switches the controls on in use and target mode.
  mpc->Disable();
  return mpc;
}

// The caption sits at the middle of the entity's static box, not at its origin: with YPos 2 and a
// box from 0 to 3, the text is placed at height 3.5.
std::shared_ptr<VelmorGUITextOverlay> MakeOverlay(const VelmorEntity& entity,
                                                  const std::string& text) {
  return VelmorOrderPreview::MakeCaption(
      text, entity.XPos, entity.YPos + 0.5f * (entity.StaticBoxMin.y + entity.StaticBoxMax.y),
      entity.ZPos);
}

// The overlay is optional. An entity for which CreateUseIndicator made none still gets its order
// preview, just without floating text.
void ShowCaption(const std::shared_ptr<VelmorGUITextOverlay>& overlay, const std::string& text) {
  if (!overlay) return;
  overlay->SetCaption(text);
  overlay->Show();
}

bool GlowOn() {
  return VelmorGameSettings::IsSelectedActorGlowEnabled() == 1;
}

}  // namespace

// The flag is set before the control is made because CreateUseMousePickController gives up unless
// IsUseable reports 1. A repeated call keeps the control that is already there.
int VelmorEntity::MakeUseable() {
  Useable = 1;
  if (!UseMPController) CreateUseMousePickController();
  return 0;
}

// ---- The controls ----

int VelmorEntity::CreateUseMousePickController() {
  // Returns 0 whether or not a control was made, so UseMPController is what tells the caller.
  // Development mode, an entity that is not useable and one without a mesh get no control.
  if (VelmorGame::MODE_DEV == 1 || IsUseable() != 1 || !BaseMesh) return 0;
  auto mpc = MakeControl(*this, "_USE_MPC", &EntityGetsUsedCallback,
                         &ShowEntityUseInformationCallback, &HideEntityUseInformationCallback);
  // A failed creation leaves an earlier control in place instead of clearing it.
  if (mpc) UseMPController = std::move(mpc);
  return 0;
}

// Unlike the use control, this one does not ask whether the entity is useable: having a mesh is
// enough to be a target.
int VelmorEntity::CreateWeaponTargetMousePickController() {
  if (VelmorGame::MODE_DEV == 1 || !BaseMesh) return 0;
  auto mpc =
      MakeControl(*this, "_WEAPONTARGET_MPC", &EntityGetsAttackedCallback,
                  &ShowEntityTargetInformationCallback, &HideEntityTargetInformationCallback);
  if (mpc) WeaponTargetMPController = std::move(mpc);
  return 0;
}

// ---- Use ----

int VelmorEntity::ShowEntityUseInformationCallback(int, int, const PickResult&,
                                                   const std::shared_ptr<void>& o) {
  const EntityPtr entity = EntityOf(o);
  const ActorPtr actor = BoundActor();
  if (!entity || !actor) return 0;
  entity->EnableUseOutline();
  int cost = entity->GetUseAPCost();
  const std::shared_ptr<VelmorPathNode> node = entity->GetUseNode(0);
  VelmorPathSystem* paths = PathSystem(*entity);
  // Stays null unless there is both a use tile and a grid, so testing the path alone also guards
  // the later uses of node and paths.
  std::shared_ptr<VelmorPath> path;
  if (node && paths) path = paths->GetPathAt(node->MapX, node->MapZ);
  // No computed path: a cost no soldier can pay.
  cost = path ? cost + MoveCostTo(*entity, *node) : 9999;
  // The cost is the total order: 2 AP to use and 5 to walk show as 7. The 9999 of a missing path
  // normally lands in the insufficient AP branch, not in the one for a tile that cannot be
  // reached.
  entity->ShowUseInformation(actor, cost);
  if (path) paths->CreatePathMesh(path);
  return 0;
}

int VelmorEntity::HideEntityUseInformationCallback(int, int, const PickResult&,
                                                   const std::shared_ptr<void>& o) {
  const EntityPtr entity = EntityOf(o);
  if (!entity || !BoundActor()) return 0;
  entity->DisableUseOutline();
  entity->HideUseInformation();
  VelmorPathSystem* paths = PathSystem(*entity);
  // The path mesh belongs to the grid, not to the entity, so it is switched off here separately
  // from the caption and preview.
  if (paths && paths->CurrentPathMesh) paths->CurrentPathMesh->Disable(0);
  return 0;
}

int VelmorEntity::EntityGetsUsedCallback(int, int, const PickResult&,
                                         const std::shared_ptr<void>& o) {
  const EntityPtr entity = EntityOf(o);
  const ActorPtr actor = BoundActor();
  // The soldier is tested before the entity so that a click with nobody selected is answered with
  // a message, while a missing entity is passed over silently.
  if (!actor) {
    VelmorFadingMessage::Display("No Object Selected");
    return 0;
  }
  if (!entity) return 0;
  // An entity without a use tile cannot be walked to.
  const std::shared_ptr<VelmorPathNode> node = entity->GetUseNode(0);
  if (!node) return 0;
  // The cost is worked out again at the click instead of being kept from the hover, so it follows
  // the soldier's and the grid's present state.
  const int cost = entity->GetUseAPCost() + MoveCostTo(*entity, *node);
  if (actor->CanAffordActionPoints(cost) == 1) {
    VelmorGame::CancelActionMode();
    actor->WalkToAndUseEntity(entity);
  } else {
    VelmorFadingMessage::Display("Insufficient AP to Use " + entity->GetDisplayName());
  }
  return 0;
}

int VelmorEntity::ShowUseInformation(const std::shared_ptr<VelmorActor>& actor, int cost) {
  if (IsUseable() != 1 || !actor) return 0;
  const std::shared_ptr<VelmorPathNode> node = GetUseNode(0);
  const EntityPtr self = Self(*this);
  // Cost is tested before the tile: an order that is both too dear and blocked is reported as
  // insufficient AP. The tile counts as free when it is empty or when this soldier already stands
  // on it.
  if (actor->CanAffordActionPoints(cost) != 1) {
    ShowCaption(UseTextOverlay, "Insufficient\nAP");
    VelmorOrderPreview::DisplayInsufficientAPUseEntityPreview(self);
  } else if (node && (!node->Actor || node->Actor == actor)) {
    ShowCaption(UseTextOverlay, "Use: " + std::to_string(cost) + " AP");
    VelmorOrderPreview::DisplayUseEntityPreview(self, cost);
  } else {
    // Another soldier stands on the use tile, or there is none.
    ShowCaption(UseTextOverlay, "Cannot\nReach");
    VelmorOrderPreview::DisplayCannotReachUseEntityPreview(self);
  }
  return 0;
}

int VelmorEntity::HideUseInformation() {
  // Same condition as in ShowUseInformation, so only an entity that could have shown the use
  // preview takes it down.
  if (IsUseable() != 1) return 0;
  if (UseTextOverlay) UseTextOverlay->Hide();
  VelmorOrderPreview::HidePreview();
  return 0;
}

// ---- Weapon target ----

int VelmorEntity::HideEntityTargetInformationCallback(int, int, const PickResult&,
                                                      const std::shared_ptr<void>& o) {
  const EntityPtr entity = EntityOf(o);
  if (!entity || !BoundActor()) return 0;
  entity->DisableTargetOutline();
  entity->HideTargetInformation();
  return 0;
}

int VelmorEntity::EntityGetsAttackedCallback(int, int, const PickResult&,
                                             const std::shared_ptr<void>& o) {
  const EntityPtr entity = EntityOf(o);
  const ActorPtr actor = BoundActor();
  if (!entity || !actor) return 0;
  // An empty weapon turns the click into a reload, which needs both the points for it and
  // ammunition for the current weapon. Having rounds but too few points for the attack does not
  // fall through to reloading; the click then does nothing.
  if (actor->HasEnoughAmmoToAttack() != 0) {
    if (actor->CanAffordToAttack() != 0) actor->AttackEntity(entity);
  } else if (actor->CanAffordToReload() != 0 && actor->HasAmmunitionForCurrentWeapon() == 1) {
    actor->ReloadCurrentWeapon();
  }
  return 0;
}

int VelmorEntity::ShowTargetInformation(const std::shared_ptr<VelmorActor>& actor, int cost,
                                        int /*chance*/) {
  // The caption is shown before the soldier is tested, so it appears even when there is no one to
  // preview an attack for.
  if (TargetTextOverlay) TargetTextOverlay->Show();
  if (!actor) return 0;
  const EntityPtr self = Self(*this);
  // The first obstacle found decides the preview: points, then range, then line of sight. Both
  // limits are inclusive, so 4 points pay for a cost of 4 and a target exactly at weapon range is
  // in reach. Projectile weapons skip the sight test, which the short-circuit then does not run at
  // all.
  if (actor->ActionPoints < cost) {
    VelmorOrderPreview::DisplayInsufficientAPAttackEntityPreview(self);
  } else if (actor->GetDistanceToEntity(*this) > actor->GetWeaponRange()) {
    VelmorOrderPreview::DisplayOutOfRangeAttackEntityPreview(self);
  } else if (actor->GetWeaponType(1) == VelmorWeapon::WEAPONTYPE_PROJECTILE ||
             actor->HasPhysicsLineOfSightToEntity(*this) != 0) {
    VelmorOrderPreview::DisplayAttackEntityPreview(self, cost);
  } else {
    VelmorOrderPreview::DisplayNoLineOfSightAttackEntityPreview(self);
  }
  return 0;
}

// Shares the caption and the preview with ShowTargetInformation, so HideTargetInformation clears
// either of them.
int VelmorEntity::ShowReloadInformation(const std::shared_ptr<VelmorActor>& actor, int cost) {
  if (TargetTextOverlay) TargetTextOverlay->Show();
  return VelmorOrderPreview::DisplayReloadChoice(actor, cost);
}

int VelmorEntity::HideTargetInformation() {
  if (TargetTextOverlay) TargetTextOverlay->Hide();
  VelmorOrderPreview::HidePreview();
  return 0;
}

// ---- Captions ----

int VelmorEntity::CreateUseIndicator(const std::string& text) {
  // The old caption goes first in every case, so calling this on an entity that is no longer
  // useable just removes it.
  VelmorOrderPreview::DestroyCaption(UseTextOverlay);
  if (IsUseable() == 1) UseTextOverlay = MakeOverlay(*this, text);
  return 0;
}

int VelmorEntity::DestroyUseIndicator() {
  VelmorOrderPreview::DestroyCaption(UseTextOverlay);
  return 0;
}

int VelmorEntity::CreateTargetIndicator(const std::string& text) {
  VelmorOrderPreview::DestroyCaption(TargetTextOverlay);
  TargetTextOverlay = MakeOverlay(*this, text);
  return 0;
}

int VelmorEntity::DestroyTargetIndicator() {
  VelmorOrderPreview::DestroyCaption(TargetTextOverlay);
  return 0;
}

// ---- Outlines ----

int VelmorEntity::SetOutline(int enable, float r, float g, float b, float a) {
  // Without a mesh there is nothing to paint and the call does nothing.
  return BaseMesh ? VelmorPaintOutline(*BaseMesh, enable, r, g, b, a) : 0;
}

int VelmorEntity::EnableTargetOutline() {
  if (GlowOn()) SetOutline(1, 1.0f, 0.0f, 0.0f, 1.0f);
  return 0;
}

int VelmorEntity::EnableUseOutline() {
  if (GlowOn()) SetOutline(1, 0.5f, 1.0f, 0.0f, 1.0f);
  return 0;
}

// Use and target outlines are painted on the same mesh, so switching off either one clears
// whichever is showing. The colour passed along is black.
int VelmorEntity::DisableTargetOutline() {
  if (GlowOn()) SetOutline(0, 0.0f, 0.0f, 0.0f, 1.0f);
  return 0;
}

int VelmorEntity::DisableUseOutline() {
  if (GlowOn()) SetOutline(0, 0.0f, 0.0f, 0.0f, 1.0f);
  return 0;
}
