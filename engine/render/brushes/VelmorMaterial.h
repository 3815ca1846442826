#pragma once
// The lighting colours, opacity and specular power of a surface. A plain value holder until
// Instantiate makes the matching 3D-engine material; from then on every setter updates it too.

#include <memory>

#include "foundation/tv3d65/core/TVValueRecords.h"

class VelmorMaterial {
 public:
  int Instantiated = 0;
  int TVMaterial = 0;
  cTV_COLOR Ambient{0, 0, 0, 1};
  cTV_COLOR Diffuse{0, 0, 0, 1};
  cTV_COLOR Emissive{0, 0, 0, 1};
  cTV_COLOR Specular{0, 0, 0, 1};
  float Opacity = 0.0f;
  float SpecularPower = 0.0f;

  virtual ~VelmorMaterial() = default;

  // A copy of the values; a copy of an instantiated material gets a 3D-engine material of its
  // own (the index is never shared).
  virtual std::shared_ptr<VelmorMaterial> Clone();
  virtual int SetAmbient(float r, float g, float b, float a);
  virtual int SetDiffuse(float r, float g, float b, float a);
  virtual int SetEmissive(float r, float g, float b, float a);
  virtual int SetSpecular(float r, float g, float b, float a);
  virtual cTV_COLOR GetAmbient();
  virtual cTV_COLOR GetDiffuse();
  virtual cTV_COLOR GetEmissive();
  virtual cTV_COLOR GetSpecular();
  virtual float GetPower();
  virtual float GetOpacity();
  virtual int SetPower(float p);
  virtual int SetOpacity(float o);
  // Nothing in the game calls these; they complete the class's operations.
  virtual int GetfSpecular(float& r, float& g, float& b, float& a);
  virtual int GetfAmbient(float& r, float& g, float& b, float& a);
  virtual int GetfDiffuse(float& r, float& g, float& b, float& a);
  virtual int GetfEmissive(float& r, float& g, float& b, float& a);
  // Creates the 3D-engine material and pushes the colours and the power (not the opacity).
  virtual int Instantiate();
};
