/*
 * Controls one music stream, changing Paused only while a stream exists, so a repeated Pause or
 * Resume does not reach the library again.
 */
#include "engine/sound/VelmorStreamingMusic.h"

#include "foundation/bass/TBassStream.h"

int VelmorStreamingMusic::Pause() {
  if (Stream && Paused == 0) {
    Paused = 1;
    Stream->Pause();
  }
  return 0;
}

int VelmorStreamingMusic::IsPaused() {
  return Paused;
}

int VelmorStreamingMusic::Resume() {
  if (Stream && Paused == 1) {
    Paused = 0;
    // The 0 means no restart: the music continues from where it paused.
    Stream->Play(0);
  }
  return 0;
}

int VelmorStreamingMusic::IsPlaying() {
  if (Paused) return 0;
  return Stream && Stream->IsActive() ? 1 : 0;
}

int VelmorStreamingMusic::Stop() {
  if (Stream) {
    Stream->Stop();
    Stream->Free();
    Stream = nullptr;
  }
  return 0;
}
