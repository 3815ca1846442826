#pragma once
// Reader over a heap copy of one device's information; releasing it frees the copy.

#include <memory>
#include <string>

#include "platform/audio/Audio.h"

class TBassDeviceInfo {
 public:
  platform::audio::DeviceInfo* deviceinfoPtr = nullptr;

  static std::shared_ptr<TBassDeviceInfo> _create(platform::audio::DeviceInfo* pointer);
  TBassDeviceInfo() = default;
  ~TBassDeviceInfo();
  TBassDeviceInfo(const TBassDeviceInfo&) = delete;
  TBassDeviceInfo& operator=(const TBassDeviceInfo&) = delete;

  std::string GetName();
  std::string GetDriver();
  int GetFlags();
};
