#pragma once
// The post-process effects (the warp): the class-wide per-step update and the per-frame render.
// The effects come with the post-process layer.

class VelmorPostProcessEffects {
 public:
  static int UpdateAll(float /*delta*/) { return 0; }
  static int RenderAll() { return 0; }
};
