/*
 * Forwards the binding's static calls to the audio library, converting between the binding's
 * signed ints and the library's unsigned words. Information queries wrap a heap copy from the glue
 * functions in a binding object, and vectors are passed as the native pointers they hold. Results
 * come back as the library gives them, with Apply3D the exception. Init has to succeed before most
 * of the other calls can work.
 */
#include "foundation/bass/TBass.h"

#include "foundation/bass/BassGlue.h"
#include "foundation/bass/TBass3DVector.h"
#include "foundation/bass/TBassDeviceInfo.h"
#include "foundation/bass/TBassFX.h"
#include "foundation/bass/TBassInfo.h"
#include "platform/audio/Audio.h"

namespace pa = platform::audio;

namespace {

// The pointer is borrowed: the TBass3DVector still owns it and must outlive the library call.
pa::Vector3* Native(const std::shared_ptr<TBass3DVector>& v) {
  return v ? v->vectorPtr : nullptr;
}

}  // namespace

int TBass::Free() {
  return pa::Free();
}

int TBass::Init(int device, int freq, int flags, std::intptr_t window, const void* clsid) {
  return pa::Init(device, static_cast<std::uint32_t>(freq), static_cast<std::uint32_t>(flags),
                  window, clsid);
}

// The library keeps the code of the latest call on the current thread, so read it straight after a
// failure, before another library call replaces it.
int TBass::ErrorGetCode() {
  return pa::ErrorGetCode();
}

// Codes without a case, such as 10 or 26, give an empty text, so a log line should carry the
// number as well.
std::string TBass::ErrorFromCode(int code) {
  switch (code) {
    case 0:
      return "BASS_OK";
    case 1:
      return "BASS_ERROR_MEM";
    case 2:
      return "BASS_ERROR_FILEOPEN";
    case 3:
      return "BASS_ERROR_DRIVER";
    case 4:
      return "BASS_ERROR_BUFLOST";
    case 5:
      return "BASS_ERROR_HANDLE";
    case 6:
      return "BASS_ERROR_FORMAT";
    case 7:
      return "BASS_ERROR_POSITION";
    case 8:
      return "BASS_ERROR_INIT";
    case 9:
      return "BASS_ERROR_START";
    case 14:
      return "BASS_ERROR_ALREADY";
    case 18:
      return "BASS_ERROR_NOCHAN";
    case 19:
      return "BASS_ERROR_ILLTYPE";
    case 20:
      return "BASS_ERROR_ILLPARAM";
    case 21:
      return "BASS_ERROR_NO3D";
    case 22:
      return "BASS_ERROR_NOEAX";
    case 23:
      return "BASS_ERROR_DEVICE";
    case 24:
      return "BASS_ERROR_NOPLAY";
    case 25:
      return "BASS_ERROR_FREQ";
    case 27:
      return "BASS_ERROR_NOTFILE";
    case 29:
      return "BASS_ERROR_NOW";
    case 31:
      return "BASS_ERROR_EMPTY";
    case 32:
      return "BASS_ERROR_NONET";
    case 33:
      return "BASS_ERROR_CREATE";
    case 34:
      return "BASS_ERROR_NOFX";
    case 37:
      return "BASS_ERROR_NOTAVAIL";
    case 38:
      return "BASS_ERROR_DECODE";
    case 40:
      return "BASS_ERROR_TIMEOUT";
    case 41:
      return "BASS_ERROR_FILEFORM";
    case 42:
      return "BASS_ERROR_SPEAKER";
    case 43:
      return "BASS_ERROR_VERSION";
    case 44:
      return "BASS_ERROR_CODEC";
    case 45:
      return "BASS_ERROR_ENDED";
    case -1:
      return "BASS_ERROR_UNKNOWN";
    default:
      return "";
  }
}

float TBass::GetVolume() {
  return pa::GetVolume();
}
int TBass::SetVolume(float volume) {
  return pa::SetVolume(volume);
}
int TBass::SetDevice(int device) {
  return pa::SetDevice(device);
}
int TBass::GetDevice() {
  return pa::GetDevice();
}
std::shared_ptr<TBassInfo> TBass::GetInfo() {
  // When the query fails, the pointer handed to _create is null.
  return TBassInfo::_create(bassglue::NewInfo());
}
float TBass::GetCPU() {
  return pa::GetCPU();
}
int TBass::Pause() {
  return pa::Pause();
}
int TBass::GetVersion() {
  // The version is packed into bytes with the major number highest, so 2.4 begins 0x0204 in
  // hexadecimal.
  return static_cast<int>(pa::GetVersion());
}
// The length is the amount of data to render, in milliseconds.
int TBass::Update(int length) {
  return pa::Update(static_cast<std::uint32_t>(length));
}

std::shared_ptr<TBassDeviceInfo> TBass::GetDeviceInfo(int device) {
  return TBassDeviceInfo::_create(bassglue::NewDeviceInfo(device));
}

int TBass::GetConfig(int option) {
  // The library reports failure as all bits set, which becomes -1 after the cast.
  return static_cast<int>(pa::GetConfig(static_cast<std::uint32_t>(option)));
}

int TBass::SetConfig(int option, int value) {
  return pa::SetConfig(static_cast<std::uint32_t>(option), static_cast<std::uint32_t>(value));
}

// Changes to 3D positions and factors take effect only when this is called, so several can be set
// and applied together. The answer is 0 whatever the library does.
int TBass::Apply3D() {
  pa::Apply3D();
  return 0;
}

int TBass::GetEAXParameters(int& env, float& vol, float& decay, float& damp) {
  return pa::GetEAXParameters(&env, &vol, &decay, &damp);
}

int TBass::SetEAXParameters(int env, float vol, float decay, float damp) {
  return pa::SetEAXParameters(env, vol, decay, damp);
}

int TBass::Get3DFactors(float& distf, float& rollf, float& doppf) {
  return pa::Get3DFactors(&distf, &rollf, &doppf);
}

int TBass::Set3DFactors(float distf, float rollf, float doppf) {
  return pa::Set3DFactors(distf, rollf, doppf);
}

// A null vector reaches the library as a null pointer, which leaves that setting as it was; front
// and top have to be given together.
int TBass::Set3DPosition(const std::shared_ptr<TBass3DVector>& pos,
                         const std::shared_ptr<TBass3DVector>& vel,
                         const std::shared_ptr<TBass3DVector>& front,
                         const std::shared_ptr<TBass3DVector>& top) {
  return pa::Set3DPosition(Native(pos), Native(vel), Native(front), Native(top));
}

int InitializeBassModule() {
  static bool done = false;
  // Later calls stop here, so only one factory is made. The flag is set before the construction,
  // so a nested call would return at once as well.
  if (done) return 0;
  done = true;
  // The one factory lives as long as the process.
  static TBassCoreFXFactory* core = new TBassCoreFXFactory;
  (void)core;
  return 0;
}
