#pragma once
// A soldier's animation records: one animation of its model, a virtual animation (a named range of
// frames cut out of another animation, kept in the definition file), and a trigger that fires a
// soldier's event when playback passes a time of a category's animation.

#include <memory>
#include <string>

struct _xmlNode;
typedef struct _xmlNode xmlNode;

class VelmorActor;

class VelmorActorAnimation {
 public:
  virtual ~VelmorActorAnimation() = default;
  // Length in key frames, index in the soldier's list when made, and the animation's name.
  float Length = 0.0f;
  int ID = 0;
  std::string Name;

  virtual std::shared_ptr<VelmorActorAnimation> Clone() const;
  virtual bool IsVirtual() const { return false; }
};

class VelmorActorVirtualAnimation : public VelmorActorAnimation {
 public:
  // The source animation of the base model and the first and last time of the range.
  int RangeSource = 0;
  float RangeStart = 0.0f;
  float RangeEnd = 0.0f;

  std::shared_ptr<VelmorActorAnimation> Clone() const override;
  bool IsVirtual() const override { return true; }
  // "AnimName", "ID", "RangeSource", "RangeStart", "RangeEnd"; the length is not stored.
  static std::shared_ptr<VelmorActorVirtualAnimation> CreateFromNode(xmlNode* element);
  int SaveToNode(xmlNode* element) const;
};

class VelmorAnimationTrigger {
 public:
  float Time = 0.0f;
  // "Reload", "Attack", "Footstep", "HitFloor", "Die", "Hit" or "MeleeAttack"; anything else
  // fires nothing.
  std::string Class;

  // Fires on the actor when playback went past Time between the two animation times: from < Time
  // <= to, or, when playback wrapped round within the step (from > to), Time <= to. 1 when fired.
  int Test(VelmorActor& actor, float from, float to) const;
};
