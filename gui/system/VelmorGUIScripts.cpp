#include "gui/system/VelmorGUIScripts.h"

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "gui/system/GUIHost.h"
#include "gui/system/qnGUIEvent.h"
#include "gui/system/qnGUISystem.h"
#include "gui/text/qnGUIFont.h"

#include <algorithm>
#include <string_view>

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
  // The projection answers window pixels; the GUI's units start at its area's corner (the centred
  // 4:3 area of a screen of another shape), where the scene is drawn too.
  out.x = (out.x - static_cast<float>(qnGUISystem::GUIOffsetX)) / out.scaleX;
  out.y = (out.y - static_cast<float>(qnGUISystem::GUIOffsetY)) / out.scaleY;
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

namespace {

float Width(std::string_view text, int fontId) {
  float w = 0.0f, h = 0.0f;
  TextSize(std::string(text), fontId, w, h);
  return w;
}

// Bytes of the UTF-8 character starting at `at` (1 for a stray byte), so that a word too long for
// a line is never broken inside a character.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
  const auto c = static_cast<unsigned char>(text[at]);
  const std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  if (at + n > text.size()) return 1;
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return 1;
  return n;
}

// Wraps one line of the text (no line break in it) onto `out`. Each word and each space is
// measured once and the line's width kept running, so the cost grows with the length of the text:
// measuring the whole rest again for every character made a long briefing freeze the game.
void WrapParagraph(std::string_view text, int fontId, float maxWidth, std::string& out) {
  const float spaceWidth = Width(" ", fontId);
  std::size_t start = 0;  // the current line's first byte
  while (start < text.size()) {
    float width = 0.0f;
    std::size_t lastSpace = std::string_view::npos;
    std::size_t at = start;
    std::size_t next = text.size();  // where the following line starts; text.size() ends it
    bool broken = false;
    while (at < text.size()) {
      if (text[at] == ' ') {
        if (width + spaceWidth > maxWidth) {
          // The space does not fit but what comes before it does: it ends this line.
          out.append(text.substr(start, at + 1 - start)).push_back('\n');
          next = at + 1;
          broken = true;
          break;
        }
        width += spaceWidth;
        lastSpace = at++;
        continue;
      }
      const std::size_t end = std::min(text.find(' ', at), text.size());
      const float wordWidth = Width(text.substr(at, end - at), fontId);
      if (width + wordWidth <= maxWidth) {
        width += wordWidth;
        at = end;
        continue;
      }
      if (lastSpace != std::string_view::npos) {
        out.append(text.substr(start, lastSpace + 1 - start)).push_back('\n');
        next = lastSpace + 1;
      } else {
        // One word wider than the line: break after the last character that fits (at least one,
        // so that the wrapping always ends).
        std::size_t take = 0;
        float taken = 0.0f;
        while (at + take < end) {
          const std::size_t n = CharacterLength(text, at + take);
          const float w = Width(text.substr(at + take, n), fontId);
          if (taken + w > maxWidth) break;
          taken += w;
          take += n;
        }
        if (take == 0) take = CharacterLength(text, at);
        out.append(text.substr(start, take)).push_back('\n');
        next = start + take;
      }
      broken = true;
      break;
    }
    if (!broken) {
      out.append(text.substr(start));
      return;
    }
    start = next;
  }
}

}  // namespace

std::string WrapText(const std::string& text, int fontId, float maxWidth) {
  std::string result;
  result.reserve(text.size() + text.size() / 8);
  const std::string_view all(text);
  std::size_t start = 0;
  for (;;) {
    const std::size_t lineBreak = all.find('\n', start);
    WrapParagraph(all.substr(start, lineBreak - start), fontId, maxWidth, result);
    if (lineBreak == std::string_view::npos) break;
    result.push_back('\n');
    start = lineBreak + 1;
  }
  return result;
}

std::string CapCaption(std::string text) {
  if (text.size() <= kMaxCaptionLength) return text;
  std::size_t keep = kMaxCaptionLength;
  while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
  text.resize(keep);
  return text;
}

std::size_t NewestTranscriptStart(const std::string& text) {
  if (text.size() <= kMaxCaptionLength) return 0;
  const std::size_t oldest = text.size() - kMaxCaptionLength;
  const std::size_t bar = text.find('|', oldest);
  std::size_t cut = bar != std::string::npos && bar + 1 < text.size() ? bar + 1 : oldest;
  while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) ++cut;
  return cut;
}

}  // namespace velmor::gui
