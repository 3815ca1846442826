// The level as missions, the turn flow and saved games use it.

#include "game/world/mission/VelmorMissionLevel.h"

#include "game/world/level/VelmorLevel.h"

namespace velmor::missionlevel {

std::shared_ptr<VelmorLevel> Import(const std::string& path, const std::string& script) {
  return VelmorLevel::ImportFromFile(path, script);
}

std::shared_ptr<VelmorVirtualMachine> ScriptMachine(const VelmorLevel& level) {
  return level.VM;
}

int Destroy(VelmorLevel& level) {
  return level.Destroy();
}

int PreloadResources(VelmorLevel& level, int flag) {
  return level.PreloadResources(flag);
}

int Instantiate(VelmorLevel& level, int flag) {
  return level.Instantiate(flag);
}

int IsHappyToEndTurn(VelmorLevel& level, int verbose) {
  return level.IsHappyToEndTurn(verbose);
}

int CanForceTurnEnd(VelmorLevel& level) {
  return level.CanForceTurnEnd();
}

int ForceTurnEnd(VelmorLevel& level) {
  return level.ForceTurnEnd();
}

std::string OnTurnEndEventName(const VelmorLevel& level) {
  return level.OnTurnEndEventName;
}

int SetLoadedFromDisk(VelmorLevel& level) {
  level.LoadedFromDisk = 1;
  return 0;
}

int SaveToFile(VelmorLevel& level, const std::string& path) {
  // Each actor's ghost mesh is put where the actor stands, the place the file keeps for it.
  level.PrepareForSaving();
  return level.SaveToFile(path, "");
}

}  // namespace velmor::missionlevel
