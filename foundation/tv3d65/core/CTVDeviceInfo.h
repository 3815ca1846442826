#pragma once
// Adapters, display modes and device capabilities (platform::gfx::Device(), configurable by tests).
// The yes/no queries answer bit 0 of the device's raw answer, so always 0 or 1.

#include <memory>
#include <string>

#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

class CTVDeviceInfo : public CTVBaseClass {
 public:
  std::string Internal_GetClass() const override { return "CTVDeviceInfo"; }
  static int Internal_DestroyBM(TVHandle handle);

  static std::shared_ptr<CTVDeviceInfo> Create();
  int GetAdapterCount();
  int SetCurrentAdapter(int adapter);
  int GetDisplayModeCount();
  // All zero for an index outside the list.
  cTV_MODEFORMAT GetDisplayMode(int index);
  cTV_MODEFORMAT GetCurrentDisplayMode();
  int IsPixelShaderSupported();
  int IsVertexShaderSupported();
  int IsStencilShadowsSupported();
  int IsBumpmappingSupported();
  int IsReflectionSupported();
  int IsDoubleSidedStencilSupported();
  float GetMaxPixelShaderVersion();
  float GetMaxVertexShaderVersion();
  std::string GetAdapterName();
  std::string GetDriverName();
  int GetAdapterID();
  int GetMaxAnisotropy();
  // Multisampling with `samples` samples, windowed (1) or full screen (0).
  int IsAntialiasingSupported(int samples, int windowed);
  int GetMaxMRTCount();
  int IsRenderSurfaceFormatSupported(int format);
  int GetMaxTextureSize(int& width, int& height);
};
