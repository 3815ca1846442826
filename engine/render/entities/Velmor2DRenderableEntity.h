#pragma once
// 2D entities that draw, in one class-wide list: RenderAll draws those under the GUI surface,
// RenderAllOverGUI those over it, each in list order.

#include <memory>
#include <string>

#include "engine/render/entities/Velmor2DEntity.h"

class Velmor2DRenderableEntity : public Velmor2DEntity {
 public:
  using RList = velmor::InstanceList<Velmor2DRenderableEntity>;
  using RLink = velmor::ListLink<Velmor2DRenderableEntity>;

  Velmor2DRenderableEntity();
  ~Velmor2DRenderableEntity() override;

  RLink RenderLink{this};
  // 0: drawn under the GUI surface; 1: over it.
  int OverGUI = 0;

  static RList& RenderList();

  // Draws when Enabled = 1 or force = 1.
  virtual int Render(int force) = 0;
  virtual std::shared_ptr<Velmor2DEntity> Duplicate(const std::string& name) = 0;
  // 1 when at least one entity was drawn.
  static int RenderAll();
  static int RenderAllOverGUI();
  virtual int IsEnabled();
  int Destroy() override;
};
