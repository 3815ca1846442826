#pragma once
// One sound device the audio library offers. Making one appends it to the class-wide list of sound
// devices, which the capability cache writes and reads back; the list keeps its devices for the
// life of the process (it is filled once and never shrinks).

#include <memory>
#include <string>
#include <vector>

class VelmorSupportedSoundDevice {
 public:
  // A new device, appended to List().
  static std::shared_ptr<VelmorSupportedSoundDevice> Create(int device, std::string description,
                                                            std::string file);
  static const std::vector<std::shared_ptr<VelmorSupportedSoundDevice>>& List();
  // Empties the list (a rescan, and tests).
  static void ClearList();

  int Device = 0;           // the audio library's device number
  std::string Description;  // the device's name
  std::string filename;     // the driver
};
