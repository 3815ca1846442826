#pragma once
// An upright box on the ground plane that fires when a soldier of the player's side enters it:
// once, or on every entry when it repeats. Firing runs the zone's use function in the level's
// script machine and may queue a cutscene for when the walk's queue finishes. Walks are planned
// to stop on the first tile inside an active zone, and the queued trigger update fires it while
// the walk plays. Only the ground rectangle counts: the height and the orientation never do.

#include <map>
#include <memory>
#include <string>

#include "game/world/objects/VelmorMarkedObject.h"

class VelmorActor;

class VelmorTriggerZone : public VelmorMarkedObject {
 public:
  VelmorTriggerZone();

  int Triggered = 0;
  int RepeatTrigger = 0;
  int DoNotDestroy = 0;
  int Cutscene = 0;
  std::string OnUseCutsceneName;
  // The zone's own size (the base object's scale is not used).
  float XScale = 0.0f, YScale = 0.0f, ZScale = 0.0f;

  // ---- Base overrides ----
  std::string GetStandardScriptFileLocation() override {
    return "Scripts/Behaviours/TriggerZone.lua";
  }
  int Export(const std::string& path) override;
  std::shared_ptr<VelmorBaseObject> CloneBase(int flag) override { return Clone(flag); }
  int SetObjectType() override;
  int IsShadowCastingEnabled() override { return 0; }
  int IsShadowReceivingEnabled() override { return 0; }
  int SetScale(float x, float y, float z) override;
  int GetScale(float& x, float& y, float& z) override;
  int SavesScaleItself() override { return 1; }
  int PreloadResources(int /*flag*/) override { return 0; }
  int Instantiate(int flag) override;
  int SaveToNode(xmlNode* element) override;
  int ExportResourceList(std::map<std::string, std::string>& /*resources*/) override { return 0; }
  // Nothing calls it: the level's readers make their objects through CreateFromNode.
  std::shared_ptr<VelmorBaseObject> CreateBaseFromNode(xmlNode* element) override {
    return CreateFromNode(element);
  }
  int AcceptsOnCreateScripts() override { return 1; }
  int AcceptsOnDestroyScripts() override { return 1; }
  // Constant answers per class; nothing reads them.
  int AcceptsOnUpdateScripts() override { return 1; }
  int AcceptsOnTurnEndScripts() override { return 1; }
  int AcceptsOnCollisionScripts() override { return 1; }
  int AcceptsOnUseScripts() override { return 1; }

  // ---- Own operations ----
  std::shared_ptr<VelmorTriggerZone> Clone(int flag);
  int InstantiateMeshes(int flag);
  // There is no zone library: a new empty zone.
  static std::shared_ptr<VelmorTriggerZone> LoadFromLibrary(const std::string& category,
                                                            const std::string& name);
  // A new zone from the element's zone attributes (the level reads the base ones after).
  static std::shared_ptr<VelmorTriggerZone> CreateFromNode(xmlNode* element);

  // Rectangles as (min x, min z, max x, max z): 1 when A and B overlap or touch.
  static int RectanglesOverlap(float aMinX, float aMinZ, float aMaxX, float aMaxZ, float bMinX,
                               float bMinZ, float bMaxX, float bMaxZ);
  // Enabled and not yet fired, or repeating.
  int IsActive() const;
  // 1 when a team-1 actor with the given box, standing at `position`, would overlap an active
  // zone of the current level (the walk planner's question).
  static int ActorWouldBeInAnyActiveZones(VelmorActor& actor, const cTV_3DVECTOR& boxMin,
                                          const cTV_3DVECTOR& boxMax, const cTV_3DVECTOR& position);
  // The same with the actor where it stands now.
  static int ActorInAnyActiveZones(VelmorActor& actor);
  // 1 when the actor's current rectangle overlaps this zone, active or not, whatever its team.
  int ActorIsIn(VelmorActor& actor);
  // Fires the first active zone of the level (in its object order) a team-1 actor stands in; 1
  // when one fired.
  static int ProcessActorZones(const std::shared_ptr<VelmorActor>& actor);

  // The actor that last fired a zone (scripts ask for its name during the zone's events).
  static std::weak_ptr<VelmorActor>& LastTriggeredActor();

  // 1 when the ground rectangle (min x, min z, max x, max z) overlaps or touches the zone's.
  bool ActorRectangleOverlaps(float minX, float minZ, float maxX, float maxZ) const;

 private:
  // The zone's rectangle on the ground.
  void Rectangle(float& minX, float& minZ, float& maxX, float& maxZ) const;
};
