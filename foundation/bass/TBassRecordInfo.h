#pragma once
// Reader over a heap copy of the recording-device information; releasing it frees the copy.

#include <memory>

#include "platform/audio/Audio.h"

class TBassRecordInfo {
 public:
  platform::audio::RecordInfo* recordInfoPtr = nullptr;

  static std::shared_ptr<TBassRecordInfo> _create(platform::audio::RecordInfo* pointer);
  TBassRecordInfo() = default;
  ~TBassRecordInfo();
  TBassRecordInfo(const TBassRecordInfo&) = delete;
  TBassRecordInfo& operator=(const TBassRecordInfo&) = delete;

  int GetFlags();
  int GetFormats();
  int GetInputs();
  int IsSingleIn();
  int GetFreq();
};
