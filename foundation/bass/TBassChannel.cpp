/*
 * Turns channel calls into calls of the audio library, putting the stored handle first and
 * converting between the program's signed numbers and the library's unsigned words. No playback
 * state is kept on this side, so a caller learns of a failure from the answer it gets back. Where
 * the library packs several values into one word or hands out raw tag memory, the bassglue helpers
 * take it apart. Streams, music and recordings inherit these members and can use them once their
 * loaders have set handle.
 */
#include "foundation/bass/TBassChannel.h"

#include "foundation/bass/BassGlue.h"
#include "foundation/bass/TBass3DVector.h"
#include "foundation/bass/TBassChannelInfo.h"
#include "foundation/bass/TBassFX.h"
#include "platform/audio/Audio.h"

namespace pa = platform::audio;

namespace {

// An empty shared pointer becomes a null native pointer instead of being dereferenced. The pointer
// is only lent for the call; the TBass3DVector goes on owning it.
pa::Vector3* Native(const std::shared_ptr<TBass3DVector>& v) {
  return v ? v->vectorPtr : nullptr;
}

}  // namespace

// Reads the member at each use, so a call made after handle has changed goes to the new channel.
#define H static_cast<pa::Handle>(handle)

std::shared_ptr<TBassChannel> TBassChannel::_create(int handle) {
  if (handle == 0) return nullptr;
  auto c = std::make_shared<TBassChannel>();
  c->handle = handle;
  return c;
}

int TBassChannel::Play(int restart) {
  return pa::ChannelPlay(H, restart);
}
int TBassChannel::Pause() {
  return pa::ChannelPause(H);
}
int TBassChannel::Stop() {
  return pa::ChannelStop(H);
}

// The unsigned 64-bit answer becomes signed, so an all-ones word from the library arrives as -1.
// GetPosition and Seconds2Bytes convert in the same way.
std::int64_t TBassChannel::GetLength(int mode) {
  return static_cast<std::int64_t>(pa::ChannelGetLength(H, static_cast<std::uint32_t>(mode)));
}

int TBassChannel::GetLevel(int& left, int& right) {
  std::uint32_t word = pa::ChannelGetLevel(H);
  // The split runs on whatever word came back, a failed one included, so a caller must judge the
  // returned word before using left and right. The word 0x40002000 gives left 8192 and right
  // 16384.
  bassglue::SplitLevel(word, left, right);
  return static_cast<int>(word);
}

std::vector<std::string> TBassChannel::GetTags(int tags) {
  return bassglue::SplitTags(pa::ChannelGetTags(H, static_cast<std::uint32_t>(tags)));
}

int TBassChannel::IsActive() {
  return pa::ChannelIsActive(H);
}

std::int64_t TBassChannel::GetPosition(int mode) {
  return static_cast<std::int64_t>(pa::ChannelGetPosition(H, static_cast<std::uint32_t>(mode)));
}

std::int64_t TBassChannel::GetPositionLowHigh(int mode, int& low, int& high) {
  // The position is read once and split from that single value, so low, high and the answer agree
  // even while the channel plays. Position 0x12345678 gives low 0x5678 and high 0x1234; bits above
  // the low 32 reach the caller only through the answer.
  std::uint64_t pos = pa::ChannelGetPosition(H, static_cast<std::uint32_t>(mode));
  bassglue::SplitLowHigh(pos, low, high);
  return static_cast<std::int64_t>(pos);
}

int TBassChannel::Update(int length) {
  return pa::ChannelUpdate(H, static_cast<std::uint32_t>(length));
}

int TBassChannel::SlideAttribute(int attrib, float value, int time) {
  return pa::ChannelSlideAttribute(H, static_cast<std::uint32_t>(attrib), value,
                                   static_cast<std::uint32_t>(time));
}

int TBassChannel::IsSliding(int attrib) {
  return pa::ChannelIsSliding(H, static_cast<std::uint32_t>(attrib));
}

double TBassChannel::Bytes2Seconds(std::int64_t position) {
  return pa::ChannelBytes2Seconds(H, static_cast<std::uint64_t>(position));
}

// mask selects the flag bits to change and flags holds their new values, so a mask of 0 changes
// nothing and just reads the current flags.
int TBassChannel::Flags(int flags, int mask) {
  return static_cast<int>(
      pa::ChannelFlags(H, static_cast<std::uint32_t>(flags), static_cast<std::uint32_t>(mask)));
}

// The type is stored beside the handle because TBassFX::GetParameters needs it later to ask the
// factories. A refused effect has handle 0 and becomes Null in _create.
std::shared_ptr<TBassFX> TBassChannel::SetFX(int type, int priority) {
  return TBassFX::_create(
      static_cast<int>(pa::ChannelSetFX(H, static_cast<std::uint32_t>(type), priority)), type);
}

int TBassChannel::GetAttribute(int attrib, float& value) {
  return pa::ChannelGetAttribute(H, static_cast<std::uint32_t>(attrib), &value);
}

int TBassChannel::SetAttribute(int attrib, float value) {
  return pa::ChannelSetAttribute(H, static_cast<std::uint32_t>(attrib), value);
}

int TBassChannel::SetLink(const std::shared_ptr<TBassChannel>& channel) {
  return pa::ChannelSetLink(H, channel ? static_cast<pa::Handle>(channel->handle) : 0u);
}

int TBassChannel::Get3DPosition(const std::shared_ptr<TBass3DVector>& pos,
                                const std::shared_ptr<TBass3DVector>& orient,
                                const std::shared_ptr<TBass3DVector>& vel) {
  return pa::ChannelGet3DPosition(H, Native(pos), Native(orient), Native(vel));
}

int TBassChannel::Set3DPosition(const std::shared_ptr<TBass3DVector>& pos,
                                const std::shared_ptr<TBass3DVector>& orient,
                                const std::shared_ptr<TBass3DVector>& vel) {
  return pa::ChannelSet3DPosition(H, Native(pos), Native(orient), Native(vel));
}

int TBassChannel::Set3DAttributes(int mode, float min, float max, int iangle, int oangle,
                                  float outvol) {
  return pa::ChannelSet3DAttributes(H, mode, min, max, iangle, oangle, outvol);
}

int TBassChannel::Get3DAttributes(int& mode, float& min, float& max, int& iangle, int& oangle,
                                  float& outvol) {
  // The library writes these three as unsigned words, so they land in locals and are copied to the
  // signed references afterwards. If the call writes nothing, mode, iangle and oangle become 0,
  // while min, max and outvol keep the caller's values.
  std::uint32_t m = 0, ia = 0, oa = 0;
  int r = pa::ChannelGet3DAttributes(H, &m, &min, &max, &ia, &oa, &outvol);
  mode = static_cast<int>(m);
  iangle = static_cast<int>(ia);
  oangle = static_cast<int>(oa);
  return r;
}

int TBassChannel::GetData(void* buffer, int length) {
  return static_cast<int>(pa::ChannelGetData(H, buffer, static_cast<std::uint32_t>(length)));
}

int TBassChannel::GetDevice() {
  return static_cast<int>(pa::ChannelGetDevice(H));
}
std::shared_ptr<TBassChannelInfo> TBassChannel::GetInfo() {
  return nullptr;
}
int TBassChannel::Lock(int lock) {
  return pa::ChannelLock(H, lock);
}

std::int64_t TBassChannel::Seconds2Bytes(double seconds) {
  return static_cast<std::int64_t>(pa::ChannelSeconds2Bytes(H, seconds));
}

int TBassChannel::SetSync() {
  return 0;
}

int TBassChannel::SetPosition(std::int64_t position, int mode) {
  return pa::ChannelSetPosition(H, static_cast<std::uint64_t>(position),
                                static_cast<std::uint32_t>(mode));
}
