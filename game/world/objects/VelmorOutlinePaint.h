#pragma once
// The coloured outline a level object's model shows while it is selected, highlighted or aimed at:
// the outline switched on or off, the emissive colour painted on its brush (only the first when
// one brush paints every group), and the brushes applied again.

#include <cstddef>

#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/entities/Velmor3DRenderableEntity.h"

inline int VelmorPaintOutline(Velmor3DRenderableEntity& model, int on, float r, float g, float b,
                              float a) {
  if (on == 1) {
    model.EnableOutline();
  } else {
    model.DisableOutline();
  }
  const std::size_t count = model.AllOneBrush == 1 ? 1 : model.Brush.size();
  for (std::size_t i = 0; i < count && i < model.Brush.size(); ++i) {
    if (model.Brush[i]) model.Brush[i]->SetEmissive(r, g, b, a);
  }
  model.ReapplyBrushes(1);
  return 0;
}
