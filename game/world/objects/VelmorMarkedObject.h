#pragma once
// A level object with no body of its own, marked in developer mode by a box of the graphics
// engine (an invisible actor, a trigger zone). The box follows the stored transform; outside
// developer mode it is hidden. Enabling shows or hides it only in developer mode.

#include <memory>

#include "game/world/objects/VelmorBaseObject.h"

class Velmor3DMesh;

class VelmorMarkedObject : public VelmorBaseObject {
 public:
  int Enabled = 0;
  // The developer-mode marker; none before instantiation or without a scene.
  std::shared_ptr<Velmor3DMesh> BaseMesh;

  // Releases the box, runs the base's destruction, then forgets the selection controller.
  int Destroy() override;
  int IsEnabled() override { return Enabled; }
  int Enable() override;
  int Disable() override;
  int EnableBase() override;
  int DisableBase() override;
  int EnableBoundingBoxes() override;
  int DisableBoundingBoxes() override;
  int ForcePositionUpdate() override;
  // The stored transform is the base's; these move the box with it. Position and orientation read
  // back from the stored fields, the global position from the box when there is one.
  int SetPosition(float x, float y, float z) override;
  int GetGlobalPosition(float& x, float& y, float& z) override;
  int SetQuaternionRotations(float x, float y, float z, float w) override;
  int SetQuaternion(const cTV_3DQUATERNION& q) override;

  // The shadow, physics and turning switches of a bodiless object do nothing.
  int EnableShadowCasting() override { return 0; }
  int DisableShadowCasting() override { return 0; }
  int EnableShadowReceiving() override { return 0; }
  int DisableShadowReceiving() override { return 0; }
  int TurnByAxis(float /*x*/, float /*y*/, float /*z*/, float /*angle*/) override { return 0; }
  int MatchPhysicsBodyToObject() override { return 0; }
  int EnableShadow() override { return 0; }
  int DisableShadow() override { return 0; }
  int EnablePhysics() override { return 0; }
  int DisablePhysics() override { return 0; }
  int IsHappyToEndTurn(int /*longWait*/) override { return 1; }
  int ForceTurnEnd() override { return 0; }

 protected:
  VelmorMarkedObject() = default;
  // Makes the unit box (nothing without an engine scene), hidden outside developer mode. The box
  // is not placed: the caller places and sizes it.
  bool MakeMarkerBox();
  // The copy's box hidden when this object's is (after the copy was instantiated).
  void CopyMarkerVisibility(VelmorMarkedObject& copy) const;
};
