#pragma once
// What one successful probe of the audio library found.

class VelmorSoundCapsInfo {
 public:
  int Device = 0;
  int ThreeDSupported = 0;
  int MinBuff = 0;
  int SampleSlots = 0;
  int ThreeDSampleSlots = 0;
  int SampleRate = 0;
  int Latency = 0;
  int Speakers = 0;
};
