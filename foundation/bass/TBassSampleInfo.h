#pragma once
// Reader and writer over a heap copy of a sample's attributes; releasing it frees the copy.
// Setters change the copy only: TBassSample::SetInfo hands it back to the library.

#include <memory>

#include "platform/audio/Audio.h"

class TBassSampleInfo {
 public:
  platform::audio::SampleInfo* sampleinfoPtr = nullptr;

  static std::shared_ptr<TBassSampleInfo> _create(platform::audio::SampleInfo* pointer);
  TBassSampleInfo() = default;
  ~TBassSampleInfo();
  TBassSampleInfo(const TBassSampleInfo&) = delete;
  TBassSampleInfo& operator=(const TBassSampleInfo&) = delete;

  int GetFreq();
  float GetVolume();
  float GetPan();
  int GetFlags();
  int GetLength();
  int GetMax();
  int GetOrigRes();
  int GetChans();
  int GetMinGap();
  int GetMode3D();
  float GetMinDist();
  float GetMaxDist();
  int GetIAngle();
  int GetOAngle();
  float GetOutVol();
  int GetVAM();
  int GetPriority();

  int SetFreq(int v);
  int SetVolume(float v);
  int SetPan(float v);
  int SetFlags(int v);
  int SetLength(int v);
  int SetMax(int v);
  int SetOrigRes(int v);
  int SetChans(int v);
  int SetMinGap(int v);
  int SetMode3D(int v);
  int SetMinDist(float v);
  int SetMaxDist(float v);
  int SetIAngle(int v);
  int SetOAngle(int v);
  int SetOutVol(float v);
  int SetVAM(int v);
  int SetPriority(int v);
};
