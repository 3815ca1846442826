#pragma once
// A line of text drawn through the graphics engine's 2D text with a GUI bitmap font.

#include <memory>
#include <string>

#include "engine/render/entities/Velmor2DRenderableEntity.h"

class qnGUIFont;

class Velmor2DText : public Velmor2DRenderableEntity {
 public:
  std::shared_ptr<qnGUIFont> Font;
  int Col1 = 0;

  // Opaque white, no font.
  static std::shared_ptr<Velmor2DText> Create(const std::string& text);
  int SetName(const std::string& text);
  std::string GetName();
  std::string getName() override { return GetName(); }
  // Nothing in the game calls it; it completes the class's operations.
  std::shared_ptr<qnGUIFont> GetFont();
  int SetFont(const std::shared_ptr<qnGUIFont>& font);
  int Render(int force) override;
  // Copies the text and colour (not the font).
  std::shared_ptr<Velmor2DEntity> Duplicate(const std::string& name) override;
};
