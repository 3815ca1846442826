#pragma once
// A textured quad drawn through the graphics engine's 2D drawing, with four corner colours and a
// texture rectangle.

#include <memory>
#include <string>

#include "engine/render/entities/Velmor2DRenderableEntity.h"

class VelmorTexture;

class Velmor2DSprite : public Velmor2DRenderableEntity {
 public:
  std::shared_ptr<VelmorTexture> Image;
  int Col1 = 0, Col2 = 0, Col3 = 0, Col4 = 0;
  float U0 = 0.0f, V0 = 0.0f, U1 = 0.0f, V1 = 0.0f;

  // Opaque white in the first corner, -2 in the others, the whole texture.
  static std::shared_ptr<Velmor2DSprite> Create(const std::string& name);
  int SetName(const std::string& name);
  std::string GetName();
  std::string getName() override { return GetName(); }
  std::shared_ptr<VelmorTexture> GetTexture();
  int SetTexture(const std::shared_ptr<VelmorTexture>& texture);
  int SetUV(float u0, float v0, float u1, float v1);
  int GetUV(float& u0, float& v0, float& u1, float& v1);
  int Render(int force) override;
  // Copies the name, colours and texture rectangle (not the texture, position or size).
  std::shared_ptr<Velmor2DEntity> Duplicate(const std::string& name) override;
};
