/*
 * Forwards render surface calls to the record that gfx::RenderTargets keeps under WrapperHandle.
 * Rendering is bracketed by a start and an end call, with a separate pair for cube faces that also
 * tracks which face is open. The drawn result is reached through texture indices, which can be
 * returned, saved or copied into new textures through gfx::TextureStore. When the handle finds no
 * surface, setters do nothing and number getters return 0.
 */
#include "foundation/tv3d65/surfaces/CTVRenderSurface.h"

#include "foundation/tv3d65/core/CTVCamera.h"
#include "foundation/tv3d65/surfaces/TVSurfaceSupport.h"
#include "platform/gfx/surfaces/RenderSurfaces.h"
#include "platform/gfx/surfaces/Textures.h"

namespace gfx = platform::gfx;
using tvsurf::ToEngineText;

// Declares the local s or leaves the calling method with the given result. The pointer is fetched
// anew in each method, so none is held across calls.
#define SURFACE_OR_RETURN(result)                                            \
  gfx::RenderSurface* s = gfx::RenderTargets::Instance().Get(WrapperHandle); \
  if (!s) return result

int CTVRenderSurface::Internal_DestroyBM(TVHandle handle) {
  gfx::RenderTargets::Instance().Destroy(handle);
  return 0;
}

// The new surface takes the back buffer's width and height as they are at the time of the call.
std::shared_ptr<CTVRenderSurface> CTVRenderSurface::Create() {
  gfx::RenderTargets& targets = gfx::RenderTargets::Instance();
  return tvsurf::MakeOwned<CTVRenderSurface>(
      targets.Create(targets.BackBufferWidth(), targets.BackBufferHeight(), true));
}

int CTVRenderSurface::SetIndex(int index) {
  SURFACE_OR_RETURN(0);
  s->engineIndex = index;
  return 0;
}

// An index of 0 counts as not set, and the surface's own handle is returned instead. After
// SetIndex(7) the result is 7; after SetIndex(0) it is the handle again.
int CTVRenderSurface::GetIndex() {
  SURFACE_OR_RETURN(0);
  return s->engineIndex != 0 ? s->engineIndex : WrapperHandle;
}

// The flag is inverted on its way down: 0 passes true and any other value passes false.
// StartCubeRender uses the same rule but also reports whether the start worked.
int CTVRenderSurface::StartRender(int flag) {
  gfx::RenderTargets::Instance().StartRender(WrapperHandle, flag == 0);
  return 0;
}

int CTVRenderSurface::EndRender() {
  gfx::RenderTargets::Instance().EndRender(WrapperHandle);
  return 0;
}

int CTVRenderSurface::CreateStaticTextureFromRenderSurface(int width, int height, int format,
                                                           const std::string& name) {
  (void)format;
  return gfx::RenderTargets::Instance().CopyToNewTexture(WrapperHandle, width, height,
                                                         ToEngineText(name));
}

// Copies the surface into a square texture, then marks that texture as a cube map. The lookup
// guards the marking, so nothing is changed if the copy left no texture under the returned index.
int CTVRenderSurface::CreateStaticCubeMapFromRenderSurface(int size, const std::string& name) {
  int texture = gfx::RenderTargets::Instance().CopyToNewTexture(WrapperHandle, size, size,
                                                                ToEngineText(name));
  if (gfx::Texture* t = gfx::TextureStore::Instance().Get(texture)) t->kind = gfx::kTextureCube;
  return texture;
}

// Stores six plain numbers in the surface. They are separate from the camera object that
// SetNewCamera stores and GetCamera returns.
int CTVRenderSurface::SetCamera(float x, float y, float z, float lookX, float lookY, float lookZ) {
  SURFACE_OR_RETURN(0);
  float values[6] = {x, y, z, lookX, lookY, lookZ};
  std::copy(values, values + 6, s->camera);
  return 0;
}

std::shared_ptr<CTVCamera> CTVRenderSurface::GetCamera() {
  gfx::RenderSurface* s = gfx::RenderTargets::Instance().Get(WrapperHandle);
  return WrapEngineHandle<CTVCamera>(s ? s->cameraObject : 0);
}

int CTVRenderSurface::GetTexture() {
  SURFACE_OR_RETURN(0);
  return s->texture;
}

// The cast keeps the colour's 32 bits as they are, so -1 becomes 0xFFFFFFFF.
int CTVRenderSurface::SetBackgroundColor(int color) {
  SURFACE_OR_RETURN(0);
  s->background = static_cast<uint32_t>(color);
  return 0;
}

// Returns 1 only when rendering started. The face is recorded after that success, so a failed
// start leaves cubeFace as it was.
int CTVRenderSurface::StartCubeRender(int face, int flag) {
  SURFACE_OR_RETURN(0);
  if (!gfx::RenderTargets::Instance().StartRender(WrapperHandle, flag == 0)) return 0;
  s->cubeFace = face;
  return 1;
}

// Ends the pass only for the face that was opened: after StartCubeRender(2, 0), EndCubeRender(3)
// returns 0 and the pass stays open, while EndCubeRender(2) closes it and returns 1.
int CTVRenderSurface::EndCubeRender(int face) {
  SURFACE_OR_RETURN(0);
  if (s->cubeFace != face) return 0;
  // -1 marks that no face is open, so a second end call for the same face is refused.
  s->cubeFace = -1;
  gfx::RenderTargets::Instance().EndRender(WrapperHandle);
  return 1;
}

int CTVRenderSurface::SetCubeMapProperties(int property, const cTV_3DVECTOR& position) {
  SURFACE_OR_RETURN(0);
  s->cubeMapProperty = property;
  s->cubeMapPosition = ToGfx(position);
  return 0;
}

int CTVRenderSurface::SetCubeMapMatrix(int face, const cTV_3DMATRIX& matrix) {
  SURFACE_OR_RETURN(0);
  s->cubeMatrixFace = face;
  s->cubeMapMatrix = ToGfx(matrix);
  return 0;
}

int CTVRenderSurface::GetWidth() {
  SURFACE_OR_RETURN(0);
  return s->width;
}

int CTVRenderSurface::GetHeight() {
  SURFACE_OR_RETURN(0);
  return s->height;
}

int CTVRenderSurface::Destroy() {
  gfx::RenderTargets::Instance().Destroy(WrapperHandle);
  return 0;
}

int CTVRenderSurface::SaveTexture(const std::string& file, int format) {
  SURFACE_OR_RETURN(0);
  gfx::TextureStore::Instance().Save(s->texture, ToEngineText(file), format);
  return 0;
}

int CTVRenderSurface::BltFromMainBuffer() {
  return gfx::RenderTargets::Instance().BltFromMainBuffer(WrapperHandle) ? 1 : 0;
}

// A null source is passed on as handle 0, and the result of the copy decides between 1 and 0.
int CTVRenderSurface::BltFromRenderSurface(const std::shared_ptr<CTVRenderSurface>& source) {
  return gfx::RenderTargets::Instance().BltFromSurface(WrapperHandle,
                                                       source ? source->WrapperHandle : 0)
             ? 1
             : 0;
}

// Only the camera's handle is kept; a null camera stores 0.
int CTVRenderSurface::SetNewCamera(const std::shared_ptr<CTVCamera>& camera) {
  SURFACE_OR_RETURN(0);
  s->cameraObject = camera ? camera->WrapperHandle : 0;
  return 0;
}

int CTVRenderSurface::SetSystemMemCopy(int enable, int flag) {
  SURFACE_OR_RETURN(0);
  s->systemMemCopy[0] = enable;
  s->systemMemCopy[1] = flag;
  return 0;
}

// Index 0 is the main texture and the extra ones count from 1. With two extras, index 2 gives
// extraTextures[1], while 3 or -1 gives 0.
int CTVRenderSurface::GetTextureEx(int index) {
  SURFACE_OR_RETURN(0);
  if (index == 0) return s->texture;
  if (index > 0 && index <= static_cast<int>(s->extraTextures.size()))
    return s->extraTextures[size_t(index - 1)];
  return 0;
}
