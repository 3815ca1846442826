/*
 * Fills VelmorGameSettings::Links with small functions that VelmorGameSettings::InstantiateChanges
 * calls when switches are applied. The mesh and outline functions capture nothing and find their
 * target anew through the two helpers, so they can be installed before a level or player exists
 * and do nothing while the target is missing.
 */
#include "game/shell/settings/GameSettingsLinks.h"

#include <memory>

#include "game/actors/VelmorActor.h"
#include "game/interface/VelmorActorIDCard.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/settings/VelmorGameSettings.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/VelmorPlayerController.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/level/VelmorLevel.h"

namespace velmor {
namespace {

// Each link looks the current objects up when it runs: the level, player and actor change while
// the settings stay.
VelmorPathSystem* CurrentPathSystem() {
  return VelmorGame::CurrentLevel ? VelmorGame::CurrentLevel->PathSystem.get() : nullptr;
}

// Null when the player, its controller or the bound actor is missing. The raw pointer owns
// nothing, so use it at once and don't keep it.
VelmorActor* CurrentBoundActor() {
  const auto& player = VelmorGame::CurrentPlayer;
  if (!player || !player->Controller) return nullptr;
  return player->Controller->BoundActor.get();
}

}  // namespace

void InstallGameSettingsLinks() {
  // A reference, so the assignments below change the shared table itself; a second call just
  // replaces the same links.
  VelmorGameSettings::GameLinks& links = VelmorGameSettings::Links;
  links.ShowTileMesh = [] {
    if (VelmorPathSystem* paths = CurrentPathSystem()) paths->ShowTileMesh(1);
  };
  links.HideTileMesh = [] {
    if (VelmorPathSystem* paths = CurrentPathSystem()) paths->HideTileMesh(1);
  };
  links.EnableSelectionOutline = [] {
    if (VelmorActor* actor = CurrentBoundActor()) actor->EnableSelectionOutline();
  };
  links.DisableSelectionOutline = [] {
    if (VelmorActor* actor = CurrentBoundActor()) actor->DisableSelectionOutline(1);
  };
  links.HideAllIDCardOverlays = [] { VelmorActorIDCard::HideAllOverlays(); };
}

}  // namespace velmor
