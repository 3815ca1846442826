#pragma once
// What missions, the turn flow and saved games ask of a level, in one place: loading it with its
// script, its script machine, the lifecycle calls, the turn-end arbitration and saving.

#include <memory>
#include <string>

class VelmorLevel;
class VelmorVirtualMachine;

namespace velmor::missionlevel {

// The level of a level file (archives first) with its script bound, or null (logged).
std::shared_ptr<VelmorLevel> Import(const std::string& path, const std::string& script);
// The level's script machine, or null.
std::shared_ptr<VelmorVirtualMachine> ScriptMachine(const VelmorLevel& level);
int Destroy(VelmorLevel& level);
int PreloadResources(VelmorLevel& level, int flag);
int Instantiate(VelmorLevel& level, int flag);
int IsHappyToEndTurn(VelmorLevel& level, int verbose);
int CanForceTurnEnd(VelmorLevel& level);
int ForceTurnEnd(VelmorLevel& level);
// The level's turn-end script function, "" when it has none.
std::string OnTurnEndEventName(const VelmorLevel& level);
// Marks the level as read from a saved game (before it is instantiated).
int SetLoadedFromDisk(VelmorLevel& level);
// Writes the level file (and what lives beside it) to a disk path; 0, or -1 when it fails.
int SaveToFile(VelmorLevel& level, const std::string& path);

}  // namespace velmor::missionlevel
