#pragma once
// A 3D vector of the audio library on the heap (x, y, z as floats), owned by this object.

#include <memory>

#include "platform/audio/Audio.h"

class TBass3DVector {
 public:
  platform::audio::Vector3* vectorPtr = nullptr;

  // A new vector with its native vector allocated (contents undefined until Set).
  static std::shared_ptr<TBass3DVector> CreateVector();
  // Wraps (and takes) an existing native vector; Null for a null pointer.
  static std::shared_ptr<TBass3DVector> _create(platform::audio::Vector3* pointer);

  TBass3DVector() = default;
  ~TBass3DVector();
  TBass3DVector(const TBass3DVector&) = delete;
  TBass3DVector& operator=(const TBass3DVector&) = delete;

  int Create();
  int Set(float x, float y, float z);
  int Get(float& x, float& y, float& z);
};
