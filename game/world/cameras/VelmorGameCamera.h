#pragma once
// The player's tactical camera: a panning orbit camera whose origin lies on the battlefield. In
// game mode the player pans, turns and zooms it with the keys, the screen edges and the mouse;
// otherwise it follows an actor, an entity or a path node, holds still while a bullet trail flies,
// or plays eased moves for cutscenes. It can shake, snap to targets, and keeps its state in the
// saved game. Angles are in degrees; y is up.

#include <memory>

#include "game/world/cameras/VelmorPanningOrbitCamera.h"

class VelmorActor;
class VelmorBulletTrail;
class VelmorEntity;
class VelmorInvisibleActor;
class VelmorKeyResponse;
class VelmorPathNode;
class VelmorVirtualPathNode;
struct _xmlNode;
typedef struct _xmlNode xmlNode;

class VelmorGameCamera : public VelmorPanningOrbitCamera {
 public:
  static constexpr int MODE_GAME = 0;
  static constexpr int MODE_CUTSCENE = 1;
  static constexpr int MODE_BOUNDTOACTOR = 2;
  static constexpr int MODE_BOUNDTOTRAIL = 3;
  static constexpr int MODE_BOUNDTOENTITY = 4;
  static constexpr int MODE_BOUNDTOPATHNODE = 5;

  static constexpr int EASEMODE_NONE = 0;
  static constexpr int EASEMODE_BACK = 1;
  static constexpr int EASEMODE_BOUNCE = 2;
  static constexpr int EASEMODE_CIRC = 3;
  static constexpr int EASEMODE_CUBIC = 4;
  static constexpr int EASEMODE_ELASTIC = 5;
  static constexpr int EASEMODE_EXPO = 6;
  static constexpr int EASEMODE_LINEAR = 7;
  static constexpr int EASEMODE_QUAD = 8;
  static constexpr int EASEMODE_QUART = 9;
  static constexpr int EASEMODE_QUINT = 10;
  static constexpr int EASEMODE_SINE = 11;

  // Sideways pan step; forward and backward use half of it.
  static constexpr float PanSpeed = 0.4f;
  static constexpr float RotationXSpeed = 4.0f;
  static constexpr float RotationYSpeed = 2.0f;
  static constexpr float ZoomSpeed = 0.8f;
  static constexpr float RotationSmoothing = 0.1f;
  static constexpr float ZoomSmoothing = 0.01f;
  static constexpr float PanSmoothing = 0.3f;
  static constexpr float BoundPanSmoothing = 1.0f;

  // Makes the ten camera key responses from the "KeyControls" bindings of the game settings.
  VelmorGameCamera();

  int Mode = MODE_GAME;
  int EaseMode = EASEMODE_NONE;
  cTV_3DVECTOR EaseFromPos, EaseChangePos;
  float EaseFromRadius = 0.0f, EaseChangeRadius = 0.0f;
  float EaseFromVerticalAngle = 0.0f, EaseChangeVerticalAngle = 0.0f;
  float EaseFromHorizontalAngle = 0.0f, EaseChangeHorizontalAngle = 0.0f;
  float EaseTime = 0.0f, EaseDuration = 0.0f;
  int SmoothingEnabled = 1;
  float HorizontalAngleTarget = 0.0f, VerticalAngleTarget = 0.0f, RadiusTarget = 0.0f;
  // This step's pan or follow movement.
  cTV_3DVECTOR OriginChange;
  float OriginTargetX = 0.0f, OriginTargetY = 0.0f, OriginTargetZ = 0.0f;
  int InputEnabled = 1;

  std::shared_ptr<VelmorKeyResponse> LeftArrowKeyController;
  int LeftArrowKeyPressed = 0;
  std::shared_ptr<VelmorKeyResponse> RightArrowKeyController;
  int RightArrowKeyPressed = 0;
  std::shared_ptr<VelmorKeyResponse> UpArrowKeyController;
  int UpArrowKeyPressed = 0;
  std::shared_ptr<VelmorKeyResponse> DownArrowKeyController;
  int DownArrowKeyPressed = 0;
  std::shared_ptr<VelmorKeyResponse> PageUpKeyController;
  int PageUpKeyPressed = 0;
  std::shared_ptr<VelmorKeyResponse> PageDownKeyController;
  int PageDownKeyPressed = 0;
  std::shared_ptr<VelmorKeyResponse> KeypadLeftKeyController;
  int KeypadLeftKeyPressed = 0;
  std::shared_ptr<VelmorKeyResponse> KeypadRightKeyController;
  int KeypadRightKeyPressed = 0;
  std::shared_ptr<VelmorKeyResponse> KeypadUpKeyController;
  int KeypadUpKeyPressed = 0;
  std::shared_ptr<VelmorKeyResponse> KeypadDownKeyController;
  int KeypadDownKeyPressed = 0;

  std::shared_ptr<VelmorActor> BoundActor;
  std::shared_ptr<VelmorBulletTrail> BoundBulletTrail;
  std::shared_ptr<VelmorEntity> BoundEntity;
  std::shared_ptr<VelmorPathNode> BoundPathNode;

  int Shaking = 0;
  // Not used by the camera (Shake does not keep its force).
  float ShakeForce = 0.0f;
  float ShakeVectorX = 0.0f, ShakeVectorZ = 0.0f;
  float ShakeFromX = 0.0f, ShakeFromZ = 0.0f, ShakeToX = 0.0f, ShakeToZ = 0.0f;
  float ShakeTime = 0.0f, ShakeDuration = 0.0f;

  // A new active game camera like an orbit camera, with its targets at the given values.
  static std::shared_ptr<VelmorGameCamera> create(float x, float y, float z, float radius,
                                                  float vertical, float horizontal);

  int Destroy() override;
  // The look-at point.
  cTV_3DVECTOR GetViewCenter() override;
  int Update(float dt) override;
  // Places the camera only: no controls, following, easing or shaking.
  int UpdatePaused(float dt) override;

  // Starts a shake when the camera-shake option is on.
  int Shake(float force, float duration);
  int StopShaking();
  int Update_Shake(float dt);
  // Places the 3D-engine camera; the shake offsets lengthen and shorten its distance.
  int SuperUpdate(float dt);
  // The origin plus the shake offsets.
  int GetWorldPosition(float& x, float& y, float& z) const;
  int GetMode() const { return Mode; }

  // The key callbacks: each sets its flag on the game's camera (VelmorGame::GameCamera).
  static int OnLeftArrowHeld();
  static int OnRightArrowHeld();
  static int OnUpArrowHeld();
  static int OnDownArrowHeld();
  static int OnPageUpHeld();
  static int OnPageDownHeld();
  static int OnKeypadLeftHeld();
  static int OnKeypadRightHeld();
  static int OnKeypadUpHeld();
  static int OnKeypadDownHeld();

  int DisableInput();
  int EnableInput();
  // Writes the camera's state as attributes of the element; reads it back (no clamping).
  int SaveToNode(xmlNode* node);
  int LoadFromNode(const xmlNode* node);
  int EnableSmoothing();
  int DisableSmoothing();
  int ClearKeyResponses();

  // Free player control from the current view: targets at the current values, smoothing on.
  virtual int SetGameMode();
  // In game mode only: angles, radius and origin jump to their targets.
  int ForceUpdate();
  int SetCutsceneMode(int flag);
  int SetBoundPathNodeMode(const std::shared_ptr<VelmorPathNode>& node);
  int IsBoundToBulletTrail(const std::shared_ptr<VelmorBulletTrail>& trail) const;
  int SetBoundTrailMode(const std::shared_ptr<VelmorBulletTrail>& trail);
  int SetBoundEntityMode(const std::shared_ptr<VelmorEntity>& entity);
  // Bound to the actor; a camera bound to a path node keeps that mode but stores the actor.
  int SetBoundActorMode(const std::shared_ptr<VelmorActor>& actor);
  // The camera outlives the level (menus, the next mission): it lets go of the level's soldier,
  // entity, trail and path node it follows and goes back to free control.
  int ReleaseBindings();

  int Update_BoundEntityMode(float dt);
  int Update_BoundActorMode(float dt);
  int Update_BoundTrailMode(float dt);
  int Update_BoundPathNodeMode(float dt);
  int Update_GameMode(float dt);
  int Update_Cutscene(float dt);

  // Snaps to the point: look-at and origin there, defaults taken when asked, eased moves stopped,
  // targets at the current values. The mode stays.
  int SetToAbsolutePosition(float x, float y, float z, int anglesFlag, int radiusFlag);
  // Nothing in the game calls it; it completes the class's operations.
  int SetToBulletTrail(const std::shared_ptr<VelmorBulletTrail>& trail, int anglesFlag,
                       int radiusFlag);
  int SetToVirtualPathNode(const VelmorVirtualPathNode& node, int anglesFlag, int radiusFlag);
  int SetToPathNode(const std::shared_ptr<VelmorPathNode>& node, int anglesFlag, int radiusFlag);
  int SetToInvisibleActor(const std::shared_ptr<VelmorInvisibleActor>& actor, int anglesFlag,
                          int radiusFlag);
  virtual int SetToActor(const std::shared_ptr<VelmorActor>& actor, int anglesFlag, int radiusFlag);
  int SetToEntity(const std::shared_ptr<VelmorEntity>& entity, int anglesFlag, int radiusFlag);

  // Eased moves to a target over `duration` seconds; they advance only in cutscene mode.
  int MoveToVirtualPathNode(const VelmorVirtualPathNode& node, float duration, int easeMode,
                            int anglesFlag, int radiusFlag);
  // Nothing in the game calls it; it completes the class's operations.
  int MoveToPathNode(const std::shared_ptr<VelmorPathNode>& node, float duration, int easeMode,
                     int anglesFlag, int radiusFlag);
  int MoveToInvisibleActor(const std::shared_ptr<VelmorInvisibleActor>& actor, float duration,
                           int easeMode, int anglesFlag, int radiusFlag);
  int MoveToActor(const std::shared_ptr<VelmorActor>& actor, float duration, int easeMode,
                  int anglesFlag, int radiusFlag);
  int MoveToEntity(const std::shared_ptr<VelmorEntity>& entity, float duration, int easeMode,
                   int anglesFlag, int radiusFlag);
  int MoveToActorEx(const std::shared_ptr<VelmorActor>& actor, float duration, int easeMode,
                    float horizontal, float vertical, float radius);

 private:
  // The follow step shared by the bound modes: the origin target moves with the point and the
  // camera pans all the way to it.
  void FollowPoint(const cTV_3DVECTOR& point);
  // The start of an eased move to p with the given end values.
  void StartMove(const cTV_3DVECTOR& p, float duration, int easeMode, float toHorizontal,
                 float toVertical, float toRadius);
  void StartMoveWithFlags(const cTV_3DVECTOR& p, float duration, int easeMode, int anglesFlag,
                          int radiusFlag);
};
