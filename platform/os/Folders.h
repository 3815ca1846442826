#pragma once
// Where the user's files live, and making folders. Paths use forward slashes and come back without
// a trailing separator; callers add their own.

#include <string>

namespace platform::os {

// Shell folder numbers the game asks for, in the numbering the game's code carries.
enum SpecialFolderId : int {
  kFolderDesktop = 0,
  kFolderDocuments = 5,
  kFolderMusic = 13,
  kFolderVideos = 14,
  kFolderRoamingData = 26,
  kFolderLocalData = 28,
  kFolderSharedData = 35,
  kFolderPrograms = 38,
  kFolderPictures = 39,
  kFolderProfile = 40,
};

// $HOME, else the home folder of the account; "" when neither is known.
std::string HomeFolder();

// The per-user data folder: $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
// "" when no home folder is known either.
std::string DataHome();

// The per-user configuration folder: $XDG_CONFIG_HOME when absolute, else ~/.config.
std::string ConfigHome();

// The folder behind a shell folder number; "" for numbers this system has no folder for.
// The folder need not exist yet.
std::string SpecialFolder(int id);

bool IsFolder(const std::string& path);

// Creates one folder (its parent must exist). True when the folder exists afterwards.
bool CreateFolder(const std::string& path);

// Creates the folder and any missing parents. True when the folder exists afterwards.
bool CreateFolders(const std::string& path);

}  // namespace platform::os
