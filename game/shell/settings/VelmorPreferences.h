#pragma once
// Common base of the preference objects (the game object's and the editors'). It carries nothing
// itself; it exists so that both can be kept and passed as one kind of object.

class VelmorPreferences {
 public:
  virtual ~VelmorPreferences() = default;
};
