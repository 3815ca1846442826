#include "game/shell/settings/VelmorAudioSettings.h"

#include "engine/sound/SoundEngineLinks.h"
#include "engine/sound/VelmorSoundEngine.h"
#include "foundation/core/ClassStateRegistry.h"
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

// The sound engine reads these two values through its link table; keep it in step with every
// change of the current values.
void Publish() {
  velmor::soundlinks::SetMusicVolume(gCurrent.musicVolume);
  velmor::soundlinks::SetForce2D(gCurrent.force2D);
}

}  // namespace

int VelmorAudioSettings::Load() {
  gCurrent.musicVolume =
      INIFileManager::ReadFloat(kFile, kSection, "MusicVolume", kDefaultMusicVolume);
  gCurrent.force2D = INIFileManager::ReadInt(kFile, kSection, "Force2D", kDefaultForce2D);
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
