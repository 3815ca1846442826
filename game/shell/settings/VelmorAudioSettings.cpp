#include "game/shell/settings/VelmorAudioSettings.h"

#include <string>

#include "engine/sound/SoundEngineLinks.h"
#include "engine/sound/VelmorSoundEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/core/NumberText.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/ini/INIFileManager.h"

namespace {

constexpr const char* kFile = "Game";
constexpr const char* kSection = "Audio";
constexpr float kDefaultMusicVolume = 0.5f;
constexpr int kDefaultForce2D = 0;

struct Values {
  float musicVolume = kDefaultMusicVolume;
  int force2D = kDefaultForce2D;
};

Values gCurrent;
Values gSaved;

void OutOfRange(const char* key, const std::string& value, const char* range,
                const std::string& byDefault) {
  TDebugger::DebugLog(std::string("**Warning** - Game setting ") + kSection + "/" + key + " " +
                      value + " is outside " + range + "; using " + byDefault);
}

// The sound engine reads these two values through its link table; keep it in step with every
// change of the current values.
void Publish() {
  velmor::soundlinks::SetMusicVolume(gCurrent.musicVolume);
  velmor::soundlinks::SetForce2D(gCurrent.force2D);
}

}  // namespace

int VelmorAudioSettings::Load() {
  // A value outside what the setting may take (a typing slip, or a file shared to harm: a volume
  // of 1e39 is infinite, and silence times it is no number at all in the mixer) falls back to the
  // default, as the graphics settings do.
  // Text that is no number ("nan", "abc", nothing) reads as 0 and would mute the music unsaid. It
  // is read as text first (a missing key takes the default, as a number read would write it), so
  // the one line said about it names the value the game uses.
  const std::string text = INIFileManager::ReadString(kFile, kSection, "MusicVolume",
                                                      velmor::FormatFloat(kDefaultMusicVolume));
  gCurrent.musicVolume = kDefaultMusicVolume;
  double number = 0.0;
  if (!velmor::TryParseDouble(text, number)) {
    TDebugger::DebugLog(std::string("**Warning** - Game setting ") + kSection + "/MusicVolume \"" +
                        text + "\" is not a number; using 0.5");
  } else if (const auto volume = static_cast<float>(number); volume >= 0.0f && volume <= 1.0f) {
    gCurrent.musicVolume = volume;
  } else {
    OutOfRange("MusicVolume", text, "0 .. 1", "0.5");
  }
  const int force2D = INIFileManager::ReadInt(kFile, kSection, "Force2D", kDefaultForce2D);
  gCurrent.force2D = kDefaultForce2D;
  if (force2D == 0 || force2D == 1) {
    gCurrent.force2D = force2D;
  } else {
    OutOfRange("Force2D", std::to_string(force2D), "0 .. 1", std::to_string(kDefaultForce2D));
  }
  Publish();
  Backup();
  return 0;
}

int VelmorAudioSettings::Save() {
  INIFileManager::WriteFloat(kFile, kSection, "MusicVolume", gCurrent.musicVolume);
  INIFileManager::WriteInt(kFile, kSection, "Force2D", gCurrent.force2D);
  INIFileManager::SaveFile(kFile);
  return 0;
}

int VelmorAudioSettings::Backup() {
  gSaved = gCurrent;
  return 0;
}

int VelmorAudioSettings::Restore() {
  gCurrent = gSaved;
  Publish();
  return 0;
}

int VelmorAudioSettings::InstantiateChanges() {
  if (VelmorSoundEngine* engine = VelmorSoundEngine::Get())
    engine->SetMusicVolume(gCurrent.musicVolume);
  return 0;
}

int VelmorAudioSettings::SetMusicVolume(float volume) {
  // A script's value is held to the range too: it is applied and saved at once.
  if (!(volume >= 0.0f && volume <= 1.0f)) {
    OutOfRange("MusicVolume", std::to_string(volume), "0 .. 1",
               volume > 1.0f ? "1" : (volume < 0.0f ? "0" : "0.5"));
    volume = volume > 1.0f ? 1.0f : (volume < 0.0f ? 0.0f : kDefaultMusicVolume);
  }
  gCurrent.musicVolume = volume;
  Publish();
  InstantiateChanges();
  Backup();
  Save();
  return 0;
}

float VelmorAudioSettings::GetMusicVolume() {
  return gCurrent.musicVolume;
}

int VelmorAudioSettings::SetForce2D(int value) {
  gCurrent.force2D = value;
  Publish();
  Backup();
  Save();
  return 0;
}

int VelmorAudioSettings::GetForce2D() {
  return gCurrent.force2D;
}

void VelmorAudioSettings::ResetToDefaults() {
  gCurrent = Values{};
  gSaved = Values{};
  Publish();
}

namespace {
const velmor::ClassStateReset kSettingsState("VelmorAudioSettings", velmor::StateLayer::Game,
                                             &VelmorAudioSettings::ResetToDefaults);
}  // namespace
