#pragma once
// Any playing channel of the audio library: sample channel, stream, music or recording. Members
// forward to the library's channel functions with the handle first.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TBass3DVector;
class TBassFX;
class TBassChannelInfo;

class TBassChannel : public std::enable_shared_from_this<TBassChannel> {
 public:
  int handle = 0;

  // A new channel for the handle; Null for 0.
  static std::shared_ptr<TBassChannel> _create(int handle);

  TBassChannel() = default;
  virtual ~TBassChannel() = default;

  int Play(int restart);
  int Pause();
  int Stop();
  std::int64_t GetLength(int mode);
  // Answers the level word; its low 16 bits go to left, its high 16 bits to right.
  int GetLevel(int& left, int& right);
  std::vector<std::string> GetTags(int tags);
  int IsActive();
  std::int64_t GetPosition(int mode);
  // Answers the 64-bit position; low and high receive the 16-bit halves of its low 32 bits.
  std::int64_t GetPositionLowHigh(int mode, int& low, int& high);
  int Update(int length);
  int SlideAttribute(int attrib, float value, int time);
  int IsSliding(int attrib);
  double Bytes2Seconds(std::int64_t position);
  int Flags(int flags, int mask);
  std::shared_ptr<TBassFX> SetFX(int type, int priority);
  int GetAttribute(int attrib, float& value);
  int SetAttribute(int attrib, float value);
  int SetLink(const std::shared_ptr<TBassChannel>& channel);
  // Null vectors are passed as null pointers.
  int Get3DPosition(const std::shared_ptr<TBass3DVector>& pos,
                    const std::shared_ptr<TBass3DVector>& orient,
                    const std::shared_ptr<TBass3DVector>& vel);
  int Set3DPosition(const std::shared_ptr<TBass3DVector>& pos,
                    const std::shared_ptr<TBass3DVector>& orient,
                    const std::shared_ptr<TBass3DVector>& vel);
  int Set3DAttributes(int mode, float min, float max, int iangle, int oangle, float outvol);
  int Get3DAttributes(int& mode, float& min, float& max, int& iangle, int& oangle, float& outvol);
  int GetData(void* buffer, int length);
  int GetDevice();
  std::shared_ptr<TBassChannelInfo> GetInfo();  // Null
  int Lock(int lock);
  std::int64_t Seconds2Bytes(double seconds);
  int SetSync();  // does nothing, answers 0
  int SetPosition(std::int64_t position, int mode);
};
