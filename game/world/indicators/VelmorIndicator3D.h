#pragma once
// Floating text over an actor or an entity ("Missed", hit-point changes, "Stunned"): a text
// overlay of the in-game interface that follows a 3D point, lives for a set time, may drift by a
// fixed step each update, or stays until its owner destroys it. The game step updates them all.

#include <memory>
#include <string>

#include "foundation/core/InstanceList.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

class VelmorActor;
class VelmorBaseObject;
class VelmorEntity;
class VelmorGUITextOverlay;

class VelmorIndicator3D {
 public:
  using List = velmor::InstanceList<VelmorIndicator3D>;

  // The interface the overlays go to.
  static constexpr const char* InGameInterfaceName = "MainGameGameInterface";

  VelmorIndicator3D() = default;
  ~VelmorIndicator3D();
  VelmorIndicator3D(const VelmorIndicator3D&) = delete;
  VelmorIndicator3D& operator=(const VelmorIndicator3D&) = delete;

  velmor::ListLink<VelmorIndicator3D> Link{this};
  std::shared_ptr<VelmorGUITextOverlay> Overlay;
  float Time = 0.0f;
  float Duration = 1.0f;
  // Added to the text's 3D point once per update while Moving is 1 (not scaled by the step).
  cTV_3DVECTOR Velocity;
  int Moving = 0;
  // 1: kept when its time is up (no longer moving), until destroyed.
  int Permanent = 0;

  // A new indicator at the front of the list, its text 2.5 above the object's position, centred,
  // in the colour choice of the text overlays. The list keeps it until it is destroyed.
  static std::shared_ptr<VelmorIndicator3D> CreateForActor(
      const std::shared_ptr<VelmorActor>& actor, const std::string& text, int colour);
  static std::shared_ptr<VelmorIndicator3D> CreateForEntity(
      const std::shared_ptr<VelmorEntity>& entity, const std::string& text, int colour);
  // d >= 0: temporary with that duration; d < 0: permanent, the duration left as it was.
  int SetDuration(float seconds);
  // Destroys the overlay and leaves the list.
  int Destroy();
  static int UpdateAll(float dt);
  static int DestroyAll();
  // The live indicators, newest first.
  static List& All();

 private:
  static std::shared_ptr<VelmorIndicator3D> CreateFor(VelmorBaseObject& object,
                                                      const std::string& text, int colour);
};
