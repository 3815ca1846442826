/*
 * Keeps a texture, four corner colours and a texture rectangle, and hands them to the graphics
 * engine as one quad when drawn. The setters only store values, so a change shows at the next
 * Render. Without a graphics engine Render does nothing and still returns 0.
 */
#include "engine/render/entities/Velmor2DSprite.h"

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorTexture.h"

std::shared_ptr<Velmor2DSprite> Velmor2DSprite::Create(const std::string& name) {
  auto s = std::make_shared<Velmor2DSprite>();
  s->Name = name;
  s->Col1 = -1;
  s->Col2 = s->Col3 = s->Col4 = -2;
  s->U0 = s->V0 = 0.0f;
  s->U1 = s->V1 = 1.0f;
  return s;
}

int Velmor2DSprite::SetName(const std::string& name) {
  Name = name;
  return 0;
}

std::string Velmor2DSprite::GetName() {
  return Name;
}

std::shared_ptr<VelmorTexture> Velmor2DSprite::GetTexture() {
  return Image;
}

int Velmor2DSprite::SetTexture(const std::shared_ptr<VelmorTexture>& texture) {
  Image = texture;
  return 0;
}

int Velmor2DSprite::SetUV(float u0, float v0, float u1, float v1) {
  U0 = u0, V0 = v0, U1 = u1, V1 = v1;
  return 0;
}

int Velmor2DSprite::GetUV(float& u0, float& v0, float& u1, float& v1) {
  u0 = U0, v0 = V0, u1 = U1, v1 = V1;
  return 0;
}

int Velmor2DSprite::Render(int force) {
  if (Enabled != 1 && force != 1) return 0;
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (!engine) return 0;
  // A sprite without a texture draws with no texture (handle 0).
  static const VelmorTexture kNoTexture;
  // The engine takes two opposite corners, so the size is added to the position: X = 10 with Width
  // = 30 spans 10 to 40.
  engine->DrawTexture2D(Image ? *Image : kNoTexture, X, Y, X + Width, Y + Height, Col1, Col2, Col3,
                        Col4, U0, V0, U1, V1);
  return 0;
}

// Skips Create, since its default colours and rectangle would only be overwritten with this
// sprite's own.
std::shared_ptr<Velmor2DEntity> Velmor2DSprite::Duplicate(const std::string& name) {
  auto s = std::make_shared<Velmor2DSprite>();
  s->Name = name;
  s->Col1 = Col1, s->Col2 = Col2, s->Col3 = Col3, s->Col4 = Col4;
  s->U0 = U0, s->V0 = V0, s->U1 = U1, s->V1 = V1;
  return s;
}
