#pragma once
// The in-game panel that tells the player what the control under the mouse will do and what it
// costs: an action name, an action-point cost and a one-line description. HUD buttons show their
// preview while the mouse is over them; targets in the world show theirs while highlighted.
// Entering an action mode locks the current preview in, so that leaving a button brings the mode's
// preview back until the mode ends. Class-wide only.

#include <memory>
#include <string>

class VelmorActor;
class VelmorBaseObject;
class VelmorInterface;
class VelmorGUICanvas;
class VelmorGUILabel;

class VelmorActionPreview {
 public:
  VelmorActionPreview() = delete;

  // Finds "ActionPreviewCanvas", "ActionNameLabel", "ActionAPCostLabel" and
  // "ActionDescriptionLabel" in the interface and hides the panel.
  static int Init(const std::shared_ptr<VelmorInterface>& layout);
  static int SetNameLabel(const std::string& text);
  static int SetCostLabel(const std::string& text);
  static int SetDescriptionLabel(const std::string& text);
  static int HidePreview();
  static int LockIn();
  static int Unlock();

  static int DisplayMovePreview();
  static int DisplayTurnPreview();
  static int DisplayUsePreview();
  static int DisplayInventoryPreview();
  static int DisplayAutoShotPreview();
  static int DisplayAimedShotPreview();
  static int DisplaySnapShotPreview();
  static int DisplayMeleeAttackPreview();
  static int DisplayPreviousUnitPreview();
  static int DisplayNextUnitPreview();
  static int DisplayPassiveAttackPreview();
  static int DisplayPassiveDefendPreview();
  static int DisplayRunStancePreview();
  static int DisplayWalkStancePreview();
  static int DisplayDuckedStancePreview();
  static int DisplayProneStancePreview();
  // A disabled action button's hint: the action, no cost, and why it cannot be taken now.
  static int DisplayUnavailablePreview(const std::string& action, const std::string& reason);

  static int DisplayUseActorPreview(VelmorActor* actor, int cost);
  static int DisplayAttackActorPreview(VelmorActor* actor, int cost);
  static int DisplayOutOfRangeAttackActorPreview(VelmorActor* actor);
  static int DisplayInsufficientAPAttackActorPreview(VelmorActor* actor);
  static int DisplayNoLineOfSightAttackActorPreview(VelmorActor* actor);
  static int DisplayReloadPreview(VelmorActor* actor);
  static int DisplayInsufficientAPReloadPreview(VelmorActor* actor);
  static int DisplayInsufficientAmmoReloadPreview(VelmorActor* actor);
  static int DisplayOutOfRangeAttackEntityPreview(VelmorBaseObject* entity);
  static int DisplayInsufficientAPAttackEntityPreview(VelmorBaseObject* entity);
  static int DisplayNoLineOfSightAttackEntityPreview(VelmorBaseObject* entity);
  static int DisplayUseEntityPreview(VelmorBaseObject* entity, int cost);
  static int DisplayInsufficientAPUseEntityPreview(VelmorBaseObject* entity);
  static int DisplayCannotReachUseEntityPreview(VelmorBaseObject* entity);
  static int DisplayPickupEntityPreview(VelmorBaseObject* entity, int cost);
  static int DisplayAttackEntityPreview(VelmorBaseObject* entity, int cost);

  // What the panel shows now (the current texts) and whether it is shown.
  static std::string Name();
  static std::string Cost();
  static std::string Description();
  static int Shown();
  static int Locked();
};
