#pragma once
// What the display adapter and the sound hardware can do, probed once and kept in INI file "Game",
// section "Caps"; later starts read the cache back. The values are class-wide and stay valid for
// the life of the process; the object itself has no fields.
//
// Get needs the graphics engine's device information (TVDeviceInfo) when it has to probe.

#include <memory>

class VelmorEngineCaps {
 public:
  // Reads the cache, or probes when the cache has not been filled ("Scanned" is not 1) or when
  // rescan is not 0. A cache that lists no display mode is fatal: velmor::RuntimeError
  // "NO 3D GRAPHICS MODES AVAILABLE!". A probe that finds no mode is not marked as scanned, so the
  // next start probes again instead of failing.
  static std::shared_ptr<VelmorEngineCaps> Get(int rescan);

  // Both shader versions at least 2.0: glow, dynamic lights, shadow maps and the post-process warp
  // may be used.
  static int ShadersReady();
  // Every value back to its state before the first Get, lists emptied (tests).
  static void Reset();

  static int Scanned;
  static int StencilShadows;
  static int BumpMapping;
  static int Reflection;
  static int DoubleSidedStencil;
  static int PixelShadersSupported;
  static float PSVersion;
  static int VertexShadersSupported;
  static float VSVersion;
  static int MaxAnisotropy;
  static int AntiAliasing2xWindowedSupported;
  static int AntiAliasing4xWindowedSupported;
  static int AntiAliasing8xWindowedSupported;
  static int AntiAliasing2xFullscreenSupported;
  static int AntiAliasing4xFullscreenSupported;
  static int AntiAliasing8xFullscreenSupported;
  static int SoundDriverAvailable;
  static int ThreeDSoundSupported;  // key "3DSoundSupported"
  static int SoundLatency;
  static int MinSoundBufferSize;
  static int SuggestedSampleFrequency;
  static int PreferredSoundDevice;
};
