#pragma once
// A saved-game slot on disk: the folder "Save<N>/" in the saves folder, written so that a crash or
// a failed write at any moment leaves either the previous save or the new one complete, never a
// mix.
//
// A save is written into a staging folder beside the slot ("Save<N>.new/"); only when every file is
// in it is the old slot moved aside ("Save<N>.old/"), the staging folder renamed into its place and
// the old one deleted. Whoever reads the slot first settles what an interrupted save left behind
// (`Recover`): an old slot set aside with no new one in place goes back; leftovers of a finished
// swap or a half-written staging folder go.

#include <functional>
#include <string>

namespace velmor::saves {

// The steps of a save, in order, for the test hook below.
enum class SaveStep { kStaged, kMovedAside, kRenamedIn, kDone };

// The slots the game offers (the save and load pages' hundred entries).
inline constexpr int kFirstSlot = 1;
inline constexpr int kLastSlot = 100;

// The saves folder given, or `dataFolder` + "Saves/" when it is empty.
std::string SavesFolder(const std::string& folder, const std::string& dataFolder);
// savesFolder + "Save" + slot + "/" (the slot in decimal, no leading zeros).
std::string SlotFolder(const std::string& savesFolder, int slot);
// The staging and set-aside folders of a slot (with the trailing "/").
std::string StagingFolder(const std::string& savesFolder, int slot);
std::string AsideFolder(const std::string& savesFolder, int slot);

// Settles what an interrupted save left: when the slot is missing and its set-aside copy exists,
// the copy becomes the slot again; a set-aside copy beside a complete slot and a staging folder are
// deleted. Always safe to call.
void Recover(const std::string& savesFolder, int slot);

// Deletes a slot (after settling it as Recover does). A slot that is a symbolic link loses the
// link only; what it points to stays as it is. False when something could not be removed
// (logged).
bool DeleteSlot(const std::string& savesFolder, int slot);

// Writes a slot: creates the saves folder when missing (its parent must exist), an empty staging
// folder, calls `write` with that folder (ending in "/"), then swaps it in. 0 on success; -1 when
// `write` answers false or a step fails (logged), with the previous slot as it was.
int WriteSlot(const std::string& savesFolder, int slot,
              const std::function<bool(const std::string& folder)>& write);

// Test hook: called after each step; answering true stops the save right there, as a crash would
// (nothing is cleaned up). Reset with the class-wide state.
inline std::function<bool(SaveStep)> CrashAfter;

}  // namespace velmor::saves
