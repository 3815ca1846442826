#pragma once
// An off-screen render target. Its pixels are those of its texture (GetTexture), so what is
// drawn or copied into it can be drawn, read and saved like any texture. Surfaces are made by the
// scene and belong to it; Destroy releases the surface and its texture.

#include <memory>
#include <string>

#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/core/TVForward.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

class CTVRenderSurface : public CTVBaseClass {
 public:
  std::string Internal_GetClass() const override { return "CTVRenderSurface"; }
  static int Internal_DestroyBM(TVHandle handle);

  // A surface of the back buffer's size, owned by the wrapper.
  static std::shared_ptr<CTVRenderSurface> Create();
  int SetIndex(int index);
  int GetIndex();
  // Makes the surface the drawing target; flag 0 first clears it to its background colour.
  int StartRender(int flag = 0);
  int EndRender();
  int CreateStaticTextureFromRenderSurface(int width, int height, int format,
                                           const std::string& name = "");
  int CreateStaticCubeMapFromRenderSurface(int size, const std::string& name = "");
  int SetCamera(float x, float y, float z, float lookX, float lookY, float lookZ);
  std::shared_ptr<CTVCamera> GetCamera();
  int GetTexture();
  // A packed colour.
  int SetBackgroundColor(int color);
  int StartCubeRender(int face, int flag = 0);
  int EndCubeRender(int face);
  int SetCubeMapProperties(int property, const cTV_3DVECTOR& position);
  int SetCubeMapMatrix(int face, const cTV_3DMATRIX& matrix);
  int GetWidth();
  int GetHeight();
  int Destroy();
  int SaveTexture(const std::string& file, int format);
  // Copies the presented frame into the surface's top-left corner; 1 when done.
  int BltFromMainBuffer();
  int BltFromRenderSurface(const std::shared_ptr<CTVRenderSurface>& source);
  int SetNewCamera(const std::shared_ptr<CTVCamera>& camera);
  int SetSystemMemCopy(int enable, int flag);
  // The texture of target `index` of a multi-target surface (0: the first).
  int GetTextureEx(int index);
};
