#include "gui/system/VelmorGUIScripts.h"

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "gui/system/GUIHost.h"
#include "gui/system/qnGUIEvent.h"
#include "gui/system/qnGUISystem.h"
#include "gui/text/qnGUIFont.h"

namespace velmor::gui {

void RunScriptEvent(const std::string& name) {
  if (name.empty()) return;
  GUIHost::Get().RunScriptFunction(name);
}

VelmorGraphicsEngine* Engine() {
  return VelmorGraphicsEngine::Get();
}

bool ProjectToGui(float x, float y, float z, GuiProjection& out) {
  VelmorGraphicsEngine* engine = Engine();
  if (!engine) return false;
  engine->Project3DPointTo2D(x, y, z, out.x, out.y);
  out.scaleX = qnGUISystem::GUIScaleX != 0.0f ? qnGUISystem::GUIScaleX : 1.0f;
  out.scaleY = qnGUISystem::GUIScaleY != 0.0f ? qnGUISystem::GUIScaleY : 1.0f;
  out.x /= out.scaleX;
  out.y /= out.scaleY;
  return true;
}

void Redraw() {
  if (VelmorGraphicsEngine* engine = Engine()) engine->TellGUIToRedraw();
}

void PostGadgetAction(const VelmorScriptableObject* source) {
  qnGUIEvent::Create(qnGUIEvent::EVENT_GADGETACTION, source, 0, 0, 0, 0);
}

std::shared_ptr<qnUVSection> ThemeImage(const std::string& name) {
  return qnGUISystem::GetThemeImage(name);
}

void DrawThemePiece(const std::shared_ptr<qnUVSection>& piece, float x1, float y1, float x2,
                    float y2, bool disabled, int c1, int c2, int c3, int c4) {
  VelmorGraphicsEngine* engine = Engine();
  if (!engine || !piece || !qnGUISystem::ThemeTexture) return;
  const VelmorTexture& texture = *qnGUISystem::ThemeTexture;
  if (disabled) {
    engine->DrawDisabledTexture2D(texture, x1, y1, x2, y2, c1, c2, c3, c4, piece->U1, piece->V1,
                                  piece->U2, piece->V2);
  } else {
    engine->DrawTexture2D(texture, x1, y1, x2, y2, c1, c2, c3, c4, piece->U1, piece->V1, piece->U2,
                          piece->V2);
  }
}

int FontId(const std::shared_ptr<qnGUIFont>& font) {
  return font ? font->FontID : 0;
}

std::shared_ptr<qnGUIFont> FindFont(const std::string& name) {
  return qnGUIFont::GetFontByName(name);
}

void TextSize(const std::string& text, int fontId, float& width, float& height) {
  width = height = 0.0f;
  if (VelmorGraphicsEngine* engine = Engine()) engine->GetText2DSize(text, fontId, width, height);
}

int Colour(float r, float g, float b, float a) {
  if (VelmorGraphicsEngine* engine = Engine()) return engine->IntFromRGBA(r, g, b, a);
  return 0;
}

std::string WrapText(std::string text, int fontId, float maxWidth) {
  std::string result;
  while (!text.empty()) {
    std::size_t fits = text.size();
    float w = 0.0f, h = 0.0f;
    for (; fits > 0; --fits) {
      TextSize(text.substr(0, fits), fontId, w, h);
      if (w <= maxWidth) break;
    }
    if (fits == text.size()) {
      result += text;
      break;
    }
    const std::size_t space = text.rfind(' ', fits);
    const std::size_t cut = space == std::string::npos ? fits : space;
    const std::size_t lineBreak = text.find('\n');
    if (lineBreak != std::string::npos && lineBreak < cut) {
      result += text.substr(0, lineBreak) + "\n";
      text.erase(0, lineBreak + 1);
    } else if (space == std::string::npos) {
      // One word wider than the line: break after the last character that fits (at least one,
      // so that the wrapping always ends).
      const std::size_t take = fits == 0 ? 1 : fits;
      result += text.substr(0, take) + "\n";
      text.erase(0, take);
    } else {
      result += text.substr(0, space + 1) + "\n";
      text.erase(0, space + 1);
    }
  }
  return result;
}

}  // namespace velmor::gui
