/*
 * Fills the class-wide capability values and the lists of display modes and sound devices, either
 * from the INI cache or by asking the hardware. Get empties both lists, reads the "Scanned" mark
 * and then runs ReadCache or Probe; either way it ends by handing two sound values to the sound
 * engine. Probe writes its findings under the same keys ReadCache uses, so the two must change
 * together. Everything is static, so a new Get replaces the values for all users at once. Probing
 * needs a live graphics engine with its device information set.
 */
#include "engine/render/graphics/VelmorEngineCaps.h"

#include <string>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/graphics/VelmorSupportedDisplayMode.h"
#include "engine/sound/SoundEngineLinks.h"
#include "engine/sound/VelmorSoundEngine.h"
#include "engine/sound/VelmorSupportedSoundDevice.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/core/Error.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/ini/INIFileManager.h"
#include "foundation/tv3d65/core/CTVDeviceInfo.h"

int VelmorEngineCaps::Scanned = 0;
int VelmorEngineCaps::StencilShadows = 0;
int VelmorEngineCaps::BumpMapping = 0;
int VelmorEngineCaps::Reflection = 0;
int VelmorEngineCaps::DoubleSidedStencil = 0;
int VelmorEngineCaps::PixelShadersSupported = 0;
// Both shader versions start at 0, so ShadersReady answers 0 until the first Get has run.
float VelmorEngineCaps::PSVersion = 0.0f;
int VelmorEngineCaps::VertexShadersSupported = 0;
float VelmorEngineCaps::VSVersion = 0.0f;
int VelmorEngineCaps::MaxAnisotropy = 0;
int VelmorEngineCaps::AntiAliasing2xWindowedSupported = 0;
int VelmorEngineCaps::AntiAliasing4xWindowedSupported = 0;
int VelmorEngineCaps::AntiAliasing8xWindowedSupported = 0;
int VelmorEngineCaps::AntiAliasing2xFullscreenSupported = 0;
int VelmorEngineCaps::AntiAliasing4xFullscreenSupported = 0;
int VelmorEngineCaps::AntiAliasing8xFullscreenSupported = 0;
int VelmorEngineCaps::SoundDriverAvailable = 0;
int VelmorEngineCaps::ThreeDSoundSupported = 0;
int VelmorEngineCaps::SoundLatency = 0;
int VelmorEngineCaps::MinSoundBufferSize = 0;
int VelmorEngineCaps::SuggestedSampleFrequency = 0;
int VelmorEngineCaps::PreferredSoundDevice = 0;

namespace {

// All the helpers below use this file and section. After a change to either name the old cache is
// no longer found, "Scanned" reads as 0 and the next Get probes again.
const char* const kFile = "Game";
const char* const kSection = "Caps";

int ReadInt(const std::string& key, int def) {
  return INIFileManager::ReadInt(kFile, kSection, key, def);
}
float ReadFloat(const std::string& key, float def) {
  return INIFileManager::ReadFloat(kFile, kSection, key, def);
}
std::string ReadString(const std::string& key) {
  return INIFileManager::ReadString(kFile, kSection, key, "");
}
void WriteInt(const std::string& key, int n) {
  INIFileManager::WriteInt(kFile, kSection, key, n);
}
void WriteFloat(const std::string& key, float x) {
  INIFileManager::WriteFloat(kFile, kSection, key, x);
}
void WriteString(const std::string& key, const std::string& s) {
  INIFileManager::WriteString(kFile, kSection, key, s);
}

// Builds the key of one field of one list entry, numbered from 0: entry 0 with "Width" gives
// "DisplayMode0Width".
std::string ModeKey(int i, const char* field) {
  return "DisplayMode" + std::to_string(i) + field;
}
// The number is the position in the list, also from 0, and not the device number, which is stored
// separately under the "Device" field.
std::string SoundKey(int i, const char* field) {
  return "SoundDevice" + std::to_string(i) + field;
}

// The device values in cache order, so reading and writing cannot drift apart.
struct DeviceValue {
  const char* key;
  // Each row sets exactly one of i and f. The loops test i first and otherwise dereference f, so a
  // row with neither would crash.
  int* i;
  float* f;
  // Used when the key is absent from the file; for an integer row it is cast to int.
  float def;
};
// One row here covers reading, writing and resetting a value. The shader versions default to 2.0,
// so a cache without those keys still passes ShadersReady, while a missing integer key reads as 0.
const DeviceValue kDeviceValues[] = {
    {"StencilShadows", &VelmorEngineCaps::StencilShadows, nullptr, 0},
    {"BumpMapping", &VelmorEngineCaps::BumpMapping, nullptr, 0},
    {"Reflection", &VelmorEngineCaps::Reflection, nullptr, 0},
    {"DoubleSidedStencil", &VelmorEngineCaps::DoubleSidedStencil, nullptr, 0},
    {"PixelShadersSupported", &VelmorEngineCaps::PixelShadersSupported, nullptr, 0},
    {"PSVersion", nullptr, &VelmorEngineCaps::PSVersion, 2.0f},
    {"VertexShadersSupported", &VelmorEngineCaps::VertexShadersSupported, nullptr, 0},
    {"VSVersion", nullptr, &VelmorEngineCaps::VSVersion, 2.0f},
    {"MaxAnisotropy", &VelmorEngineCaps::MaxAnisotropy, nullptr, 0},
    {"AntiAliasing2xWindowedSupported", &VelmorEngineCaps::AntiAliasing2xWindowedSupported, nullptr,
     0},
    {"AntiAliasing4xWindowedSupported", &VelmorEngineCaps::AntiAliasing4xWindowedSupported, nullptr,
     0},
    {"AntiAliasing8xWindowedSupported", &VelmorEngineCaps::AntiAliasing8xWindowedSupported, nullptr,
     0},
    {"AntiAliasing2xFullscreenSupported", &VelmorEngineCaps::AntiAliasing2xFullscreenSupported,
     nullptr, 0},
    {"AntiAliasing4xFullscreenSupported", &VelmorEngineCaps::AntiAliasing4xFullscreenSupported,
     nullptr, 0},
    {"AntiAliasing8xFullscreenSupported", &VelmorEngineCaps::AntiAliasing8xFullscreenSupported,
     nullptr, 0},
};

// The sound engine reads two of the values; it learns them from here.
void PushSoundLinks() {
  // Called at the end of Get, so the sound engine gets fresh values whether they came from the
  // cache or from a probe.
  velmor::soundlinks::SetThreeDSoundSupported(VelmorEngineCaps::ThreeDSoundSupported);
  velmor::soundlinks::SetSuggestedSampleFrequency(VelmorEngineCaps::SuggestedSampleFrequency);
}

// Rebuilds the lists and values from the INI file without touching the hardware. Having no display
// mode is fatal, but having no sound driver is only logged.
void ReadCache() {
  const int n = ReadInt("NumberOfAvailableDisplayModes", 0);
  // A missing count reads as 0 and ends here too. The throw comes before any list entry or value
  // is read, and it also skips the push to the sound engine in Get.
  if (n < 1) {
    TDebugger::DebugLog("No Graphics Modes Available", 1);
    throw velmor::RuntimeError("NO 3D GRAPHICS MODES AVAILABLE!");
  }
  for (int i = 0; i < n; ++i) {
    const int w = ReadInt(ModeKey(i, "Width"), 0);
    const int h = ReadInt(ModeKey(i, "Height"), 0);
    const int f = ReadInt(ModeKey(i, "Format"), 0);
    // The result is not kept because Create itself adds the mode to the class-wide list. The
    // entries were sorted before they were written, so they are not sorted again here.
    VelmorSupportedDisplayMode::Create(w, h, f);
  }
  for (const DeviceValue& v : kDeviceValues) {
    if (v.i)
      *v.i = ReadInt(v.key, static_cast<int>(v.def));
    else
      *v.f = ReadFloat(v.key, v.def);
  }
  const int m = ReadInt("NumberOfAvailableSoundDrivers", 0);
  if (m < 1) TDebugger::DebugLog("No Sound Drivers Available!", 1);
  // With a count of 0 or less the loop does not run and the device list stays empty.
  for (int i = 0; i < m; ++i) {
    const int device = ReadInt(SoundKey(i, "Device"), 0);
    std::string description = ReadString(SoundKey(i, "Description"));
    std::string file = ReadString(SoundKey(i, "Filename"));
    VelmorSupportedSoundDevice::Create(device, std::move(description), std::move(file));
  }
  VelmorEngineCaps::ThreeDSoundSupported = ReadInt("3DSoundSupported", 0);
  VelmorEngineCaps::SoundLatency = ReadInt("SoundLatency", 0);
  VelmorEngineCaps::MinSoundBufferSize = ReadInt("MinSoundBufferSize", 0);
  // These two keys have defaults other than 0: an absent rate reads as 44100 and an absent
  // preferred device as -1.
  VelmorEngineCaps::SuggestedSampleFrequency = ReadInt("SuggestedSampleFrequency", 44100);
  VelmorEngineCaps::PreferredSoundDevice = ReadInt("PreferredSoundDevice", -1);
}

// Asks the device and the sound engine, stores the answers in the class-wide values and writes all
// of it to the cache, saving the file once at the end.
void Probe() {
  VelmorGraphicsEngine* engine =
      velmor::CheckNotNull(VelmorGraphicsEngine::Get(), "VelmorGraphicsEngine");
  CTVDeviceInfo& info = *velmor::CheckNotNull(engine->TVDeviceInfo, "TVDeviceInfo");

  const int count = info.GetDisplayModeCount();
  for (int i = 0; i < count; ++i) {
    const cTV_MODEFORMAT mode = info.GetDisplayMode(i);
    // Keeps modes of at least 640 by 480 and skips a width, height and format already listed. 640
    // by 480 passes, while 800 by 400 fails on its height.
    if (mode.Width > 639 && mode.Height > 479 &&
        !VelmorSupportedDisplayMode::ModeIsAvailable(mode.Width, mode.Height, mode.Format)) {
      VelmorSupportedDisplayMode::Create(mode.Width, mode.Height, mode.Format);
    }
  }
  // Sorting has to precede the writing below, since the position in the list becomes the number in
  // the key and ReadCache restores that order.
  VelmorSupportedDisplayMode::SortList();
  const auto& modes = VelmorSupportedDisplayMode::List();
  for (std::size_t i = 0; i < modes.size(); ++i) {
    WriteInt(ModeKey(static_cast<int>(i), "Width"), modes[i]->Width);
    WriteInt(ModeKey(static_cast<int>(i), "Height"), modes[i]->Height);
    WriteInt(ModeKey(static_cast<int>(i), "Format"), modes[i]->Format);
  }
  // The count bounds what ReadCache reads, so keys with higher numbers left from an earlier,
  // longer list are ignored.
  WriteInt("NumberOfAvailableDisplayModes", static_cast<int>(modes.size()));

  VelmorEngineCaps::StencilShadows = info.IsStencilShadowsSupported();
  VelmorEngineCaps::BumpMapping = info.IsBumpmappingSupported();
  VelmorEngineCaps::Reflection = info.IsReflectionSupported();
  VelmorEngineCaps::DoubleSidedStencil = info.IsDoubleSidedStencilSupported();
  VelmorEngineCaps::PixelShadersSupported = info.IsPixelShaderSupported();
  VelmorEngineCaps::PSVersion = info.GetMaxPixelShaderVersion();
  VelmorEngineCaps::VertexShadersSupported = info.IsVertexShaderSupported();
  VelmorEngineCaps::VSVersion = info.GetMaxVertexShaderVersion();
  VelmorEngineCaps::MaxAnisotropy = info.GetMaxAnisotropy();
  // The first argument is the sample count and the second is 1 for windowed, 0 for full screen.
  // AntiAliasSamples at start-up picks among these six answers.
  VelmorEngineCaps::AntiAliasing2xWindowedSupported = info.IsAntialiasingSupported(2, 1);
  VelmorEngineCaps::AntiAliasing4xWindowedSupported = info.IsAntialiasingSupported(4, 1);
  VelmorEngineCaps::AntiAliasing8xWindowedSupported = info.IsAntialiasingSupported(8, 1);
  VelmorEngineCaps::AntiAliasing2xFullscreenSupported = info.IsAntialiasingSupported(2, 0);
  VelmorEngineCaps::AntiAliasing4xFullscreenSupported = info.IsAntialiasingSupported(4, 0);
  VelmorEngineCaps::AntiAliasing8xFullscreenSupported = info.IsAntialiasingSupported(8, 0);

  // Sound devices are numbered from 1; the first number without a device ends the list.
  int soundDevices = 0;
  while (VelmorSoundEngine::GetSoundDeviceInfo(soundDevices + 1)) ++soundDevices;
  // The locals start at 0, so an argument that GetCaps leaves alone is stored as 0.
  int threeD = 0, latency = 0, minBuffer = 0, rate = 0, device = 0;
  VelmorEngineCaps::SoundDriverAvailable =
      VelmorSoundEngine::GetCaps(threeD, latency, minBuffer, rate, device);
  VelmorEngineCaps::ThreeDSoundSupported = threeD;
  VelmorEngineCaps::SoundLatency = latency;
  VelmorEngineCaps::MinSoundBufferSize = minBuffer;
  VelmorEngineCaps::SuggestedSampleFrequency = rate;
  VelmorEngineCaps::PreferredSoundDevice = device;

  // A probe that found no usable mode is not worth keeping: leaving "Scanned" at 0 makes the next
  // start probe again instead of failing on an empty cache.
  if (modes.empty()) TDebugger::DebugLog("No Graphics Modes Available", 1);
  // This changes the INI value only; the Scanned member keeps what Get read before the probe.
  WriteInt("Scanned", modes.empty() ? 0 : 1);
  for (const DeviceValue& v : kDeviceValues) {
    if (v.i)
      WriteInt(v.key, *v.i);
    else
      WriteFloat(v.key, *v.f);
  }
  // The sound values are not in kDeviceValues, so a new one has to be added by hand here, in
  // ReadCache and in Reset.
  WriteInt("SoundDriverAvailable", VelmorEngineCaps::SoundDriverAvailable);
  WriteInt("3DSoundSupported", VelmorEngineCaps::ThreeDSoundSupported);
  WriteInt("SoundLatency", VelmorEngineCaps::SoundLatency);
  WriteInt("MinSoundBufferSize", VelmorEngineCaps::MinSoundBufferSize);
  WriteInt("SuggestedSampleFrequency", VelmorEngineCaps::SuggestedSampleFrequency);
  WriteInt("PreferredSoundDevice", VelmorEngineCaps::PreferredSoundDevice);
  // The list is read after the device loop above has finished, and its size is the count that
  // ReadCache will loop over.
  const auto& sounds = VelmorSupportedSoundDevice::List();
  WriteInt("NumberOfAvailableSoundDrivers", static_cast<int>(sounds.size()));
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    WriteInt(SoundKey(static_cast<int>(i), "Device"), sounds[i]->Device);
    WriteString(SoundKey(static_cast<int>(i), "Description"), sounds[i]->Description);
    WriteString(SoundKey(static_cast<int>(i), "Filename"), sounds[i]->filename);
  }
  // Saving follows the last write, so the modes, the values, the devices and the "Scanned" mark go
  // out together.
  INIFileManager::SaveFile(kFile);
}

}  // namespace

// The returned object has no fields; the real result is the static state. If ReadCache throws,
// both lists have already been emptied.
std::shared_ptr<VelmorEngineCaps> VelmorEngineCaps::Get(int rescan) {
  auto caps = std::make_shared<VelmorEngineCaps>();
  // The lists describe the latest read; a second Get must not append a second copy.
  VelmorSupportedDisplayMode::ClearList();
  VelmorSupportedSoundDevice::ClearList();
  Scanned = ReadInt("Scanned", 0);
  // The cache is used only when it is marked as filled and no rescan is asked for: "Scanned" 1
  // with rescan 0 reads it, while "Scanned" 1 with rescan 1 probes again.
  if (Scanned == 1 && rescan == 0) {
    ReadCache();
  } else {
    Probe();
  }
  PushSoundLinks();
  return caps;
}

// Both versions must reach 2.0: 3.0 with 2.0 gives 1, while 3.0 with 1.1 gives 0. Only the
// versions count; the two supported flags are not consulted.
int VelmorEngineCaps::ShadersReady() {
  return PSVersion >= 2.0f && VSVersion >= 2.0f ? 1 : 0;
}

// Clears the values in memory only. The INI cache stays as it is, so a later Get may read it back,
// and the sound engine is not told of the zeros.
void VelmorEngineCaps::Reset() {
  VelmorSupportedDisplayMode::ClearList();
  VelmorSupportedSoundDevice::ClearList();
  for (const DeviceValue& v : kDeviceValues) {
    if (v.i)
      *v.i = 0;
    else
      *v.f = 0.0f;
  }
  Scanned = SoundDriverAvailable = ThreeDSoundSupported = SoundLatency = MinSoundBufferSize = 0;
  // Zero matches the static initial values, not the 44100 and -1 that ReadCache uses for absent
  // keys.
  SuggestedSampleFrequency = PreferredSoundDevice = 0;
}

namespace {
// Registers Reset as this class's state reset in the same Engine layer as the graphics engine's
// own.
const velmor::ClassStateReset kCapsState("VelmorEngineCaps", velmor::StateLayer::Engine,
                                         &VelmorEngineCaps::Reset);
}  // namespace
