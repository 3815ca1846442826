/*
 * Answers questions about the graphics device by reading the one shared gfx::Device() record on
 * each call, so a change to that record shows in the next answer. Yes/no answers pass through Bit0
 * and display modes through Mode, which turn platform values into the types of this interface. The
 * only state a wrapper has of its own is the adapter number, kept in a private object table under
 * the wrapper's handle.
 */
#include "foundation/tv3d65/core/CTVDeviceInfo.h"

#include "platform/gfx/core/Device.h"
#include "platform/gfx/core/ObjectTable.h"

namespace gfx = platform::gfx;

namespace {

// One per wrapper, so choosing an adapter through one wrapper leaves the others as they were.
struct DeviceInfoObject {
  int currentAdapter = 0;
};

gfx::ObjectTable<DeviceInfoObject>& InfoTable() {
  // Made on the first call and never destroyed, so a wrapper released late during process exit
  // still finds the table.
  static auto* table = new gfx::ObjectTable<DeviceInfoObject>(
      gfx::ObjectKind::DeviceInfo);  // lives until the process ends
  return *table;
}

// Keeps the lowest bit only: 3 and -1 give 1, while 2 gives 0 although it is not zero.
int Bit0(int raw) {
  return raw & 1;
}

cTV_MODEFORMAT Mode(const gfx::DisplayMode& m) {
  return {m.width, m.height, m.format};
}

}  // namespace

int CTVDeviceInfo::Internal_DestroyBM(TVHandle handle) {
  InfoTable().Destroy(handle);
  return 0;
}

std::shared_ptr<CTVDeviceInfo> CTVDeviceInfo::Create() {
  auto w = std::make_shared<CTVDeviceInfo>();
  w->WrapperHandle = InfoTable().Emplace();
  w->Internal_Destroy = &CTVDeviceInfo::Internal_DestroyBM;
  return w;
}

int CTVDeviceInfo::GetAdapterCount() {
  return gfx::Device().adapterCount;
}

int CTVDeviceInfo::SetCurrentAdapter(int adapter) {
  if (auto* o = InfoTable().Find(WrapperHandle)) o->currentAdapter = adapter;
  return 0;
}

int CTVDeviceInfo::GetDisplayModeCount() {
  return static_cast<int>(gfx::Device().displayModes.size());
}

cTV_MODEFORMAT CTVDeviceInfo::GetDisplayMode(int index) {
  const auto& modes = gfx::Device().displayModes;
  // With three modes, 0 to 2 are valid while -1 and 3 give the zero record. The negative test must
  // come before the cast to size_t, which would turn -1 into a huge index.
  if (index < 0 || index >= static_cast<int>(modes.size())) return {};
  return Mode(modes[static_cast<std::size_t>(index)]);
}

cTV_MODEFORMAT CTVDeviceInfo::GetCurrentDisplayMode() {
  return Mode(gfx::Device().currentDisplayMode);
}

int CTVDeviceInfo::IsPixelShaderSupported() {
  return Bit0(gfx::Device().pixelShaderSupported);
}
int CTVDeviceInfo::IsVertexShaderSupported() {
  return Bit0(gfx::Device().vertexShaderSupported);
}
int CTVDeviceInfo::IsStencilShadowsSupported() {
  return Bit0(gfx::Device().stencilShadowsSupported);
}
int CTVDeviceInfo::IsBumpmappingSupported() {
  return Bit0(gfx::Device().bumpmappingSupported);
}
int CTVDeviceInfo::IsReflectionSupported() {
  return Bit0(gfx::Device().reflectionSupported);
}
int CTVDeviceInfo::IsDoubleSidedStencilSupported() {
  return Bit0(gfx::Device().doubleSidedStencilSupported);
}
float CTVDeviceInfo::GetMaxPixelShaderVersion() {
  return gfx::Device().maxPixelShaderVersion;
}
float CTVDeviceInfo::GetMaxVertexShaderVersion() {
  return gfx::Device().maxVertexShaderVersion;
}
std::string CTVDeviceInfo::GetAdapterName() {
  return gfx::Device().adapterName;
}
std::string CTVDeviceInfo::GetDriverName() {
  return gfx::Device().driverName;
}
int CTVDeviceInfo::GetAdapterID() {
  return gfx::Device().adapterId;
}
int CTVDeviceInfo::GetMaxAnisotropy() {
  return gfx::Device().maxAnisotropy;
}

int CTVDeviceInfo::IsAntialiasingSupported(int samples, int windowed) {
  // Support depends on the sample count and on windowed or full screen together, so one answer
  // doesn't hold for the other mode.
  return Bit0(gfx::AntialiasingSupport(gfx::Device(), samples, windowed));
}

int CTVDeviceInfo::GetMaxMRTCount() {
  return gfx::Device().maxMRTCount;
}

int CTVDeviceInfo::IsRenderSurfaceFormatSupported(int format) {
  return Bit0(gfx::RenderSurfaceFormatSupport(gfx::Device(), format));
}

// The size comes back through the two references; the returned 0 carries no information.
int CTVDeviceInfo::GetMaxTextureSize(int& width, int& height) {
  width = gfx::Device().maxTextureWidth;
  height = gfx::Device().maxTextureHeight;
  return 0;
}
