/*
 * Holds the title music and the stream that plays it, both class-wide. The order is TitleMusic,
 * LoadMusic, then StartPlayingMusic, which streams from the loaded music. Without a sound engine,
 * loading and starting do nothing and still return 0.
 */
#include "game/shell/services/VelmorMainMenu.h"

#include "engine/sound/VelmorLoadedMusic.h"
#include "engine/sound/VelmorSoundEngine.h"
#include "engine/sound/VelmorStreamingMusic.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"

std::string VelmorMainMenu::TitleMusic;
std::shared_ptr<VelmorLoadedMusic> VelmorMainMenu::Music;
std::shared_ptr<VelmorStreamingMusic> VelmorMainMenu::Stream;

namespace {
const velmor::ClassStateReset kMenuState("VelmorMainMenu", velmor::StateLayer::Game, [] {
  // The stream goes first because it plays from the loaded music that the next call destroys.
  VelmorMainMenu::StopPlayingMusic();
  VelmorMainMenu::UnloadMusic();
  VelmorMainMenu::TitleMusic.clear();
});
}  // namespace

int VelmorMainMenu::LoadMusic() {
  VelmorSoundEngine* engine = VelmorSoundEngine::Get();
  if (!engine) {
    TDebugger::DebugLog(
        "VelmorMainMenu- No sound engine; the title music is not loaded: " + TitleMusic, 1);
    return 0;
  }
  Music = engine->LoadMusic(TitleMusic);
  return 0;
}

int VelmorMainMenu::UnloadMusic() {
  // Destroyed explicitly, since dropping this reference would not end the music while another
  // owner holds it.
  if (Music) Music->Destroy();
  Music = nullptr;
  return 0;
}

int VelmorMainMenu::StartPlayingMusic() {
  VelmorSoundEngine* engine = VelmorSoundEngine::Get();
  if (!engine) return 0;
  // The library keeps a stream playing until it is freed; dropping our reference alone would leave
  // the old stream running under the new one.
  StopPlayingMusic();
  Stream = engine->StreamLoadedMusic(Music);
  return 0;
}

int VelmorMainMenu::StopPlayingMusic() {
  // Makes a second stop harmless, which StartPlayingMusic relies on.
  if (Stream) {
    Stream->Stop();
    Stream = nullptr;
  }
  return 0;
}
