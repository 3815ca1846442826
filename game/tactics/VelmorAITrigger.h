#pragma once
// AI perception triggers: a noise (footsteps, a shot, a death) or an injury, kept where it happened
// for the AI of the next side to hear or feel; the manager that collects them during a turn and
// ages them at its end; and the per-actor record of AI targets.

#include <deque>
#include <memory>
#include <string>

#include "engine/objects/VelmorScriptableObject.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

class VelmorActor;
class VelmorLevel;
class VelmorPathNode;
struct _xmlNode;

namespace velmor::xml {
struct XmlElementText;
}

class VelmorAITrigger : public VelmorScriptableObject {
 public:
  cTV_3DVECTOR Location;
  std::shared_ptr<VelmorPathNode> PathNode;
  float Radius = 0.0f;
  float RadiusSquared = 0.0f;

  virtual float GetUrgency(VelmorActor& actor) = 0;
  virtual int AffectsActor(VelmorActor& actor) = 0;
  // Ground distance from the actor, and the standard direction in which the trigger lies.
  virtual float GetDistanceToActor(VelmorActor& actor);
  virtual int GetDirectionFromActor(VelmorActor& actor);
  virtual int SaveToNode(velmor::xml::XmlElementText& element) = 0;
  virtual int IsStillValid() = 0;

 protected:
  float DistanceSquaredTo(VelmorActor& actor);
  void SaveCommon(velmor::xml::XmlElementText& element, const char* type);
  // Location, tile, radii from a saved element; false (logged) when its tile is not on the grid.
  bool LoadCommon(const _xmlNode* element);
};

class VelmorSoundAITrigger : public VelmorAITrigger {
 public:
  float Volume = 0.0f;

  float GetUrgency(VelmorActor& actor) override;
  int AffectsActor(VelmorActor& actor) override;
  int SaveToNode(velmor::xml::XmlElementText& element) override;
  int IsStillValid() override { return 1; }

  static std::shared_ptr<VelmorSoundAITrigger> CreateFromNode(const _xmlNode* element);
  static std::shared_ptr<VelmorSoundAITrigger> CreateNewFromNode(const _xmlNode* element);
  static std::shared_ptr<VelmorSoundAITrigger> CreateOldFromNode(const _xmlNode* element);
};

class VelmorActorInjuredAITrigger : public VelmorAITrigger {
 public:
  std::shared_ptr<VelmorActor> Perpetrator;
  std::shared_ptr<VelmorActor> Subject;
  float Severity = 0.0f;

  float GetUrgency(VelmorActor& /*actor*/) override { return 0.0f; }
  int AffectsActor(VelmorActor& actor) override;
  int SaveToNode(velmor::xml::XmlElementText& element) override;
  int IsStillValid() override { return Subject ? 1 : 0; }

  static std::shared_ptr<VelmorActorInjuredAITrigger> CreateFromNode(const _xmlNode* element);
  static std::shared_ptr<VelmorActorInjuredAITrigger> CreateNewFromNode(const _xmlNode* element);
  static std::shared_ptr<VelmorActorInjuredAITrigger> CreateOldFromNode(const _xmlNode* element);
};

// Class-wide lists of the running turn and of the previous turn, newest first.
class VelmorAITriggerManager {
 public:
  using List = std::deque<std::shared_ptr<VelmorAITrigger>>;
  VelmorAITriggerManager() = delete;

  static List& AllTriggers();
  static List& SoundTriggers();
  static List& OldAllTriggers();
  static List& OldSoundTriggers();
  static List& OldInjuryTriggers();

  static std::shared_ptr<VelmorSoundAITrigger> CreateSoundTrigger(
      float x, float y, float z, const std::shared_ptr<VelmorPathNode>& node, float radius,
      float volume);
  static std::shared_ptr<VelmorActorInjuredAITrigger> CreateActorInjuredTrigger(
      float x, float y, float z, const std::shared_ptr<VelmorPathNode>& node, float radius,
      const std::shared_ptr<VelmorActor>& subject, int damage, int hitPointsBefore,
      const std::shared_ptr<VelmorActor>& perpetrator);
  static int EndTurn();
  static int ClearAll();
  static int EmptyQueue();

  static int CountSuspiciousNoises(VelmorActor& actor);
  static std::shared_ptr<VelmorAITrigger> GetMostRecentNoise(VelmorActor& actor);
  static std::shared_ptr<VelmorAITrigger> GetNearestNoise(VelmorActor& actor);
  static std::shared_ptr<VelmorAITrigger> GetNextNearestNoise(
      VelmorActor& actor, const std::shared_ptr<VelmorAITrigger>& trigger);
  static std::shared_ptr<VelmorAITrigger> GetNearestInjury(VelmorActor& actor);
  static std::shared_ptr<VelmorPathNode> GetUnexpectedAttackNode(VelmorActor& actor);
  static int GetUnexpectedAttackDirection(VelmorActor& actor);
  static int GetSuspiciousNoiseDirection(const std::shared_ptr<VelmorAITrigger>& trigger,
                                         VelmorActor& actor);
  static std::shared_ptr<VelmorPathNode> GetSuspiciousNoiseNode(
      const std::shared_ptr<VelmorAITrigger>& trigger);
  static std::shared_ptr<VelmorPathNode> GetActorInjuredNode(
      const std::shared_ptr<VelmorAITrigger>& trigger);

  // "AITriggers.xml" in the folder.
  static int SaveAll(const std::string& folder);
  static int LoadAll(const std::string& folder);
  static int CreateFromNode(const _xmlNode* root);
};

// What an AI soldier protects and where it is headed.
class VelmorActorAIInfo {
 public:
  std::string ProtectActorName;
  int ReachPointNodeMapX = 0, ReachPointNodeMapZ = 0;
  std::shared_ptr<VelmorActor> ProtectActor;
  int ProtectActorPresent = 0;
  std::shared_ptr<VelmorPathNode> ReachPointNode;
  int ReachPointNodePresent = 0;

  int SetProtectActor(const std::shared_ptr<VelmorActor>& actor);
  std::shared_ptr<VelmorActor> GetProtectActor() const { return ProtectActor; }
  int SetReachPointNode(const std::shared_ptr<VelmorPathNode>& node);
  std::shared_ptr<VelmorPathNode> GetReachPointNode() const { return ReachPointNode; }
  int SaveToNode(velmor::xml::XmlElementText& element) const;
  static std::shared_ptr<VelmorActorAIInfo> LoadFromNode(const _xmlNode* element);
  // After the level has loaded: the reach point's tile and the protected actor by name, both of
  // the given level (the soldier's own).
  int Instantiate(const std::shared_ptr<VelmorLevel>& level);
};
