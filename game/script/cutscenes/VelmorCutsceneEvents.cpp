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

VelmorGUICanvas*& SharedFadeCanvas() {
  static VelmorGUICanvas* canvas = nullptr;
  return canvas;
}

const velmor::ClassStateReset kReset("VelmorCutscene fades", velmor::StateLayer::Screens,
                                     [] { SharedFadeCanvas() = nullptr; });

void FindFadeCanvas() {
  if (SharedFadeCanvas()) return;
  const auto& fade = VelmorInterfaceManager::Get(VelmorInterfaceManager::CameraFade);
  if (!fade) return;
  SharedFadeCanvas() = dynamic_cast<VelmorGUICanvas*>(fade->GetGadgetByName("CameraFadeCanvas"));
}

// The fade's progress this step: the canvas takes white at the given opacity.
void ColourFade(float alpha) {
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

int EndCutsceneEvent::Skip() {
  Start();
  return Finish();
}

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

int UpdateLOSEvent::Start() {
  TDebugger::DebugLog("Start Here:");
  VelmorLineOfSightManager::CalculateAllTeamsLineOfSight(1);
  VelmorLineOfSightManager::ImplementTeamAI(1, 0, 1);
  ReplenishAllActionPoints(1);
  return 0;
}

// ---- Camera ----

int SetCameraToActorEvent::Start() {
  if (Camera() && Actor) Camera()->SetToActor(Actor, ChangeRotation, ChangeZoom);
  return 0;
}

int MoveCameraToActorEvent::Start() {
  if (Camera() && Actor) Camera()->MoveToActor(Actor, Duration, EaseMode, 0, 0);
  return 0;
}

int MoveCameraToActorEvent::Skip() {
  if (Camera() && Actor) Camera()->SetToActor(Actor, 0, 0);
  return 0;
}

int MoveCameraToActorExEvent::Start() {
  if (Camera() && Actor) {
    Camera()->MoveToActorEx(Actor, Duration, EaseMode, HorizontalTargetAngle, VerticalTargetAngle,
                            TargetRadius);
  }
  return 0;
}

int MoveCameraToActorExEvent::Skip() {
  if (!Camera()) return 0;
  Camera()->SetDefaults(HorizontalTargetAngle, VerticalTargetAngle, TargetRadius);
  if (Actor) Camera()->SetToActor(Actor, 0, 0);
  return 0;
}

int SetCameraToEntityEvent::Start() {
  if (Camera() && Entity) Camera()->SetToEntity(Entity, 0, 0);
  return 0;
}

int MoveCameraToEntityEvent::Start() {
  if (Camera() && Entity) Camera()->MoveToEntity(Entity, Duration, EaseMode, 0, 0);
  return 0;
}

int SetCameraToPathNodeEvent::Start() {
  if (Camera() && PathNode) Camera()->SetToVirtualPathNode(*PathNode, ChangeRotation, ChangeZoom);
  return 0;
}

int MoveCameraToPathNodeEvent::Start() {
  if (Camera() && PathNode) Camera()->MoveToVirtualPathNode(*PathNode, Duration, EaseMode, 0, 0);
  return 0;
}

int MoveCameraToPathNodeEvent::Skip() {
  if (Camera() && PathNode) Camera()->SetToVirtualPathNode(*PathNode, 0, 0);
  return 0;
}

int InvisibleActorSpeakEvent::Start() {
  if (Camera() && Actor) Camera()->MoveToInvisibleActor(Actor, Duration, EaseMode, 0, 0);
  return 0;
}

int InvisibleActorSpeakEvent::Skip() {
  if (Camera() && Actor) Camera()->SetToInvisibleActor(Actor, 0, 0);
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

int ShakeCameraEvent::Skip() {
  if (Camera()) Camera()->StopShaking();
  return 0;
}

int ShakeCameraEvent::Update(float dt) {
  if (WaitForShakeToFinish != 1) return 1;
  Time += dt;
  return Time <= Duration ? 1 : 0;
}

// ---- Dialogue ----

int DisplayDialogueEvent::Start() {
  VelmorCutscene::PauseEvents(Duration);
  VelmorDialogueBox::Speak(Actor, Dialogue);
  return 0;
}

int DisplayDialogueEvent::Skip() {
  return VelmorDialogueBox::Disable();
}

int DisplayDialogueEvent::Finish() {
  VelmorDialogueBox::Disable();
  return 0;
}

int DisplayInvisibleDialogueEvent::Start() {
  VelmorCutscene::PauseEvents(Duration);
  VelmorDialogueBox::InvisibleSpeak(Actor, Dialogue);
  return 0;
}

int DisplayInvisibleDialogueEvent::Skip() {
  return VelmorDialogueBox::Disable();
}

int DisplayInvisibleDialogueEvent::Finish() {
  VelmorDialogueBox::Disable();
  return 0;
}

// ---- Lights, fades, switches and music ----

int DynamicLightEvent::Start() {
  VelmorDynamicLightSystem::SetLightOne(LightOneXDir, LightOneYDir, LightOneZDir, LightOneRed,
                                        LightOneGreen, LightOneBlue);
  VelmorDynamicLightSystem::SetLightTwo(LightTwoXDir, LightTwoYDir, LightTwoZDir, LightTwoRed,
                                        LightTwoGreen, LightTwoBlue);
  return 0;
}

int FadeOutEvent::Start() {
  FindFadeCanvas();
  VelmorInterfaceManager::ShowAndEnable(VelmorInterfaceManager::CameraFade, 1);
  return 0;
}

int FadeOutEvent::Update(float dt) {
  Time += dt;
  Tween = Duration > 0.0f ? Time / Duration : 1.0f;
  if (Tween >= 1.0f) {
    ColourFade(1.0f);
    return 0;
  }
  ColourFade(Tween);
  return 1;
}

int FadeInEvent::Start() {
  FindFadeCanvas();
  return 0;
}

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
  ColourFade(1.0f - Tween);
  return 1;
}

int FadeInEvent::Finish() {
  VelmorInterfaceManager::HideAndDisable(VelmorInterfaceManager::CameraFade, 1);
  return 0;
}

int SetNamedSwitchEvent::Start() {
  if (VelmorCutscene::Hooks().SetNamedSwitch) {
    VelmorCutscene::Hooks().SetNamedSwitch(SwitchName, SwitchValue);
  } else {
    TDebugger::DebugLog("Cutscene: named switch \"" + SwitchName + "\" = " +
                        std::to_string(SwitchValue) + " (no named switches in this build)");
  }
  return 0;
}

int PauseMusicEvent::Start() {
  if (VelmorSoundEngine* sound = VelmorSoundEngine::Get()) sound->PauseMusic();
  return 0;
}

int ResumeMusicEvent::Start() {
  if (VelmorSoundEngine* sound = VelmorSoundEngine::Get()) sound->ResumeMusic();
  return 0;
}
