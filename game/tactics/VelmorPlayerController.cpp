/*
 * Builds the controller for each control kind: local and computer players get a new object of
 * their own, while the network and e-mail kinds log a message and return null, which
 * VelmorPlayer::Create stores as it is.
 */
#include "game/tactics/VelmorPlayerController.h"

#include "foundation/debug/TDebugger.h"
#include "game/tactics/control/VelmorAIPlayerController.h"
#include "game/tactics/control/VelmorHumanPlayerController.h"

std::shared_ptr<VelmorPlayerController> VelmorPlayerController::CreateLocal() {
  return std::make_shared<VelmorHumanPlayerController>();
}

std::shared_ptr<VelmorPlayerController> VelmorPlayerController::CreateAI() {
  return std::make_shared<VelmorAIPlayerController>();
}

std::shared_ptr<VelmorPlayerController> VelmorPlayerController::CreateNetwork() {
  TDebugger::DebugLog("NETWORK PLAYER CONTROLLERS NOT IMPLEMENTED!", 1);
  return nullptr;
}

std::shared_ptr<VelmorPlayerController> VelmorPlayerController::CreateEmail() {
  TDebugger::DebugLog("EMAIL PLAYER CONTROLLERS NOT IMPLEMENTED!", 1);
  return nullptr;
}
