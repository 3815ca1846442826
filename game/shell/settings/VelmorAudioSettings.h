#pragma once
// The player's audio options, kept in file "Game", section "Audio": the music volume and the
// switch that keeps sound effects flat (no 3D). Never instantiated; the values are class-wide,
// with a backup copy for the options screen.

class VelmorAudioSettings {
 public:
  VelmorAudioSettings() = delete;

  // Reads "MusicVolume" and "Force2D" (missing keys are written with their defaults), then Backup.
  static int Load();
  // Writes both and saves file "Game".
  static int Save();
  static int Backup();
  static int Restore();
  // Gives the music volume to the sound engine (nothing when there is no sound engine).
  static int InstantiateChanges();

  // Stores the volume, applies it at once, backs up and saves.
  static int SetMusicVolume(float volume);
  static float GetMusicVolume();
  // Stores the switch, backs up and saves; the sound engine reads it when it next starts.
  static int SetForce2D(int value);
  static int GetForce2D();

  // Both values back to their defaults, backup included (start-up state; used by tests).
  static void ResetToDefaults();
};
