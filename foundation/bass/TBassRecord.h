#pragma once
// A recording channel, and the library's recording functions as static members.

#include <functional>
#include <memory>
#include <string>

#include "foundation/bass/TBassChannel.h"

class TBassRecordInfo;

class TBassRecord : public TBassChannel {
 public:
  using Callback = std::function<int(TBassRecord* record, const void* buffer, int length,
                                     std::shared_ptr<void> user)>;

  Callback callback;
  std::shared_ptr<void> userData;

  // Answers the record object whatever the library answered.
  static std::shared_ptr<TBassRecord> RecordStart(int freq, int chans, int flags, Callback proc,
                                                  std::shared_ptr<void> user);
  std::shared_ptr<TBassRecord> Start(int freq, int chans, int flags, Callback proc,
                                     std::shared_ptr<void> user);
  // The library's recording procedure: hands the data to the record object's callback and answers
  // its result (non-zero: go on).
  static int _proc(std::uint32_t handle, const void* buffer, std::uint32_t length, void* user);

  static int Free();
  static int GetRecordDevice();
  static int Init(int device);
  static int SetDevice(int device);
  static int SetInput(int input, int flags, float volume);
  static int GetInput(int input, float& volume);
  static std::string GetInputName(int input);
  static std::shared_ptr<TBassRecordInfo> GetRecordInfo();
};
