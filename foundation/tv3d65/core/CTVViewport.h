#pragma once
// A viewport: a target area of the back buffer, its window and its camera. The engine's main
// viewport comes from CTVEngine::GetViewport; `Create` makes one owned by its wrapper.

#include <memory>
#include <string>

#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/core/TVForward.h"

class CTVViewport : public CTVBaseClass {
 public:
  std::string Internal_GetClass() const override { return "CTVViewport"; }
  static int Internal_DestroyBM(TVHandle handle);

  static std::shared_ptr<CTVViewport> Create();
  int SetBackgroundColor(int color);
  int SetAutoResize(int enable);
  int GetHWND();
  int SetHWND(int windowHandle);
  std::shared_ptr<CTVCamera> GetCamera();
  int SetTargetArea(int x, int y, int width, int height);
  // With auto-resize on, the target area becomes the whole back buffer again.
  int Resize();
  int SetCamera(const std::shared_ptr<CTVCamera>& camera);
  int GetViewportIndex();
  // Identities are fixed by the engine: nothing changes.
  int SetViewportIndex(int index);
  int GetWidth();
  int GetHeight();
  std::string GetName();
};
