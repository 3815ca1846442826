#pragma once
// What one team knows of one soldier of another team: how many members see it now, how many lost
// sight of it and remember it, where it was last seen, and the provisional changes that a plan
// being made would bring.

#include <memory>
#include <string>

#include "foundation/tv3d65/core/TVValueRecords.h"
#include "foundation/xml/XmlText.h"

struct _xmlNode;
class VelmorActor;

class VelmorLOSActorEntry {
 public:
  // Set when the soldier just stopped being visible to the team (became unseen or invisible).
  int WasVisible = 0;
  // Set when the soldier just stopped being unseen (became visible or invisible).
  int WasUnseen = 0;
  int NumberOfUnseenActors = 0;
  int NumberOfActors = 0;
  std::weak_ptr<VelmorActor> Actor;
  // Provisional changes of the two counts while a move is planned.
  int PretendNumberOfUnseenActors = 0;
  int PretendNumberOfActors = 0;
  cTV_3DVECTOR UnseenPos;
  cTV_3DQUATERNION UnseenQuat{0.0f, 0.0f, 0.0f, 1.0f};
  // 1 when the marker must be made again from the body's current pose.
  int RebuildUnseenMesh = 0;

  static std::shared_ptr<VelmorLOSActorEntry> New() {
    return std::make_shared<VelmorLOSActorEntry>();
  }

  // One "Record" element; the provisional counts and the rebuild flag are not saved.
  int SaveToNode(velmor::xml::XmlElementText& node) const;
  // The entry a "Record" element holds, its soldier looked up in the current level; null (logged
  // to the serious-error log) when the level has no soldier of that name.
  static std::shared_ptr<VelmorLOSActorEntry> CreateFromNode(const _xmlNode* node);

  int GetPretendNumberOfActors() const { return NumberOfActors + PretendNumberOfActors; }
  int GetPretendNumberOfUnseenActors() const {
    return NumberOfUnseenActors + PretendNumberOfUnseenActors;
  }
  void PretendIncreaseNumberOfActors() { ++PretendNumberOfActors; }
  void PretendIncreaseNumberOfUnseenActors() { ++PretendNumberOfUnseenActors; }
  void PretendDecreaseNumberOfActors() { --PretendNumberOfActors; }
  void PretendDecreaseNumberOfUnseenActors() { --PretendNumberOfUnseenActors; }
};
