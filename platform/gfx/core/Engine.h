#pragma once
// The root object of the 3D stand-in: device start-up state, the main camera and viewport, frame
// timing, search directories, the angle unit of the binding and the engine's own log.
//
// Conventions of platform/gfx (see GfxMath.h): left-handed, +y up, +z forward; row vectors times
// row-major matrices; radians inside platform/gfx. The binding converts angles between the
// engine's angle system (SetAngleSystem: 1 degrees, 0 radians; degrees until set) and radians with
// ToRadians / FromRadians.

#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/core/ObjectTable.h"

namespace platform::gfx {

inline constexpr int kAngleRadian = 0;
inline constexpr int kAngleDegree = 1;

struct EngineObject {
  int initialized = 0;
  int windowHandle = 0;
  int fullscreen = 0;
  // Back buffer.
  int width = 0, height = 0, bpp = 32;
  int angleSystem = kAngleDegree;
  int displayFPS = 0;
  int vsync = 0;
  int antialiasing = 0, antialiasingSamples = 0;
  int fpuPrecision = 0;
  int showCursor = 1;
  int multithreading = 0;
  int profiler = 0;
  int smoothTime = 0, smoothTimeFrames = 0;
  int internalShaderVersion = 0;
  int effectCompileMode = 0;
  int refMode = 0;
  int debugMode[4] = {0, 0, 0, 0};
  std::string windowTitle;
  std::vector<std::string> searchDirectories;
  // The main camera and viewport (made with the engine) and the ones in use.
  int mainCameraId = 0, mainViewportId = 0, currentViewportId = 0;
  // Frames.
  int clearCount = 0, frameCount = 0;
  double startSeconds = 0, lastFrameSeconds = 0;
  float lastFrameMs = 0;
  int fps = 0;
  double fpsWindowStart = 0;
  int fpsWindowFrames = 0;
  std::vector<std::string> screenshots;
};

ObjectTable<EngineObject>& EngineTable();
// The engine made last that still lives, or null.
EngineObject* CurrentEngine();
int CurrentEngineId();

// Makes an engine with its main camera and viewport; returns its identity. DestroyEngine also
// removes the main camera and viewport.
int CreateEngine();
bool DestroyEngine(int id);

// Device start-up: the back buffer takes the window's client size (windowed) or the given size.
// Answers 1 on success, 0 when the window does not exist (windowed start-up).
int InitWindowed(EngineObject& engine, int windowHandle);
int InitFullScreen(EngineObject& engine, int width, int height, int bpp, int windowHandle);
// Frame bookkeeping: a present ends a frame and updates the frame time and rate.
void EndFrame(EngineObject& engine);
// Tells the window layer the device's mode (full screen or windowed, size, v-sync); InitWindowed
// and InitFullScreen do, and whoever changes `vsync` afterwards.
void ApplyDisplayMode(const EngineObject& engine);

// Frame events for the renderers: called on every clear and every present of any engine (in the
// order added). A screenshot goes to the screenshot handler, which answers whether it wrote it.
void AddClearListener(std::function<void(EngineObject&)> listener);
void AddPresentListener(std::function<void(EngineObject&)> listener);
void NotifyClear(EngineObject& engine);
void NotifyPresent(EngineObject& engine);
// Called after a device start (InitWindowed, InitFullScreen) on the engine that started: the
// display layer puts its renderer on the engine's window there.
void SetDeviceStartHandler(std::function<void(EngineObject&)> handler);
void SetScreenshotHandler(std::function<bool(const std::string& path, int format)> handler);
bool TakeScreenshot(const std::string& path, int format);

// A loader's path through the current engine's search directories: the path itself when a memory
// source or a file of that name exists, else the first search directory that holds it, else the
// path unchanged. Backslashes become "/".
std::string ResolveEnginePath(const std::string& path);

// Angle conversions through the current engine's angle system.
float ToRadians(float engineAngle);
float FromRadians(float radians);

// The engine's own log. SetFile names the file (backslashes in the path become "/") and starts it
// afresh; Add appends the text and CR LF; nothing is written while no file is set.
class EngineLog {
 public:
  static bool SetFile(const std::string& path);
  static void Add(const std::string& text);
  // As Add once a file is set; a line from before that (start-up, before the engine names its
  // log) waits and opens the next file set.
  static void AddAtStart(const std::string& text);
  static const std::string& Path();
  static void Close();
};

}  // namespace platform::gfx
