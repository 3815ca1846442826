/*
 * Compile-time footstep constants, a volume and a radius for each of four stances; both fall from
 * running to prone, where the volume is zero but the radius is still 2.
 */
#pragma once
// Loudness and reach of a footstep per stance.

class VelmorFootstep {
 public:
  VelmorFootstep() = delete;
  static constexpr float Volume_Running = 0.5f;
  static constexpr float Volume_Standing = 0.3f;
  static constexpr float Volume_Ducked = 0.1f;
  static constexpr float Volume_Prone = 0.0f;
  static constexpr float Radius_Running = 12.0f;
  static constexpr float Radius_Standing = 8.0f;
  static constexpr float Radius_Ducked = 4.0f;
  static constexpr float Radius_Prone = 2.0f;
};
