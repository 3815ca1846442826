#pragma once
// The process-wide sound engine over the audio binding: the capability probe with its fallback
// chain, the library's start for the game, samples (plain or 3D) from the archives or the disk,
// music streamed from a file or from memory, and the listener.

#include <cstdint>
#include <memory>
#include <string>

class TBass3DVector;
class VelmorLoadedMusic;
class VelmorSoundCapsInfo;
class VelmorSoundSample;
class VelmorStreamingMusic;
class VelmorSupportedSoundDevice;

class VelmorSoundEngine {
 public:
  // Construction makes the object the class-wide singleton.
  VelmorSoundEngine();
  ~VelmorSoundEngine();
  VelmorSoundEngine(const VelmorSoundEngine&) = delete;
  VelmorSoundEngine& operator=(const VelmorSoundEngine&) = delete;
  static VelmorSoundEngine* Get();

  int Initialize();
  // The device's record; Null when the library knows no such device or its driver name is empty.
  static std::shared_ptr<VelmorSupportedSoundDevice> GetSoundDeviceInfo(int device);
  // Probes the default device at 44100 Hz with 3D and latency measurement, following the fallback
  // chain, and reports what was found.
  static int GetCaps(int& threeD, int& latency, int& minBuffer, int& sampleRate, int& device);
  // One probe: starts the library, reads and logs its information, closes it again. On failure the
  // chain tries other devices, rates and modes; when it runs out of them the answer is a record for
  // the no-sound device (device 0, no 3D), and the serious-error log says so.
  static std::shared_ptr<VelmorSoundCapsInfo> AttemptToInitBass(std::intptr_t window, int device,
                                                                int sampleRate, int use3D,
                                                                int testLatency, int lastDitch);
  // Starts the library for the game on the default device with the cached capabilities; when that
  // fails, on the no-sound device; when that fails too, the game runs with the library closed
  // (every sample is silent). Each step is logged to the serious-error log.
  int InitBass();
  int ShutdownBass();
  int Update(float delta);

  int SetMusicVolume(float volume);
  // Streams from the disk only, looping.
  std::shared_ptr<VelmorStreamingMusic> StreamMusic(const std::string& file);
  std::shared_ptr<VelmorLoadedMusic> LoadMusic(const std::string& file);
  std::shared_ptr<VelmorStreamingMusic> StreamLoadedMusic(
      const std::shared_ptr<VelmorLoadedMusic>& music);
  int IsMusicPlaying();
  int IsMusicPaused();
  int PauseMusic();
  int ResumeMusic();

  // A missing or undecodable file gives a silent sample and a warning in the serious-error log.
  std::shared_ptr<VelmorSoundSample> Load2DSoundSample(const std::string& file);
  std::shared_ptr<VelmorSoundSample> LoadSoundSample(const std::string& file);

  // Places the listener at the actor's position (XPos, YPos, ZPos), upright and facing +z;
  // nothing without 3D sound or without an actor.
  template <class ActorPtr>
  int SetListenerToActor(const ActorPtr& actor) {
    if (!actor) return 0;
    return SetListenerPosition(actor->XPos, actor->YPos, actor->ZPos);
  }
  int SetListenerPosition(float x, float y, float z);

  // The listener's vectors; made by InitBass only when 3D sound is supported.
  static std::shared_ptr<TBass3DVector> ListenerPosition;
  static std::shared_ptr<TBass3DVector> ListenerVelocity;
  static std::shared_ptr<TBass3DVector> ListenerFront;
  static std::shared_ptr<TBass3DVector> ListenerTop;

  std::shared_ptr<VelmorStreamingMusic> Music;

 private:
  std::shared_ptr<VelmorSoundSample> LoadSample(const std::string& file, bool threeD);
  std::shared_ptr<VelmorStreamingMusic> StartMusic(std::shared_ptr<VelmorStreamingMusic> music);
};
