#pragma once
// Reader over a heap copy of the output-device information; releasing it frees the copy.

#include <memory>

#include "platform/audio/Audio.h"

class TBassInfo {
 public:
  platform::audio::Info* bassInfoPtr = nullptr;

  static std::shared_ptr<TBassInfo> _create(platform::audio::Info* pointer);
  TBassInfo() = default;
  ~TBassInfo();
  TBassInfo(const TBassInfo&) = delete;
  TBassInfo& operator=(const TBassInfo&) = delete;

  int GetFlags();
  int GetHWSize();
  int GetHWFree();
  int GetFreeSam();
  int GetFree3d();
  int GetMinRate();
  int GetMaxRate();
  int GetEAX();
  int GetMinBuf();
  int GetDSVer();
  int GetLatency();
  int GetInitFlags();
  int GetSpeakers();
  int GetFreq();
};
