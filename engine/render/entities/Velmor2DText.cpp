/*
 * Draws one line of text through the graphics engine. The string drawn is the entity's Name, so
 * SetName changes what appears on screen, and the name given to Duplicate becomes the copy's text.
 */
#include "engine/render/entities/Velmor2DText.h"

#include "engine/host/EngineHost.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"

namespace {

// The font is the GUI's: the host knows its id in the engine's 2D text.
int FontID(const std::shared_ptr<qnGUIFont>& font) {
  // A text without a font passes id 0.
  return font ? velmor::EngineHost::Get().FontID(*font) : 0;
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
    // The id is looked up at each draw and not stored, so a font set between two draws takes
    // effect at the next one.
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
