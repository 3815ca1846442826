#pragma once
// Dynamic shadows from one directional light: an orthographic shadow map fitted every frame around
// what the view camera sees. A class of class-wide functions and state, never instantiated. The
// game sets it up when a mission enters game mode (and when shadows are switched on), the frame
// runs Update as its shadow pass, brushes take their shadow textures through UpdateBrush, and
// Shutdown releases it all.
//
// Soft shadows add a receiver pass and a two-pass blur (horizontal, vertical) of the shadow
// texture; hard shadows use the depth map directly. What the pass needs of the level (the visible
// box, the objects' shadow parameters, the receivers) comes through the engine host.

#include <memory>

#include "foundation/tv3d65/core/TVValueRecords.h"

class CTVRenderSurface;
class CTVShader;
class Velmor3DCamera;
class VelmorBrush;
class VelmorTexture;

class VelmorShadowMappingSystem {
 public:
  // Declared with the others; no step uses it.
  static constexpr float BoxSizeTolerance = 1.05f;
  // The lowest top of the fitted box.
  static constexpr float DefaultMaxMapHeight = 12.0f;
  static constexpr int BLUR_SOFT = 1;
  static constexpr int BLUR_SOFTEST = 2;

  // (Re)creates the surfaces, texture wrappers, shadow camera and blur shaders, remembers the view
  // camera and sets the light. With linkNow 1 it also applies the soft-shadow choice and links the
  // level's objects; otherwise the first Update does.
  static int Setup(int linkNow, float lx, float ly, float lz,
                   const std::shared_ptr<Velmor3DCamera>& viewCamera, int width, int height);
  static int SetLightDirection(float x, float y, float z);
  // The frame's shadow pass; nothing before Setup.
  static int Update();
  // Puts the depth texture (and with soft shadows the shadow texture) into the brush stages its
  // effect names.
  static int UpdateBrush(VelmorBrush& brush);
  static int EnableSoftShadows();
  static int DisableSoftShadows();
  // With a level loaded: soft shadows on unless the shadows setting is hard.
  static int HandleSoftShadows();
  static int UseSoftBlur();
  static int UseSoftestBlur();
  static int SetDepthRendering();
  static int StartShadowMapRendering();
  static int EndShadowMapRendering();
  // With a level loaded, every area and every shadow-receiving entity takes the shadow textures.
  static int LinkObjectsToShadows();
  // Releases what exists; safe to call again, and before any Setup.
  static int Shutdown();

  // The fitting arithmetic of one Update, apart from the engine objects: the visible box (raised
  // to DefaultMaxMapHeight, lowered to 0), turned into light space, gives the camera's position,
  // its orthographic size and its far plane.
  struct Fit {
    cTV_3DVECTOR Centre, CameraPosition;
    float SizeX = 0, SizeY = 0, SizeZ = 0;
    float IsometricSize = 0, FarPlane = 0;
  };
  static Fit FitToBox(cTV_3DVECTOR min, cTV_3DVECTOR max, const cTV_3DVECTOR& lightDirection,
                      const cTV_3DQUATERNION& inverseLightRotation);
  // The rotation that turns +Z onto the unit direction d.
  static cTV_3DQUATERNION RotationFromZ(const cTV_3DVECTOR& d);

  // ---- Class-wide state ----
  static int SetupDone;
  static int FirstUpdateDone;
  static int SoftShadows;
  static int BlurMode;
  static cTV_3DVECTOR LightDirection;
  static cTV_3DQUATERNION LightRotation;
  static cTV_3DQUATERNION InverseLightRotation;
  static std::shared_ptr<CTVRenderSurface> DepthSurface, ShadowSurface, BlurSurface;
  // Made and released with the others; nothing draws into them.
  static std::shared_ptr<CTVRenderSurface> SpareSurface1, SpareSurface2;
  static std::shared_ptr<VelmorTexture> DepthTexture;
  static std::shared_ptr<VelmorTexture> ShadowTexture;
  static std::shared_ptr<Velmor3DCamera> ShadowCamera;
  static std::shared_ptr<Velmor3DCamera> ViewCamera;
  static std::shared_ptr<CTVShader> Blur4Shader, Blur5Shader;
  // Zero until the first Update; the areas' and entities' shadow updates read the second.
  static cTV_3DMATRIX LightViewMatrix;
  static cTV_3DMATRIX LightViewProjectionMatrix;
  // The casters' brushes, fetched by the game after Setup.
  static std::shared_ptr<VelmorBrush> ShadowCasterBrush, ActorShadowCasterBrush,
      AlphaTestedShadowCasterBrush;
  // The loaded level's MaxMapHeight; a level load also clears FirstUpdateDone, so the one-time
  // work of the first Update runs again for it.
  static float MapHeight;

  static void ResetClassState();
};
