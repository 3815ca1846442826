#pragma once
// A loaded sample of the audio library.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TBassChannel;
class TBassSampleInfo;

class TBassSample {
 public:
  int handle = 0;

  // The makers answer a sample object even when the library gave handle 0.
  static std::shared_ptr<TBassSample> SampleCreate(int length, int freq, int chans, int max,
                                                   int flags);
  static std::shared_ptr<TBassSample> SampleFileLoad(const std::string& file, std::int64_t offset,
                                                     int length, int max, int flags);
  static std::shared_ptr<TBassSample> SampleMemLoad(const void* memory, std::int64_t offset,
                                                    int length, int max, int flags);
  std::shared_ptr<TBassSample> Create();    // Null
  std::shared_ptr<TBassSample> FileLoad();  // Null
  std::shared_ptr<TBassSample> MemLoad();   // Null

  int Free();
  // Null when the library has no channel for it.
  std::shared_ptr<TBassChannel> SampleGetChannel(int onlynew);
  int Stop();
  std::shared_ptr<TBassSampleInfo> GetInfo();
  int SetInfo(const std::shared_ptr<TBassSampleInfo>& info);  // answers 0
  int SetData(const void* buffer);                            // answers 0
  int GetData(void* buffer);                                  // answers 0
  std::vector<std::shared_ptr<TBassChannel>> GetChannels();   // empty
};
