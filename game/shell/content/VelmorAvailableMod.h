#pragma once
// An installed mod: a folder "Mods/<namespace>/<folder>/" with a descriptor "Module.xml" (title,
// author, first mission, preview picture and up to four object libraries that the indexes search
// after the game's own). The class-wide list holds the mods found at start-up in discovery order;
// the current mod is the one whose libraries the indexes search.
//
// Every file a mod names stays inside the mod's folder: names are taken relative to it (a library
// name that already starts with the mod's folder keeps its form), and a name that is absolute or
// climbs out with ".." is dropped with a log line, so a mod can never reach the game's own files or
// anything outside the data folder.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/VelmorLibrary.h"

class VelmorAvailableMod : public std::enable_shared_from_this<VelmorAvailableMod> {
 public:
  std::string Namespace;
  std::string FolderName;
  std::string Title;
  std::string Author;
  std::string FirstMission;   // relative to the mod folder
  std::string PreviewScreen;  // relative to the mod folder
  // Library files as data paths inside the mod folder; "" when the descriptor names none (or a
  // name that leaves the mod).
  std::string BrushLibraryFilename;
  std::string EntityLibraryFilename;
  std::string ActorLibraryFilename;
  std::string ParticleLibraryFilename;
  // The loaded libraries by kind (brush, entity, actor, particle system); null when not loaded.
  std::array<std::shared_ptr<VelmorLibrary>, 4> Libraries;

  // Rebuilds the list from the folders under "Mods/" in the base folder. Always 0. What it finds
  // wrong before the debug log is open waits for LogHeldLines.
  static int FindAll();
  // Writes to the debug log what the scan found wrong while the log was not open yet.
  static void LogHeldLines();
  // A mod from a descriptor's root element, appended to the list; 0.
  static int ImportFromNode(xmlNode* root, const std::string& nameSpace, const std::string& folder);
  static int ClearAll();
  // The mod at a position counted from 1; null outside the list.
  static std::shared_ptr<VelmorAvailableMod> GetByIndex(int index);
  static int Count();
  // The mod whose libraries the indexes search; null when none is.
  static std::shared_ptr<VelmorAvailableMod> Current();

  // Makes this mod current and loads the libraries whose files exist (archives first).
  int LoadLibs();
  // Destroys this mod's libraries and leaves no current mod.
  int UnloadLibs();
  std::string GetMissionFilename() const;
  std::string GetPreviewScreenFilename() const;
  std::string GetTitle() const { return Title; }
  // "Mods/<namespace>/<folder>/".
  std::string Folder() const;
  // The library of a kind (index of `Libraries`) when loaded.
  VelmorLibrary* Library(int kind) const { return Libraries.at(kind).get(); }
  const std::string& LibraryFilename(int kind) const;
};
