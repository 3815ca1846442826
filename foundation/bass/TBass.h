#pragma once
// The audio library as a whole: static members only. Each forwards to the library function of
// the same name and answers the library's result unchanged; nothing is checked here.

#include <cstdint>
#include <memory>
#include <string>

class TBassInfo;
class TBassDeviceInfo;
class TBass3DVector;

class TBass {
 public:
  static int Free();
  static int Init(int device, int freq, int flags, std::intptr_t window, const void* clsid);
  static int ErrorGetCode();
  // The library's name of an error code; the empty text for a code without one.
  static std::string ErrorFromCode(int code);
  static float GetVolume();
  static int SetVolume(float volume);
  static int SetDevice(int device);
  static int GetDevice();
  static std::shared_ptr<TBassInfo> GetInfo();
  static float GetCPU();
  static int Pause();
  static int GetVersion();
  static int Update(int length);
  static std::shared_ptr<TBassDeviceInfo> GetDeviceInfo(int device);
  static int GetConfig(int option);
  static int SetConfig(int option, int value);
  static int Apply3D();  // answers 0
  static int GetEAXParameters(int& env, float& vol, float& decay, float& damp);
  static int SetEAXParameters(int env, float vol, float decay, float damp);
  static int Get3DFactors(float& distf, float& rollf, float& doppf);
  static int Set3DFactors(float distf, float rollf, float doppf);
  static int Set3DPosition(const std::shared_ptr<TBass3DVector>& pos,
                           const std::shared_ptr<TBass3DVector>& vel,
                           const std::shared_ptr<TBass3DVector>& front,
                           const std::shared_ptr<TBass3DVector>& top);
};

// The module's start-up: makes the one effect-parameter factory. Runs once; later calls do nothing.
int InitializeBassModule();
