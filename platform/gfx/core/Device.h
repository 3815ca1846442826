#pragma once
// The display device of the 3D stand-in as a model that tests (and a later real renderer) can
// configure: adapters, display modes, shader versions, anti-aliasing and anisotropy support, so
// every branch that depends on them can be reached.
//
// The yes/no answers are kept as the raw Ints a driver would give; the binding's device queries
// answer bit 0 of them (so a raw 2 reads as "no" and 3 as "yes").

#include <string>
#include <vector>

namespace platform::gfx {

struct DisplayMode {
  int width = 0;
  int height = 0;
  // Surface-format code: 22 is 32-bit XRGB, 23 16-bit RGB565.
  int format = 22;
  bool operator==(const DisplayMode&) const = default;
};

struct DeviceModel {
  int adapterCount = 1;
  int adapterId = 0;
  std::string adapterName = "Velmor Null Adapter";
  std::string driverName = "velmor-null";
  std::vector<DisplayMode> displayModes = {{640, 480, 22},   {800, 600, 22},   {1024, 768, 22},
                                           {1280, 720, 22},  {1280, 1024, 22}, {1600, 900, 22},
                                           {1920, 1080, 22}, {800, 600, 23},   {1024, 768, 23}};
  DisplayMode currentDisplayMode = {1920, 1080, 22};

  // Raw yes/no answers.
  int pixelShaderSupported = 1;
  int vertexShaderSupported = 1;
  int stencilShadowsSupported = 1;
  int bumpmappingSupported = 1;
  int reflectionSupported = 1;
  int doubleSidedStencilSupported = 1;
  float maxPixelShaderVersion = 3.0f;
  float maxVertexShaderVersion = 3.0f;
  std::string shaderProfile = "3.0";

  int maxAnisotropy = 16;
  // Sample counts that multisampling supports, windowed and in full screen.
  std::vector<int> antialiasingWindowed = {2, 4, 8};
  std::vector<int> antialiasingFullscreen = {2, 4, 8};
  int maxMRTCount = 4;
  // Render-surface formats the device accepts; empty means every format.
  std::vector<int> renderSurfaceFormats;
  int maxTextureWidth = 8192;
  int maxTextureHeight = 8192;
};

// The device of the process; a copy of the defaults above until ConfigureDevice.
DeviceModel& Device();
void ConfigureDevice(const DeviceModel& model);
void ResetDevice();

// Raw answers of the parameterised queries (1 yes, 0 no).
int AntialiasingSupport(const DeviceModel& device, int samples, int windowed);
int RenderSurfaceFormatSupport(const DeviceModel& device, int format);

}  // namespace platform::gfx
