#pragma once
// The main menu's title music: loaded once into memory at game set-up, streamed from there
// whenever the main menu opens, stopped when a mission or saved game starts loading. Never
// instantiated; the state is class-wide.

#include <memory>
#include <string>

class VelmorLoadedMusic;
class VelmorStreamingMusic;

class VelmorMainMenu {
 public:
  VelmorMainMenu() = delete;

  // The music file (the game definition's "TitleMusic"), set by the game object before LoadMusic.
  static std::string TitleMusic;
  static std::shared_ptr<VelmorLoadedMusic> Music;
  static std::shared_ptr<VelmorStreamingMusic> Stream;

  // Loads TitleMusic through the sound engine. Without a sound engine nothing is loaded (logged).
  static int LoadMusic();
  // Destroys the loaded music.
  static int UnloadMusic();
  // Starts a stream of the loaded music and keeps it. A title stream still playing is stopped
  // first, so the menu never plays the music twice over.
  static int StartPlayingMusic();
  // Stops the stream when one plays and forgets it.
  static int StopPlayingMusic();
};
