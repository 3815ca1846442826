/*
 * Holds five sound settings in one record that setters overwrite and getters read back, with no
 * checking or notification. A reader sees a new value only when it asks again.
 */
#include "engine/sound/SoundEngineLinks.h"

#include "foundation/core/ClassStateRegistry.h"

namespace velmor::soundlinks {
namespace {

struct Values {
  int force2D = 0;
  float musicVolume = 0.5f;
  int threeD = 0;
  int sampleRate = 44100;
  std::intptr_t window = 0;
};

// Built on first use, so a call made during another file's static initialisation still finds the
// defaults.
Values& V() {
  static Values v;
  return v;
}

}  // namespace

int Force2D() {
  return V().force2D;
}
float MusicVolume() {
  return V().musicVolume;
}
int ThreeDSoundSupported() {
  return V().threeD;
}
int SuggestedSampleFrequency() {
  return V().sampleRate;
}
std::intptr_t WindowHandle() {
  return V().window;
}

void SetForce2D(int value) {
  V().force2D = value;
}
void SetMusicVolume(float value) {
  V().musicVolume = value;
}
void SetThreeDSoundSupported(int value) {
  V().threeD = value;
}
void SetSuggestedSampleFrequency(int value) {
  V().sampleRate = value;
}
void SetWindowHandle(std::intptr_t value) {
  V().window = value;
}
void Reset() {
  // A fresh record brings back the initialisers above.
  V() = Values{};
}

namespace {
const ClassStateReset kLinksState("soundlinks", StateLayer::Engine, &Reset);
}  // namespace

}  // namespace velmor::soundlinks
