#pragma once
// What the sound engine reads from its neighbours: the audio settings (force-2D switch, music
// volume), the capability cache ("3DSoundSupported", "SuggestedSampleFrequency") and the render
// window's handle.
//
// The values are kept here, with the defaults those modules give, and each owner pushes its value
// in whenever it changes (the audio settings do so on load and on every set; the capability cache
// and the graphics engine are to do the same). So the sound engine depends on none of them, and
// tests set the values directly.

#include <cstdint>

namespace velmor::soundlinks {

int Force2D();                   // VelmorAudioSettings.GetForce2D
float MusicVolume();             // VelmorAudioSettings.GetMusicVolume
int ThreeDSoundSupported();      // capability "3DSoundSupported"
int SuggestedSampleFrequency();  // capability "SuggestedSampleFrequency"
std::intptr_t WindowHandle();    // VelmorGraphicsEngine.WindowHandle

void SetForce2D(int value);
void SetMusicVolume(float value);
void SetThreeDSoundSupported(int value);
void SetSuggestedSampleFrequency(int value);
void SetWindowHandle(std::intptr_t value);
// Back to the defaults (0, 0.5, 0, 44100, 0).
void Reset();

}  // namespace velmor::soundlinks
