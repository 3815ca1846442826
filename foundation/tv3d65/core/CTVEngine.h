#pragma once
// The engine's root object: device start-up, frame presentation, timing, search directories and
// the engine's own log ("GEDebug.txt" wherever SetDebugFile points; backslashes in the path are
// read as "/"). `Create` makes an engine owned by the wrapper, with its main camera and viewport.
//
// Window handles are the platform layer's window identities (CTVWindow::hWnd).

#include <memory>
#include <string>

#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/core/TVForward.h"

class CTVEngine : public CTVBaseClass {
 public:
  std::string Internal_GetClass() const override { return "CTVEngine"; }
  static int Internal_DestroyBM(TVHandle handle);

  static std::shared_ptr<CTVEngine> Create();
  // 1 when the device came up on the window (its client size is the back buffer), else 0.
  int Init3DWindowed(int windowHandle, int useTnL = 1);
  int Init3DFullScreen(int width, int height, int bpp, int useTnL, int vsync, int depthFormat,
                       float gamma, int windowHandle);
  // Presents the frame; 1 when the device is up, else 0.
  int RenderToScreen();
  // Starts a frame; 1 when the device is up, else 0.
  int Clear(int onlyDepth = 0);
  int GetFPS();
  int AddToLog(const std::string& text);
  int SetViewport(const std::shared_ptr<CTVViewport>& viewport);
  std::shared_ptr<CTVViewport> GetViewport();
  std::shared_ptr<CTVViewport> CreateViewport(int windowHandle, const std::string& name = "");
  // The camera of the viewport in use.
  std::shared_ptr<CTVCamera> GetCamera();
  int SetCamera(const std::shared_ptr<CTVCamera>& camera);
  // Milliseconds of the last frame.
  float TimeElapsed();
  float AccurateTimeElapsed();
  int SetSearchDirectory(const std::string& directory);
  // Milliseconds since the engine was made.
  int TickCount();
  int GetVideoMode(int& width, int& height, int& bpp);
  // 1 degrees, 0 radians.
  int SetAngleSystem(int angleSystem);
  int DisplayFPS(int enable);
  int Screenshot(const std::string& file, int format);
  int SwitchFullscreen(int width, int height, int bpp, int depthFormat, int vsync);
  // Window handle 0: the window the device already uses.
  int SwitchWindowed(int windowHandle);
  int ResizeDevice();
  int SetDebugFile(const std::string& file);
  int SetDebugMode(int a, int b, int c, int d);
  int SetFPUPrecision(int enable);
  int ShowWinCursor(int show);
  int SetVSync(int enable);
  int SetAntialiasing(int enable, int samples);
  // Destroys every engine object (the engine itself stays, without a device).
  int ReleaseAll();
  int AllowMultithreading(int enable);
  int RenderToOtherHWND(int windowHandle);
  int EnableProfiler(int enable, int flags);
  int EnableSmoothTime(int enable, int frames);
  int SetInternalShaderVersion(int version);
  int SetEffectCompileMode(int mode);
  int SetWindowTitle(const std::string& title);
  int ClearSearchDirectories();
  int RemoveSearchDirectory(const std::string& directory);
  int AddSearchDirectory(const std::string& directory);
  int SetREFMode(int enable);
  int ClearDepthBuffer();
  std::string GetShaderProfile();
};
