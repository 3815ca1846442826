#pragma once
// The music playing now: one library stream, looping, with its own pause state.

#include <memory>

class TBassStream;

class VelmorStreamingMusic {
 public:
  virtual ~VelmorStreamingMusic() = default;
  virtual int Pause();
  virtual int IsPaused();
  virtual int Resume();
  // 0 while paused; else 1 when the stream exists and plays.
  virtual int IsPlaying();
  // Stops and frees the stream, and drops it.
  virtual int Stop();

  std::shared_ptr<TBassStream> Stream;
  int Paused = 0;
};
