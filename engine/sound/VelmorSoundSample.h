#pragma once
// A sound the game plays: one library sample, the channel of its last playback and three 3D
// vectors. A sample whose file could not be loaded holds a library sample with handle 0 and plays
// nothing.

#include <memory>

class TBass3DVector;
class TBassChannel;
class TBassSample;

class VelmorSoundSample {
 public:
  VelmorSoundSample();
  virtual ~VelmorSoundSample();
  VelmorSoundSample(const VelmorSoundSample&) = delete;
  VelmorSoundSample& operator=(const VelmorSoundSample&) = delete;

  // Sample objects alive now (clones included).
  static int GetResourceUse();

  // Plays from the start on a free channel; plain samples ignore the position.
  virtual int Play(float x = 0, float y = 0, float z = 0);
  virtual int SetVolume(float v);
  // Frees the library sample.
  virtual int Destroy();
  // A copy of the sample's data in a new 3D sample, whatever this sample's class.
  virtual std::shared_ptr<VelmorSoundSample> Clone();

  std::shared_ptr<TBassSample> Sample;
  std::shared_ptr<TBassChannel> Channel;
  std::shared_ptr<TBass3DVector> Position;
  std::shared_ptr<TBass3DVector> Orientation;
  std::shared_ptr<TBass3DVector> Velocity;
};

class Velmor3DSoundSample : public VelmorSoundSample {
 public:
  // Switches the sample to 3D, plays it on a free channel placed at (x, y, z); nothing when no
  // channel is free.
  int Play(float x = 0, float y = 0, float z = 0) override;
};
