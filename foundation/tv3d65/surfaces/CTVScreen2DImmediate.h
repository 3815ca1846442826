#pragma once
// Immediate 2D drawing of the engine: lines, boxes, circles, ellipses, triangles, points, textured
// quads and sprites, custom vertex lists, full-screen shader quads, backgrounds, recorded draw
// lists and 2D settings. Every drawing and settings call is recorded with its exact arguments in
// the frame's draw log of the stand-in (platform/gfx/Draw2D.h), against the current target.
// Colours are packed ARGB Ints; in the corner colours of textured quads -1 is white and -2 repeats
// the first corner.

#include <memory>
#include <span>
#include <string>

#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/core/TVForward.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

class CTVScreen2DImmediate : public CTVBaseClass {
 public:
  std::string Internal_GetClass() const override { return "CTVScreen2DImmediate"; }
  static int Internal_DestroyBM(TVHandle handle);

  static std::shared_ptr<CTVScreen2DImmediate> create();
  int Draw_FilledEllipse(float x, float y, float radiusX, float radiusY, int color);
  int Draw_Ellipse(float x, float y, float radiusX, float radiusY, int color);
  int Draw_Circle(float x, float y, float radius, int segments, int color);
  int Draw_Triangle(float x1, float y1, float x2, float y2, float x3, float y3, int color);
  int Draw_Box(float x1, float y1, float x2, float y2, int color);
  int Draw_Texture(int texture, float x1, float y1, float x2, float y2, int color1 = -1,
                   int color2 = -2, int color3 = -2, int color4 = -2, float u1 = 0, float v1 = 0,
                   float u2 = 1, float v2 = 1);
  int Draw_Sprite(int texture, float x, float y, int color = -1);
  // The rectangle centred on (x, y), turned by `angle` degrees.
  int Draw_TextureRotated(int texture, float x, float y, float width, float height, float angle,
                          int color1 = -1, int color2 = -2, int color3 = -2, int color4 = -2,
                          float u1 = 0, float v1 = 0, float u2 = 1, float v2 = 1);
  int Draw_Line(float x1, float y1, float x2, float y2, int color1 = -1, int color2 = -2);
  int Draw_Line3D(float x1, float y1, float z1, float x2, float y2, float z2, int color1 = -1,
                  int color2 = -2);
  int Draw_FilledTriangle(float x1, float y1, float x2, float y2, float x3, float y3, int color);
  int Draw_FilledCircle(float x, float y, float radius, int segments, int color);
  int Draw_FilledBox(float x1, float y1, float x2, float y2, int color);
  int Draw_CustomWithShader(const std::shared_ptr<CTVShader>& shader, int primitive,
                            std::span<const cTV_CUSTOM2DVERTEX> vertices, int vertexCount,
                            int texture1, int texture2, int texture3, int texture4);
  int Draw_Custom(int texture, int primitive, std::span<const cTV_CUSTOM2DVERTEX> vertices,
                  int vertexCount);
  // Replays a recorded list into the log.
  int Draw_Recorded(int list);
  int Load_Background(const std::string& path, int flags = 0);
  int Draw_Background(int background);
  int Delete_Background(int background);
  int Settings_SetClamping(int enable);
  int Settings_SetAlphaTest(int enable, int reference = 128);
  int Settings_SetAlphaBlending(int enable, int mode = 1);
  int Settings_SetAlphaBlendingEx(int enable, int source, int destination);
  int Settings_SetTextureFilter(int filter);
  int Settings_SetAutoDrawBackground(int enable);
  // The new list's number (0 when no recording was open).
  int Action_RecordEnd();
  int Action_RecordStart();
  int Action_End2D();
  int Action_Begin2D();
  // Projects through the current camera and viewport; 1 when the point is in front of the camera.
  int Math_3DPointTo2D(const cTV_3DVECTOR& point, float& x, float& y, int flags = 0);
  // Draws the texture and answers 1 when the mouse is over it.
  int Draw_RollOver(int texture, float x, float y, int color, int overColor);
  int Draw_RollOverEx(int texture, float x1, float y1, float x2, float y2, int color,
                      int overColor);
  int Settings_Set3DLineParameters(float width, float depthBias);
  int Draw_FullscreenQuadWithShader(const std::shared_ptr<CTVShader>& shader, float u1, float v1,
                                    float u2, float v2, int texture1 = 0, int texture2 = 0);
  int Draw_Point(float x, float y, int color);
  int Draw_SpriteScaled(int texture, float x, float y, int color, float scaleX, float scaleY);
  int Action_RecordDelete(int list);
  int Settings_GetTextureFilter();
  int Settings_GetAlphaBlendingEx(int& enable, int& source, int& destination);
  int Settings_GetAlphaTest(int& enable, int& reference);
  int Draw_TextureRotatedEx(int texture, float x, float y, float width, float height, float angle,
                            float centerX, float centerY, int color1 = -1, int color2 = -2,
                            int color3 = -2, int color4 = -2, float u1 = 0, float v1 = 0,
                            float u2 = 1, float v2 = 1);
  int Draw_Box3D(const cTV_3DVECTOR& min, const cTV_3DVECTOR& max, int color);
  int Draw_Box3DEx(const cTV_3DVECTOR& min, const cTV_3DVECTOR& max, const cTV_3DMATRIX& matrix,
                   int color);
};
