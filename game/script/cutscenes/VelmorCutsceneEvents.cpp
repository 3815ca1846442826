// The cutscene steps that drive the presentation: the end of the cutscene, the sight refresh, the
// camera and its defaults, the speakers' camera glides and their lines, lights, fades, named
// switches, music and camera shakes.

#include <string>

#include "engine/render/effects/VelmorDynamicLightSystem.h"
#include "engine/sound/VelmorSoundEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInvisibleActor.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/script/cutscenes/VelmorCutsceneEvent.h"
#include "game/script/cutscenes/VelmorDialogueBox.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorMousePickController.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/sight/VelmorLineOfSightManager.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorLevel.h"
#include "gui/gadgets/VelmorGUICanvas.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"

namespace {

VelmorGameCamera* Camera() {
  return VelmorGame::GameCamera.get();
}

// Both FadeCanvas() accessors and the helpers below share this one slot, returned by reference so
// that the lookup and the reset write to the same place. The canvas itself is not owned here.
VelmorGUICanvas*& SharedFadeCanvas() {
  static VelmorGUICanvas* canvas = nullptr;
  return canvas;
}

// Without this reset FindFadeCanvas would return early on the old pointer and never look the
// gadget up again.
const velmor::ClassStateReset kReset("VelmorCutscene fades", velmor::StateLayer::Screens,
                                     [] { SharedFadeCanvas() = nullptr; });

// The lookup runs only while the slot is null. If the interface is missing, or the gadget is
// missing or of another type, the slot stays null and the next fade to start tries again.
void FindFadeCanvas() {
  if (SharedFadeCanvas()) return;
  const auto& fade = VelmorInterfaceManager::Get(VelmorInterfaceManager::CameraFade);
  if (!fade) return;
  SharedFadeCanvas() = dynamic_cast<VelmorGUICanvas*>(fade->GetGadgetByName("CameraFadeCanvas"));
}

// The fade's progress this step: the canvas takes white at the given opacity.
void ColourFade(float alpha) {
  // With no canvas the fade still runs for its full time and finishes normally; it just draws
  // nothing.
  if (VelmorGUICanvas* canvas = SharedFadeCanvas())
    canvas->SetColor(FromRGBA(1.0f, 1.0f, 1.0f, alpha));
}

int HideCutsceneInterface(int recursive) {
  return VelmorInterfaceManager::HideAndDisable(VelmorInterfaceManager::Cutscene, recursive);
}

// Refills the team's action points where no owner has installed the service.
int ReplenishAllActionPoints(int team) {
  if (VelmorCutscene::Hooks().ReplenishAllActionPoints) {
    return VelmorCutscene::Hooks().ReplenishAllActionPoints(team);
  }
  if (!VelmorGame::CurrentLevel) return 0;
  for (const auto& [name, object] : VelmorGame::CurrentLevel->ObjectList) {
    // The level's object list mixes kinds, and the cast gives null for whatever is not an actor,
    // so those objects are passed over.
    auto actor = std::dynamic_pointer_cast<VelmorActor>(object);
    if (actor && actor->Team == team) actor->ActionPoints = actor->MaximumActionPoints;
  }
  return 0;
}

}  // namespace

VelmorGUICanvas*& FadeOutEvent::FadeCanvas() {
  return SharedFadeCanvas();
}
VelmorGUICanvas*& FadeInEvent::FadeCanvas() {
  return SharedFadeCanvas();
}

// ---- End of the cutscene ----

int EndCutsceneEvent::Start() {
  VelmorCutscene::ClearEventQueue();
  if (const auto& ui = VelmorCutscene::CutsceneInterface) {
    ui->Hide(0);
    ui->Disable(0);
  }
  return 0;
}

// In normal play the timeline calls Start and Finish separately. A skip has to run both halves, in
// that order, and passes on Finish's 1.
int EndCutsceneEvent::Skip() {
  Start();
  return Finish();
}

// Play is handed back to the player only when the game is neither won nor lost. The interface is
// hidden and the camera returned to game mode in both cases, and the 1 tells the timeline that the
// cutscene is over.
int EndCutsceneEvent::Finish() {
  if (VelmorGame::CheckIfGameWonOrLost() == 0) {
    VelmorLineOfSightManager::CheckForPendingUpdates(1);
    if (VelmorGame::CurrentPlayer) VelmorLineOfSightManager::ImplementTeamAI(1, 1, 1);
    VelmorCutscene::EventsPaused = 1;
    VelmorMousePickController::RestoreAllTempDisabled();
  }
  HideCutsceneInterface(1);
  if (VelmorGameCamera* camera = Camera()) camera->SetGameMode();
  return 1;
}

// The refill comes last, so whatever action points the sight and AI calls use up, the fallback
// refill leaves team 1 at its maximum.
int UpdateLOSEvent::Start() {
  TDebugger::DebugLog("Start Here:");
  VelmorLineOfSightManager::CalculateAllTeamsLineOfSight(1);
  VelmorLineOfSightManager::ImplementTeamAI(1, 0, 1);
  ReplenishAllActionPoints(1);
  return 0;
}

// ---- Camera ----

namespace {

// The camera put on, or sent gliding to, each kind of subject.
void SetOn(VelmorGameCamera& camera, const std::shared_ptr<VelmorActor>& actor, int rotation,
           int zoom) {
  // The SetOn and GlideTo overloads let the templates below be written once: the pointer type that
  // Subject() returns picks the camera call.
  camera.SetToActor(actor, rotation, zoom);
}
void SetOn(VelmorGameCamera& camera, const std::shared_ptr<VelmorEntity>& entity, int rotation,
           int zoom) {
  camera.SetToEntity(entity, rotation, zoom);
}
void SetOn(VelmorGameCamera& camera, const std::shared_ptr<VelmorVirtualPathNode>& node,
           int rotation, int zoom) {
  // The camera takes the node by reference, so the pointer must not be null. The templates check
  // Subject() before they call this overload or its GlideTo twin.
  camera.SetToVirtualPathNode(*node, rotation, zoom);
}
// Used only when a glide to an invisible actor is skipped, since SetCameraToEvent is not
// instantiated for that kind.
void SetOn(VelmorGameCamera& camera, const std::shared_ptr<VelmorInvisibleActor>& actor,
           int rotation, int zoom) {
  camera.SetToInvisibleActor(actor, rotation, zoom);
}
void GlideTo(VelmorGameCamera& camera, const std::shared_ptr<VelmorActor>& actor, float duration,
             int easeMode) {
  camera.MoveToActor(actor, duration, easeMode, 0, 0);
}
void GlideTo(VelmorGameCamera& camera, const std::shared_ptr<VelmorEntity>& entity, float duration,
             int easeMode) {
  camera.MoveToEntity(entity, duration, easeMode, 0, 0);
}
void GlideTo(VelmorGameCamera& camera, const std::shared_ptr<VelmorVirtualPathNode>& node,
             float duration, int easeMode) {
  camera.MoveToVirtualPathNode(*node, duration, easeMode, 0, 0);
}
void GlideTo(VelmorGameCamera& camera, const std::shared_ptr<VelmorInvisibleActor>& actor,
             float duration, int easeMode) {
  camera.MoveToInvisibleActor(actor, duration, easeMode, 0, 0);
}

}  // namespace

// The base class depends on Object, so its members need this-> to be found. Rotation is passed
// before zoom, the reverse of the order in which the fields are declared; both are int, so a swap
// would still compile.
template <class Object>
int SetCameraToEvent<Object>::Start() {
  if (Camera() && this->Subject()) SetOn(*Camera(), this->Subject(), ChangeRotation, ChangeZoom);
  return 0;
}

// This only launches the glide. Update is inherited and reports finished at once, so the step ends
// at its first update and does not hold the timeline for Duration.
template <class Object>
int MoveCameraToEvent<Object>::Start() {
  if (Camera() && this->Subject()) {
    GlideTo(*Camera(), this->Subject(), this->Duration, this->EaseMode);
  }
  return 0;
}

template <class Object>
int MoveCameraToEvent<Object>::Skip() {
  if (Camera() && this->Subject()) SetOn(*Camera(), this->Subject(), 0, 0);
  return 0;
}

// This specialization must be known before the class is instantiated for VelmorEntity; the header
// declares it, and the definition stands ahead of the instantiations below.
template <>
int MoveCameraToEvent<VelmorEntity>::Skip() {
  return Start();
}

// The template bodies live in this file, so other files can link only against the kinds listed
// here. A new subject kind needs a line here, a matching extern template in the header, and its
// own SetOn and GlideTo overloads.
template class SetCameraToEvent<VelmorActor>;
template class SetCameraToEvent<VelmorEntity>;
template class SetCameraToEvent<VelmorVirtualPathNode>;
template class MoveCameraToEvent<VelmorActor>;
template class MoveCameraToEvent<VelmorEntity>;
template class MoveCameraToEvent<VelmorVirtualPathNode>;
template class MoveCameraToEvent<VelmorInvisibleActor>;

int MoveCameraToActorExEvent::Start() {
  if (Camera() && Actor) {
    Camera()->MoveToActorEx(Actor, Duration, EaseMode, HorizontalTargetAngle, VerticalTargetAngle,
                            TargetRadius);
  }
  return 0;
}

// Unlike Start, this changes the camera's defaults even when there is no actor to put it on.
int MoveCameraToActorExEvent::Skip() {
  if (!Camera()) return 0;
  Camera()->SetDefaults(HorizontalTargetAngle, VerticalTargetAngle, TargetRadius);
  if (Actor) Camera()->SetToActor(Actor, 0, 0);
  return 0;
}

int SetCameraDefaultsEvent::Start() {
  if (Camera()) Camera()->SetDefaults(HorizontalAngle, VerticalAngle, Radius);
  return 0;
}

int RestoreCameraDefaultsEvent::Start() {
  if (Camera()) Camera()->RestoreDefaults();
  return 0;
}

int ShakeCameraEvent::Start() {
  if (Camera()) Camera()->Shake(Power, Duration);
  return 0;
}

// The inherited Skip would call Start and set off the shake, so a skip stops the shaking instead.
int ShakeCameraEvent::Skip() {
  if (Camera()) Camera()->StopShaking();
  return 0;
}

int ShakeCameraEvent::Update(float dt) {
  if (WaitForShakeToFinish != 1) return 1;
  Time += dt;
  // A step that reaches exactly Duration still counts as running. With Duration 0.5 and updates of
  // 0.25, Time goes 0.25, 0.5, 0.75, and only the third returns 0.
  return Time <= Duration ? 1 : 0;
}

// ---- Dialogue ----

namespace {

void Say(const std::shared_ptr<VelmorActor>& actor, const std::string& line) {
  VelmorDialogueBox::Speak(actor, line);
}
void Say(const std::shared_ptr<VelmorInvisibleActor>& actor, const std::string& line) {
  VelmorDialogueBox::InvisibleSpeak(actor, line);
}

}  // namespace

// The pause must come before the line. When there is no window to click, the dialogue box calls
// ResumeEvents while speaking; a pause made afterwards would undo that and hold the cutscene.
template <class Speaker>
int VelmorLineEvent<Speaker>::Start() {
  VelmorCutscene::PauseEvents(this->Duration);
  Say(this->Subject(), Dialogue);
  return 0;
}

// A skipped line is never spoken and pauses nothing; a box left open by an earlier line is closed.
template <class Speaker>
int VelmorLineEvent<Speaker>::Skip() {
  return VelmorDialogueBox::Disable();
}

// Closing the box here as well makes it go away even if no click has closed it.
template <class Speaker>
int VelmorLineEvent<Speaker>::Finish() {
  VelmorDialogueBox::Disable();
  return 0;
}

template class VelmorLineEvent<VelmorActor>;
template class VelmorLineEvent<VelmorInvisibleActor>;

// ---- Lights, fades, switches and music ----

int DynamicLightEvent::Start() {
  // Both lights are set each time, so a step meant to change one must also carry the values wanted
  // for the other.
  VelmorDynamicLightSystem::SetLightOne(LightOneXDir, LightOneYDir, LightOneZDir, LightOneRed,
                                        LightOneGreen, LightOneBlue);
  VelmorDynamicLightSystem::SetLightTwo(LightTwoXDir, LightTwoYDir, LightTwoZDir, LightTwoRed,
                                        LightTwoGreen, LightTwoBlue);
  return 0;
}

// The interface stays up after this fade ends, keeping the screen covered until a FadeInEvent
// finishes and hides it.
int FadeOutEvent::Start() {
  FindFadeCanvas();
  VelmorInterfaceManager::ShowAndEnable(VelmorInterfaceManager::CameraFade, 1);
  return 0;
}

int FadeOutEvent::Update(float dt) {
  Time += dt;
  // A Duration of zero or less counts as complete, which avoids the division and ends the fade on
  // its first update. With Duration 2 and updates of 0.5, the opacity goes 0.25, 0.5, 0.75, then 1
  // and the step finishes.
  Tween = Duration > 0.0f ? Time / Duration : 1.0f;
  if (Tween >= 1.0f) {
    ColourFade(1.0f);
    return 0;
  }
  ColourFade(Tween);
  return 1;
}

// The interface is not shown here; it is already up when a FadeOutEvent has run before.
int FadeInEvent::Start() {
  FindFadeCanvas();
  return 0;
}

// The inherited Skip would only call Start and leave the cover on screen, so this goes straight to
// hiding it.
int FadeInEvent::Skip() {
  return Finish();
}

int FadeInEvent::Update(float dt) {
  Time += dt;
  Tween = Duration > 0.0f ? Time / Duration : 1.0f;
  if (Tween >= 1.0f) {
    ColourFade(0.0f);
    return 0;
  }
  // The opacity runs opposite to the fade-out: with Duration 2 and updates of 0.5 it goes 0.75,
  // 0.5, 0.25, then exactly 0 through the branch above, even if Time overshoots.
  ColourFade(1.0f - Tween);
  return 1;
}

int FadeInEvent::Finish() {
  VelmorInterfaceManager::HideAndDisable(VelmorInterfaceManager::CameraFade, 1);
  return 0;
}

int SetNamedSwitchEvent::Start() {
  // Switches are set through a hook. With none installed the value is only logged, and the step
  // finishes like any other.
  if (VelmorCutscene::Hooks().SetNamedSwitch) {
    VelmorCutscene::Hooks().SetNamedSwitch(SwitchName, SwitchValue);
  } else {
    TDebugger::DebugLog("Cutscene: named switch \"" + SwitchName + "\" = " +
                        std::to_string(SwitchValue) + " (no named switches in this build)");
  }
  return 0;
}

int PauseMusicEvent::Start() {
  // Get can return null, and the step then does nothing.
  if (VelmorSoundEngine* sound = VelmorSoundEngine::Get()) sound->PauseMusic();
  return 0;
}

int ResumeMusicEvent::Start() {
  if (VelmorSoundEngine* sound = VelmorSoundEngine::Get()) sound->ResumeMusic();
  return 0;
}
