// The standard binding types of the main and level machines. They register in this fixed order,
// each one's functions first and then its binding script, so that a binding script may use every
// function registered before it:
//   VelmorBindings, Lua_VelmorObject, Lua_VelmorEntity, Lua_VelmorPrefab, Lua_VelmorMission,
//   Lua_VelmorLevel, Lua_VelmorGame, Lua_VelmorHUD, Lua_VelmorInterface, Lua_VelmorGUIGadget,
//   Lua_VelmorGUIGadgetItem, Lua_VelmorGraphicsSettings, Lua_VelmorAudioSettings,
//   Lua_VelmorGameSettings, Lua_VelmorGameEngine, Lua_VelmorCutscene, Lua_VelmorSaveGameHandler,
//   Lua_VelmorModHandler, Lua_VelmorMissionBriefing, Lua_VelmorGameCamera, Lua_VelmorPathNode,
//   Lua_VelmorParticleSystem, Lua_VelmorActor, Lua_VelmorTutorialSystem, Lua_VelmorHUDIndicator,
//   Lua_VelmorNamedSwitch, Lua_VelmorNamedValue, Lua_VelmorTriggerZone,
//   Lua_VelmorNewlyDiscoveredActor, Lua_VelmorScroller, Lua_VelmorUserAccountManager,
//   Lua_VelmorUpdateManager, Lua_VelmorWeapon, Lua_VelmorTutorialFunctions,
//   Lua_VelmorAchievementSystem.
// Lua_VelmorObject registers nothing and runs no script, so it has no call of its own below.

#include "game/script/VelmorBindings.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/script/bindings/VelmorCameraActorBindings.h"
#include "game/script/bindings/VelmorCutsceneBindings.h"
#include "game/script/bindings/VelmorGUIBindings.h"
#include "game/script/bindings/VelmorGameBindings.h"
#include "game/script/bindings/VelmorHUDBindings.h"
#include "game/script/bindings/VelmorNamedStateBindings.h"
#include "game/script/bindings/VelmorPageBindings.h"
#include "game/script/bindings/VelmorServiceBindings.h"
#include "game/script/bindings/VelmorSettingsBindings.h"
#include "game/script/bindings/VelmorTriggerZoneBindings.h"
#include "game/script/bindings/VelmorTutorialBindings.h"
#include "game/script/bindings/VelmorWorldBindings.h"

int VelmorVirtualMachine::LoadStandardBindings() {
  VelmorBindings::Lua_Init(this);
  Lua_VelmorEntity::Lua_Init(this);
  Lua_VelmorPrefab::Lua_Init(this);
  Lua_VelmorMission::Lua_Init(this);
  Lua_VelmorLevel::Lua_Init(this);
  Lua_VelmorGame::Lua_Init(this);
  Lua_VelmorHUD::Lua_Init(this);
  Lua_VelmorInterface::Lua_Init(this);
  Lua_VelmorGUIGadget::Lua_Init(this);
  Lua_VelmorGUIGadgetItem::Lua_Init(this);
  Lua_VelmorGraphicsSettings::Lua_Init(this);
  Lua_VelmorAudioSettings::Lua_Init(this);
  Lua_VelmorGameSettings::Lua_Init(this);
  Lua_VelmorGameEngine::Lua_Init(this);
  Lua_VelmorCutscene::Lua_Init(this);
  Lua_VelmorSaveGameHandler::Lua_Init(this);
  Lua_VelmorModHandler::Lua_Init(this);
  Lua_VelmorMissionBriefing::Lua_Init(this);
  Lua_VelmorGameCamera::Lua_Init(this);
  Lua_VelmorPathNode::Lua_Init(this);
  Lua_VelmorParticleSystem::Lua_Init(this);
  Lua_VelmorActor::Lua_Init(this);
  Lua_VelmorTutorialSystem::Lua_Init(this);
  Lua_VelmorHUDIndicator::Lua_Init(this);
  Lua_VelmorNamedSwitch::Lua_Init(this);
  Lua_VelmorNamedValue::Lua_Init(this);
  Lua_VelmorTriggerZone::Lua_Init(this);
  Lua_VelmorNewlyDiscoveredActor::Lua_Init(this);
  Lua_VelmorScroller::Lua_Init(this);
  Lua_VelmorUserAccountManager::Lua_Init(this);
  Lua_VelmorUpdateManager::Lua_Init(this);
  Lua_VelmorWeapon::Lua_Init(this);
  Lua_VelmorTutorialFunctions::Lua_Init(this);
  Lua_VelmorAchievementSystem::Lua_Init(this);
  return 0;
}

int VelmorVirtualMachine::UnloadStandardBindings() {
  VelmorBindings::Lua_Shutdown(this);
  return 0;
}
