#pragma once
// What the soldiers' and the entities' hover controls show in the HUD's action preview while an
// attack, a use or a reload is aimed at them. The preview panel belongs to the HUD; it installs
// itself here, so that the orders and their controls build and test without it. An unset hook
// shows nothing. The class-wide reset leaves them unset.
//
// Never instantiated: everything is class-wide.

#include <functional>
#include <memory>
#include <string>

class VelmorActor;
class VelmorEntity;
class VelmorGUITextOverlay;

class VelmorOrderPreview {
 public:
  using ActorPtr = std::shared_ptr<VelmorActor>;
  using EntityPtr = std::shared_ptr<VelmorEntity>;

  VelmorOrderPreview() = delete;

  struct Services {
    std::function<int(const ActorPtr&, int cost)> DisplayAttackActorPreview;
    std::function<int(const ActorPtr&)> DisplayInsufficientAPAttackActorPreview;
    std::function<int(const ActorPtr&)> DisplayNoLineOfSightAttackActorPreview;
    std::function<int(const ActorPtr&)> DisplayOutOfRangeAttackActorPreview;
    std::function<int(const EntityPtr&, int cost)> DisplayAttackEntityPreview;
    std::function<int(const EntityPtr&)> DisplayInsufficientAPAttackEntityPreview;
    std::function<int(const EntityPtr&)> DisplayNoLineOfSightAttackEntityPreview;
    std::function<int(const EntityPtr&)> DisplayOutOfRangeAttackEntityPreview;
    std::function<int(const ActorPtr&, int cost)> DisplayUseActorPreview;
    std::function<int(const EntityPtr&, int cost)> DisplayUseEntityPreview;
    std::function<int(const EntityPtr&)> DisplayInsufficientAPUseEntityPreview;
    std::function<int(const EntityPtr&)> DisplayCannotReachUseEntityPreview;
    std::function<int(const EntityPtr&, int cost)> DisplayPickupEntityPreview;
    // The reload previews name the soldier who would reload.
    std::function<int(const ActorPtr&)> DisplayReloadPreview;
    std::function<int(const ActorPtr&)> DisplayInsufficientAPReloadPreview;
    std::function<int(const ActorPtr&)> DisplayInsufficientAmmoReloadPreview;
    std::function<int()> HidePreview;
  };
  static Services& Hooks();

  static int DisplayAttackActorPreview(const ActorPtr& actor, int cost);
  static int DisplayInsufficientAPAttackActorPreview(const ActorPtr& actor);
  static int DisplayNoLineOfSightAttackActorPreview(const ActorPtr& actor);
  static int DisplayOutOfRangeAttackActorPreview(const ActorPtr& actor);
  static int DisplayAttackEntityPreview(const EntityPtr& entity, int cost);
  static int DisplayInsufficientAPAttackEntityPreview(const EntityPtr& entity);
  static int DisplayNoLineOfSightAttackEntityPreview(const EntityPtr& entity);
  static int DisplayOutOfRangeAttackEntityPreview(const EntityPtr& entity);
  static int DisplayUseActorPreview(const ActorPtr& actor, int cost);
  static int DisplayUseEntityPreview(const EntityPtr& entity, int cost);
  static int DisplayInsufficientAPUseEntityPreview(const EntityPtr& entity);
  static int DisplayCannotReachUseEntityPreview(const EntityPtr& entity);
  static int DisplayPickupEntityPreview(const EntityPtr& entity, int cost);
  static int DisplayReloadPreview(const ActorPtr& actor);
  static int DisplayInsufficientAPReloadPreview(const ActorPtr& actor);
  static int DisplayInsufficientAmmoReloadPreview(const ActorPtr& actor);
  static int HidePreview();

  // The reload preview a soldier with an empty weapon gets over a target: too few points, the
  // reload, or no spare ammunition.
  static int DisplayReloadChoice(const ActorPtr& attacker, int cost);
  // A floating caption over a target at (x, y, z) in the in-game interface, centred on the point;
  // destroying one clears the holder.
  static std::shared_ptr<VelmorGUITextOverlay> MakeCaption(const std::string& text, float x,
                                                           float y, float z);
  static void DestroyCaption(std::shared_ptr<VelmorGUITextOverlay>& caption);

  static void Reset();
};
