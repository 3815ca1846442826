#include "engine/render/entities/Velmor2DText.h"

#include "engine/render/graphics/VelmorGraphicsEngine.h"

#if __has_include("gui/qnGUIFont.h")
#include "gui/qnGUIFont.h"
#define VELMOR_HAS_GUI_FONT 1
#endif

namespace {

int FontID(const std::shared_ptr<qnGUIFont>& font) {
#ifdef VELMOR_HAS_GUI_FONT
  return font ? font->FontID : 0;
#else
  (void)font;
  return 0;
#endif
}

}  // namespace

std::shared_ptr<Velmor2DText> Velmor2DText::Create(const std::string& text) {
  auto t = std::make_shared<Velmor2DText>();
  t->Name = text;
  t->Col1 = -1;
  return t;
}

int Velmor2DText::SetName(const std::string& text) {
  Name = text;
  return 0;
}

std::string Velmor2DText::GetName() {
  return Name;
}

std::shared_ptr<qnGUIFont> Velmor2DText::GetFont() {
  return Font;
}

int Velmor2DText::SetFont(const std::shared_ptr<qnGUIFont>& font) {
  Font = font;
  return 0;
}

int Velmor2DText::Render(int force) {
  if (Enabled != 1 && force != 1) return 0;
  if (VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get()) {
    engine->DrawText2D(Name, X, Y, Col1, FontID(Font));
  }
  return 0;
}

std::shared_ptr<Velmor2DEntity> Velmor2DText::Duplicate(const std::string& name) {
  auto t = std::make_shared<Velmor2DText>();
  t->Name = name;
  t->Col1 = Col1;
  return t;
}
