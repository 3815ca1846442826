#pragma once
// The process-wide graphics engine. Its class-wide file members are the engine's face of the
// data-files module (engine/files/DataFiles.h): an attached data archive takes precedence over a
// loose file of the same path on disk, names are looked up without regard to case, and writes
// always go to disk. The newest engine lends its `Archive` to that module; without an engine every
// read comes from the disk.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/files/Grid2D.h"
#include "foundation/tv3d65/core/TVForward.h"
#include "foundation/tv3d65/core/TVValueRecords.h"
#include "foundation/xml/XmlDocument.h"
#include "foundation/zipengine/DataStream.h"
#include "foundation/zipengine/MemoryBank.h"

#include <functional>
#include <vector>

class CTVGlobals;
class VelmorArchive;
class VelmorEngineCaps;
class VelmorGlowEffect;
class VelmorMaterial;
class VelmorResourceManager;
class VelmorTexture;
class Velmor3DEntity;
class Velmor3DActor;
class Velmor3DCamera;
class Velmor3DLight;
class Velmor3DMesh;
class VelmorBrush;
class VelmorBrushEffect;
class VelmorTextureAspectEffect;
class VelmorTextureEffect;
class VelmorPhysicsCollisionEvent;
class VelmorPhysicsMaterial;
class VelmorRigidBody;
class VelmorStaticBody;
class qnGUIEvent;
class qnGUIFont;
class qnGUISystem;

class VelmorGraphicsEngine {
 public:
  // Construction makes the object the class-wide singleton (the newest one wins).
  VelmorGraphicsEngine();
  ~VelmorGraphicsEngine();
  VelmorGraphicsEngine(const VelmorGraphicsEngine&) = delete;
  VelmorGraphicsEngine& operator=(const VelmorGraphicsEngine&) = delete;

  // The singleton, or nullptr when no engine exists.
  static VelmorGraphicsEngine* Get();

  // The program's base folder (absolute, ending in "/"). Archive indexes are keyed relative to it;
  // empty means the current directory.
  static const std::string& BaseFolder();
  static void SetBaseFolder(const std::string& folder);

  // The attached data archives; null before start-up and after shutdown.
  std::shared_ptr<VelmorArchive> Archive;
  // The 3D engine's global functions (memory data sources).
  std::shared_ptr<CTVGlobals> TVGlobals;

  // ---- File access: archives first, then disk ----
  // These keep their names for the engine's callers and forward to velmor::datafiles
  // (engine/files/DataFiles.h), which new readers use directly.

  // The parsed document, or null when the file is missing or does not parse (the parse error is
  // logged with file and line). Archived and disk files are both read as UTF-8; a leading
  // byte-order mark is skipped. No network access and no external entities.
  static velmor::XmlDocument ParseXMLDoc(const std::string& path);
  // A stream over the whole file, positioned at its start, or null.
  static std::unique_ptr<velmor::DataStream> ReadStream(const std::string& path);
  static std::unique_ptr<velmor::DataStream> ReadFile(const std::string& path);
  // Creates one folder on disk (its parent must exist). Always 0.
  static int CreateFolder(const std::string& path);
  // The file's size in bytes; -1 when neither the archives nor the disk hold it.
  static int GetFileSize(const std::string& path);
  // 2 = a folder on disk, 1 = a file (archive or disk), 0 = nothing.
  static int GetFileType(const std::string& path);
  // The whole file in a new bank of exactly its size; null when it cannot be read.
  static std::shared_ptr<velmor::MemoryBank> LoadBank(const std::string& path);

  // Grid files: exactly 4 x N x M bytes, little-endian, second index fastest, no header. The
  // array's dimensions must be set by the caller. Loading returns 0, or -1 (logged, array
  // unchanged) when the file is missing or its size does not match the array. Saving writes the
  // disk only (through a temporary file renamed over the old one) and returns 0, or -1 (logged)
  // when it fails.
  static int Load2DIntArray(velmor::Grid2D<std::int32_t>& array, const std::string& path);
  static int Load2DFloatArray(velmor::Grid2D<float>& array, const std::string& path);
  static int Save2DIntArray(const velmor::Grid2D<std::int32_t>& array, const std::string& path);
  static int Save2DFloatArray(const velmor::Grid2D<float>& array, const std::string& path);

  // A name that the 3D engine's loaders accept in place of a file name, for the bytes of an
  // archived file. Needs the engine's `TVGlobals` (a RuntimeError without it).
  static std::string CreateDataSourceFromStream(const ZipRamStream& memoryStream);
  static std::string CreateDataSourceFromBank(const velmor::MemoryBank& bank);

  // The disk name a data path refers to: the path itself when it exists, else the existing entry
  // that matches it without regard to case, folder by folder; the path with forward slashes when
  // nothing matches (so a new file keeps the name it was asked for).
  static std::string ResolveDiskPath(const std::string& path);

  // ==== Start-up, shutdown, frame, facade, 2D and display modes ====
  // Fields keep their construction values here, so construction only has to set the singleton.

  using Function = std::function<int()>;
  using FileFunction = std::function<int(const std::string&)>;

  static constexpr float QuatToEulerAccuracy = 0.001f;
  static constexpr float StandardAspectRatio = 1.3333334f;
  static constexpr float Gravity = -10.0f;
  static constexpr int ActorSourceByExtension = 0;
  static constexpr int ActorSourceTVA = 1;
  static constexpr int ActorSourceX = 2;

  int RenderingDisabled = 0;
  std::shared_ptr<VelmorEngineCaps> EngineCaps;
  Function RenderCallback;
  Function HandlePhysicsEventsCallback;
  // The GUI system the host started in InitGUI (null without one). The engine only hands it back
  // to the host's GUI calls: everything it asks of the game and the GUI goes through the host.
  std::shared_ptr<qnGUISystem> gui;
  std::shared_ptr<VelmorGlowEffect> GlowEffect;
  std::shared_ptr<VelmorResourceManager> ResourceManager;
  int ShadowRenderingEnabled = 1;
  Function PostRenderCallback;
  Function QuitHook;
  std::shared_ptr<CTVEngine> TVEngine;
  std::shared_ptr<CTVWindow> TVWindow;
  std::shared_ptr<CTVScene> TVScene;
  std::shared_ptr<CTVLightEngine> TVLightEngine;
  std::shared_ptr<CTVMaterialFactory> TVMaterialFactory;
  std::shared_ptr<CTVTextureFactory> TVTextureFactory;
  std::shared_ptr<CTVCameraFactory> TVCameraFactory;
  std::shared_ptr<CTVMathLibrary> TVMaths;  // not used: TVMathLibrary serves
  std::shared_ptr<CTVScreen2DImmediate> TVScreen2D;
  std::shared_ptr<CTVScreen2DText> TVText2D;
  std::shared_ptr<CTVInputEngine> TVInputEngine;
  std::shared_ptr<CTVAtmosphere> TVAtmosphere;  // not used
  std::shared_ptr<CTVDeviceInfo> TVDeviceInfo;
  std::shared_ptr<CTVMathLibrary> TVMathLibrary;
  std::shared_ptr<CTVPackage> TVPackage;
  std::shared_ptr<CTVPhysics> TVPhysics;
  int DevMode = 0;
  int gWidth = 0, gHeight = 0;
  int gBPP = 0;
  int gWindowed = 0;
  int gVSync = 0;
  int gAntiAliasing = 0;  // never written: the settings keep the choice
  int gFiltering = 0;     // never written: the settings keep the choice
  int UMSTargetAreaX = 0, UMSTargetAreaY = 0, UMSTargetAreaWidth = 0, UMSTargetAreaHeight = 0;
  int UMSAdjustmentRequired = 0;
  float VirtualScreenResX = 0.0f, VirtualScreenResY = 0.0f;
  float gAspectRatio = 0.0f;
  int WindowHandle = 0;
  std::string ScreenshotPathAndFilename;
  int ScreenshotFormat = 0;
  int TakeScreenshotNextFrame = 0;
  FileFunction TakeScreenshotCallback;

  // Class-wide scratch records: the entity layer and picking overwrite them freely and copy results
  // out before returning. Made by start-up, zeroed again by Shutdown.
  static cTV_3DMATRIX ScratchMatrix;
  static cTV_3DVECTOR ScratchVector[3];
  static cTV_3DQUATERNION ScratchQuaternion[4];
  static cTV_COLOR ScratchColor;
  static std::shared_ptr<VelmorMaterial> DefaultMaterial;
  // 1 once any entity has glowed; never reset. Gates both glow passes of the frame.
  static int AnyGlow;

  // ---- Start-up and shutdown ----
  int Initialize(const std::string& baseFolder, int width, int height, int windowed, int bpp,
                 int vsync, int textures32, int antiAliasingIndex, int filteringIndex,
                 Function suspendCallback, Function resumeCallback);
  // Start-up inside a window the host owns (developer mode).
  int InitDev(const std::string& baseFolder, int windowHandle, int width, int height, int windowed,
              int bpp, int vsync, int textures32, int filteringIndex);
  int InitGUI();
  // Shutdown then ReleaseAll, once each and only after start-up.
  int Shutdown();
  int ReleaseAll();
  int CheckForLeftovers();
  int SetRenderCallback(Function f);
  int SetHandlePhysicsEventsCallback(Function f);
  int SetQuitHook(Function f);
  int SetPostRenderCallback(Function f);
  int EnableShadowRendering();
  int DisableShadowRendering();
  int TellGUIToRedraw();
  // Nothing in the game calls it; it keeps the engine's facade whole.
  int GUIInitialize();
  // The GUI's event queue and fonts, reached through the host (null where it has no GUI): the
  // queue's oldest event, left on it or taken off; a font loaded from its glyph and image files,
  // or made from an installed typeface.
  std::shared_ptr<qnGUIEvent> GUIPeekEvent();
  std::shared_ptr<qnGUIEvent> GUIPollEvent();
  std::shared_ptr<qnGUIFont> GUILoadFont(const std::string& glyphFile,
                                         const std::string& textureFile,
                                         const std::string& fontName);
  std::shared_ptr<qnGUIFont> GUICreateFont(const std::string& typeface, const std::string& name,
                                           int size, int bold, int underline, int italic,
                                           int antialias);
  // Appends to the 3D engine's own log, "GEDebug.txt" in the data folder.
  int AddToLog(const std::string& text);

  // ---- World update and frame ----
  int CaptureWorld_Begin();
  int CaptureWorld_End();
  // 1 when the queue was empty and the window is active; 0 after dispatching one message, while
  // inactive, and for good after the quit message (the quit hook is called first then).
  int UpdateTVWindow();
  int UpdateInput(float delta);
  // One pass: 0 (nothing stepped) while the window still has messages to pump.
  int UpdateWorld(float delta, int physicsOn);
  int HandlePhysicsEvents();
  int UpdateAllParticles(float delta);
  int RenderAllParticles();
  int RenderWorld(float alpha);
  // The next frame saves the back buffer to file (format: the 3D engine's image format, 3 = PNG)
  // and then calls callback with the file, when the save succeeded.
  int TakeScreenshot(const std::string& file, int format, FileFunction callback);
  int ReallyTakeScreenshot(const std::string& file, int format);
  // Test seam: told the name of every pass of RenderWorld as it runs (unset in the game).
  static std::function<void(const char* pass)> FramePassObserver;

  // ---- Maths, picking, input and physics ----
  static cTV_3DVECTOR MultiplyVectorByQuat(const cTV_3DVECTOR& v, const cTV_3DQUATERNION& q);
  int RotateVectorByQuaternion(cTV_3DVECTOR& v, const cTV_3DQUATERNION& q);
  static int QuatToEuler(const cTV_3DQUATERNION& q, cTV_3DVECTOR& out);
  float GetDistance3D(float x1, float y1, float z1, float x2, float y2, float z2);
  cTV_3DVECTOR MoveAroundPoint(const cTV_3DVECTOR& point, float a, float b, float c);
  // Nothing in the game calls it; it keeps the engine's facade whole.
  int QuaternionFromRotationMatrix(cTV_3DQUATERNION& q, const cTV_3DMATRIX& m);
  int SlerpQuaternion(cTV_3DQUATERNION& out, const cTV_3DQUATERNION& q1, const cTV_3DQUATERNION& q2,
                      float t);
  // Nothing in the game calls it; it keeps the engine's facade whole.
  int MultiplyQuaternions(cTV_3DQUATERNION& out, const cTV_3DQUATERNION& a,
                          const cTV_3DQUATERNION& b);
  // Direction v out of orientation `from` and into orientation `to`; null skips that half.
  cTV_3DVECTOR TFormVectorcTV(const cTV_3DVECTOR& v, const cTV_3DQUATERNION* from,
                              const cTV_3DQUATERNION* to);
  // The same with the entities' orientations; null means world space.
  cTV_3DVECTOR TFormVector(const cTV_3DVECTOR& v, Velmor3DEntity* fromEntity,
                           Velmor3DEntity* toEntity);
  // Nothing in the game calls these; they keep the engine's facade whole.
  cTV_3DVECTOR ReOrientPoint(const cTV_3DVECTOR& v, Velmor3DEntity* fromEntity,
                             Velmor3DEntity* toEntity);
  cTV_3DVECTOR TFormNormal(const cTV_3DVECTOR& v, Velmor3DEntity* fromEntity,
                           Velmor3DEntity* toEntity);
  cTV_3DVECTOR TFormPoint(const cTV_3DVECTOR& p, Velmor3DEntity* fromEntity,
                          Velmor3DEntity* toEntity);

  int SetCamera(const std::shared_ptr<CTVCamera>& camera);
  std::shared_ptr<CTVCamera> GetCamera();
  // Nothing in the game calls it; it completes the class's operations.
  int SimpleLinePick(float x1, float y1, float z1, float x2, float y2, float z2, int objectTypes,
                     int testType);
  // The nearest hit, or null when the ray hits nothing.
  std::shared_ptr<cTV_COLLISIONRESULT> ComplexLinePick(float x1, float y1, float z1, float x2,
                                                       float y2, float z2, int objectTypes,
                                                       int testType);
  int MousePickTo(const std::shared_ptr<CTVCollisionResult>& result, int objectTypes, int testType);
  int GetMousePickGroundPlaneIntersection(int x, int y, float& X, float& Z);
  int GetMousePickYPlaneIntersection(int x, int y, float planeY, float& X, float& Z);
  int Project3DPointTo2D(float x, float y, float z, float& sx, float& sy);
  int KeyDown(int code);
  int KeyJustPressed(int code);
  int SetMousePosition(int x, int y);
  int GetMousePosition(int& x, int& y);
  int GetMouseState(int& x, int& y, int& b1, int& b2, int& b3, int& b4, int& roll);
  int InitializePhysics();
  int ShutdownPhysics();
  int UpdatePhysics(float dt);
  // Nothing in the game calls it; it keeps the engine's facade whole.
  int UpdatePhysicsFixedStep(float dt, float step);
  int RenderDebugInfo(int flag);
  // Nothing in the game calls these; they keep the engine's facade whole.
  int PhysicsExplosion(const cTV_3DVECTOR& position, float f1, float f2, int n, float f3);
  int SetPhysicsSolverModel(int model);
  int SetPhysicsFrictionModel(int model);
  int SetPhysicsWorldSize(const cTV_3DVECTOR& min, const cTV_3DVECTOR& max);
  int SetPhysicsGlobalGravity(const cTV_3DVECTOR& gravity);

  int CountPhysicsEvents();
  int GetPhysicsEventType(int index);
  // Nothing in the game calls it; it keeps the engine's facade whole.
  int GetActivePhysicsBodyCount();
  int GetPhysicsBodyCount();
  // Nothing in the game calls it; it keeps the engine's facade whole.
  int GetPhysicsMemoryUsed();

  // ---- 2D drawing, text and the 4:3 target area ----
  int Begin2D();
  int End2D();
  int BeginText();
  int EndText();
  int IntFromRGBA(float r, float g, float b, float a);
  int RGBAFromInt(int c, float& r, float& g, float& b, float& a);
  // Nothing in the game calls these; they keep the engine's facade whole.
  int GetDrawingScaleFactor(float& x, float& y);
  int PixelCoordinatesFromGUIPos(float x, float y, int& px, int& py);

  int GetVirtualScreenResolution(int& w, int& h);
  int GetUMSBorderSize(int& x, int& y);
  // Centres a 4:3 area on screens of another shape and narrows the viewport to it.
  int EnableUniversalMonitorSupport();
  int DrawTexture2D(const VelmorTexture& texture, float x1, float y1, float x2, float y2, int c1,
                    int c2, int c3, int c4, float u1, float v1, float u2, float v2);
  int DrawDisabledTexture2D(const VelmorTexture& texture, float x1, float y1, float x2, float y2,
                            int c1, int c2, int c3, int c4, float u1, float v1, float u2, float v2);
  int DrawTexture2DScaledAndOffset(const VelmorTexture& texture, float x1, float y1, float x2,
                                   float y2, int c1, int c2, int c3, int c4, float u1, float v1,
                                   float u2, float v2);
  int DrawTexture2DAbsolute(const VelmorTexture& texture, float x1, float y1, float x2, float y2,
                            int c1, int c2, int c3, int c4, float u1, float v1, float u2, float v2);
  int DrawTexture2DRotated(const VelmorTexture& texture, float angle, float x1, float y1, float x2,
                           float y2, int c1, int c2, int c3, int c4, float u1, float v1, float u2,
                           float v2);
  int DrawDisabledTexture2DRotated(const VelmorTexture& texture, float angle, float x1, float y1,
                                   float x2, float y2, int c1, int c2, int c3, int c4, float u1,
                                   float v1, float u2, float v2);
  int DrawColor2D(float x1, float y1, float x2, float y2, int colour);
  // Nothing in the game calls it; it keeps the engine's facade whole.
  int DrawDisabledColor2D(float x1, float y1, float x2, float y2, int colour);
  int DrawColor2DRotated(float x, float y, float w, float h, float angle, int colour);
  int DrawDisabledColor2DRotated(float x, float y, float w, float h, float angle, int colour);
  int DrawText2D(const std::string& text, float x, float y, int colour, int font);
  int DrawText2DAbsolute(const std::string& text, float x, float y, int colour, int font);
  int GetText2DSize(const std::string& text, int font, float& width, float& height);

  // ---- Display, anti-aliasing and filtering modes ----
  int SwitchToWindowed(int width, int height, int bpp);
  int SwitchToFullscreen(int width, int height, int bpp);
  int ChangeWindowedResolution(int width, int height);
  int ChangeFullscreenResolution(int width, int height, int bpp);
  int CountAvailableDisplayModes();
  int GetDisplayModeInfo(int index, int& width, int& height, int& format, std::string& text);
  int GetDisplayMode();
  int SetDisplayMode(int index, int& width, int& height, int& format);
  int CountAvailableFilteringModes();
  std::string GetFilteringModeInfo(int index);
  int CountAvailableAntiAliasModes();
  int GetAntiAliasModeInfo(int index);
  int EnableVSync();
  int DisableVSync();
  int SetAntiAliasing(int samples);
  int SetAnisotropicFiltering(int level);
  int SetBilinearFiltering();
  int SetTrilinearFiltering();
  // ==== Resource loaders and object factories ====
  // Loaders ask the resource manager first, then the attached archives (an archived file reaches
  // the 3D engine as a memory data source), then the disk; what they load they register there.
  // A file the 3D engine cannot read still gives an object (with an empty handle or no groups).

  std::shared_ptr<VelmorTexture> LoadTexture(const std::string& file, const std::string& name);
  std::shared_ptr<VelmorTexture> LoadTextureFromFile(const std::string& source,
                                                     const std::string& name);
  std::shared_ptr<VelmorTexture> LoadTextureWithAlphaChannel(const std::string& file,
                                                             const std::string& name);
  std::shared_ptr<VelmorTexture> LoadTextureWithAlphaChannelFromFile(const std::string& source,
                                                                     const std::string& name);
  // The factor is passed down but the 3D engine always receives 32.0.
  std::shared_ptr<VelmorTexture> LoadBumpTexture(const std::string& file, const std::string& name,
                                                 float factor);
  std::shared_ptr<VelmorTexture> LoadBumpTextureFromFile(const std::string& source,
                                                         const std::string& name, float factor);
  std::shared_ptr<VelmorTexture> LoadVolumeTexture(const std::string& file,
                                                   const std::string& name);
  std::shared_ptr<VelmorTexture> LoadVolumeTextureFromFile(const std::string& source,
                                                           const std::string& name);
  std::shared_ptr<VelmorTexture> LoadDUDVTexture(const std::string& file, const std::string& name);
  std::shared_ptr<VelmorTexture> LoadDUDVTextureFromFile(const std::string& source,
                                                         const std::string& name);
  std::shared_ptr<VelmorTexture> LoadCubeTexture(const std::string& file, const std::string& name);
  std::shared_ptr<VelmorTexture> LoadCubeTextureFromFile(const std::string& source,
                                                         const std::string& name);
  std::shared_ptr<VelmorTexture> CreateTexture(const std::string& name, int width, int height,
                                               int v);
  std::shared_ptr<VelmorTexture> ReloadTexture(const std::string& file, const std::string& name);
  std::shared_ptr<VelmorTexture> ReloadAlphaTexture(const std::string& file,
                                                    const std::string& name);
  std::shared_ptr<VelmorTexture> ReloadBumpTexture(const std::string& file,
                                                   const std::string& name);
  std::shared_ptr<VelmorTexture> ReloadCubeTexture(const std::string& file,
                                                   const std::string& name);
  std::shared_ptr<VelmorTexture> ReloadDUDVTexture(const std::string& file,
                                                   const std::string& name);
  std::shared_ptr<VelmorTexture> ReloadVolumeTexture(const std::string& file,
                                                     const std::string& name);
  int ForceablyReloadTexture(const std::string& file);
  int ForceablyReloadBumpTexture(const std::string& file);
  int ForceablyReloadVolumeTexture(const std::string& file);
  int ForceablyReloadCubeTexture(const std::string& file);
  int ForceablyReloadDUDVTexture(const std::string& file);
  int ForceablyReloadTextureWithAlphaChannel(const std::string& file);
  // The texture's pixels as [width, height] packed colours.
  velmor::Grid2D<std::int32_t> GetTextureArray(const VelmorTexture& texture);
  int GetPixelArray(const VelmorTexture& texture, int x, int y, int width, int height,
                    velmor::Grid2D<std::int32_t>& array);

  std::shared_ptr<CTVRenderSurface> CreateRenderSurface(int width, int height, int flag);
  // Nothing in the game calls it; it keeps the engine's facade whole.
  std::shared_ptr<CTVRenderSurface> Create2DRenderSurface(int width, int height, int flag);
  std::shared_ptr<CTVRenderSurface> CreateAlphaRenderSurface(int width, int height, int flag);
  // Nothing in the game calls it; it keeps the engine's facade whole.
  std::shared_ptr<CTVRenderSurface> Create2DAlphaRenderSurface(int width, int height, int flag);

  std::shared_ptr<Velmor3DMesh> LoadMesh(const std::string& file, const std::string& name, int a,
                                         int b);
  std::shared_ptr<Velmor3DMesh> LoadMeshFromFile(const std::string& source, const std::string& file,
                                                 const std::string& name, int a, int b);
  // Null when an archived actor has an extension other than TVA or X.
  std::shared_ptr<Velmor3DActor> LoadActor(const std::string& file, const std::string& name, int a,
                                           int b);
  std::shared_ptr<Velmor3DActor> LoadActorFromFile(const std::string& source,
                                                   const std::string& file, const std::string& name,
                                                   int a, int b, int sourceKind);
  std::shared_ptr<Velmor3DMesh> CreateBox(float width, float height, float depth, int flag);
  std::shared_ptr<Velmor3DMesh> CreateSphere(float radius, int slices, int stacks,
                                             const std::string& name);
  std::shared_ptr<Velmor3DMesh> CreateCone(float radius, float height, int slices, int flag);
  std::shared_ptr<Velmor3DMesh> CreateCylinder(float radius, float height, int slices, int flag);
  std::shared_ptr<Velmor3DMesh> CreateMesh(const std::string& name);
  std::shared_ptr<Velmor3DMesh> CreateMeshPivot(const std::string& name);
  std::shared_ptr<Velmor3DMesh> CreateBulletTrailMesh();

  std::shared_ptr<VelmorBrush> CreateBrush();
  // A brush read from one brush element, or from a single-brush file (null when it is missing or
  // does not parse).
  std::shared_ptr<VelmorBrush> CreateBrushFromNode(const xmlNode* node);
  std::shared_ptr<VelmorBrush> ImportBrushFromFile(const std::string& file);
  // The brush effect of a type id (null for an unknown one), a new stage texture effect, and an
  // aspect effect of a kind (1 to 4, else null) with its current value and four values.
  std::shared_ptr<VelmorBrushEffect> CreateBrushEffect(int type);
  // Nothing in the game calls these; they keep the engine's facade whole.
  std::shared_ptr<VelmorTextureEffect> CreateTextureEffect();
  std::shared_ptr<VelmorTextureAspectEffect> CreateTextureAspectEffect(int kind, float a, float b,
                                                                       float c, float d, float e);

  std::shared_ptr<VelmorMaterial> CreateMaterial(const std::string& name);
  std::shared_ptr<VelmorMaterial> CreateDefaultMaterial();
  std::shared_ptr<VelmorMaterial> CloneDefaultMaterial();
  std::shared_ptr<Velmor3DCamera> CreateCamera(const std::string& name);
  std::shared_ptr<Velmor3DLight> CreatePointLight(float x, float y, float z, float r, float g,
                                                  float b, float range, const std::string& name,
                                                  float specular);
  std::shared_ptr<Velmor3DLight> CreateDirectionalLight(float dx, float dy, float dz, float r,
                                                        float g, float b, const std::string& name,
                                                        float specular);
  std::shared_ptr<Velmor3DLight> CreateSpotLight(float px, float py, float pz, float dx, float dy,
                                                 float dz, float r, float g, float b, float f1,
                                                 float f2, float f3, const std::string& name,
                                                 float specular);
  // Nothing in the game calls these; they keep the engine's facade whole.
  cTV_3DVECTOR CreateVector3D(float x, float y, float z);
  cTV_3DQUATERNION CreateQuaternion(float x, float y, float z, float w);
  cTV_COLOR CreateColor(float r, float g, float b, float a);
  int CreateIntColor(float r, float g, float b, float a);

  std::shared_ptr<CTVParticleSystem> CreateParticleSystem(const std::string& name);
  // Arrays of n empty elements.
  // Nothing in the game calls these; they keep the engine's facade whole.
  std::vector<std::shared_ptr<cTV_PARTICLEEMITTER_KEYFRAME>> CreateParticleEmitterKeyFrameArray(
      int n);
  std::vector<std::shared_ptr<cTV_PARTICLE_KEYFRAME>> CreateParticleKeyFrameArray(int n);
  // Compile failures are logged as serious errors; the shader is returned either way.
  std::shared_ptr<CTVShader> LoadShader(const std::string& file, const std::string& name);

  // ---- Physics bodies, materials and collision events ----
  // The factories and the event answer null without a physics world.
  std::shared_ptr<VelmorPhysicsCollisionEvent> GetPhysicsCollisionEvent(int index);
  std::shared_ptr<VelmorRigidBody> CreateRigidBody(float mass);
  std::shared_ptr<VelmorRigidBody> CreateRigidBodyFromMesh(const Velmor3DMesh& mesh, float mass,
                                                           int a, int b);
  std::shared_ptr<VelmorStaticBody> CreateStaticBodyFromMesh(const Velmor3DMesh& mesh, int a,
                                                             int b);
  int CountPhysicsMaterials();
  // Index: 0 <= index < the library's array length (not checked further).
  std::shared_ptr<VelmorPhysicsMaterial> GetPhysicsMaterialByIndex(int index);
  std::shared_ptr<VelmorPhysicsMaterial> GetPhysicsMaterialByName(const std::string& name);
  std::shared_ptr<VelmorPhysicsMaterial> CreatePhysicsMaterial(const std::string& name);
  std::shared_ptr<VelmorPhysicsMaterial> ImportPhysicsMaterialFromFile(const std::string& file);
  // The material library file ("Materials/MaterialLibrary.xml"): see VelmorPhysicsMaterial.
  static int LoadPhysicsMaterialLibrary();
  static int SavePhysicsMaterialLibrary();
  // A material from a library element, taken into the library under its own group.
  std::shared_ptr<VelmorPhysicsMaterial> CreatePhysicsMaterialFromNode(const xmlNode* node);
};
