/*
 * Declares a terrain object: ways to build or load the ground, place it, dress it with textures
 * and splatting layers, edit and read its heights, and pick or collide against it. The class adds
 * no data members, so an object holds only what CTVBaseClass gives it and its settings have to
 * live outside it. Objects come from the static create as shared pointers, and results that are
 * objects, such as collision results and shaders, come back the same way.
 */
#pragma once
// CTVLandscape: a class of the engine the game carries but never calls. The stand-in keeps what
// each setter gives and answers the matching getter with it (zeros otherwise); see
// platform/gfx/Carried.h. Arrays are used up to their own length.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/core/TVForward.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

class CTVLandscape : public CTVBaseClass {
 public:
  // Overrides a virtual of the base, so the right class name comes back even through a
  // CTVBaseClass pointer.
  std::string Internal_GetClass() const override { return "CTVLandscape"; }
  // Static and given a bare handle, so it can run when no CTVLandscape object is at hand.
  static int Internal_DestroyBM(TVHandle handle);

  static std::shared_ptr<CTVLandscape> create();
  int SetIndex(int index);
  int GetIndex();
  int GenerateTerrain(const std::string& heightmap, int precision, int width, int height, float x,
                      float y, float z, int smooth);
  int SetAffineLevel(int level);
  float GetHeight(float x, float z);
  cTV_3DVECTOR GetNormal(float x, float z);
  float GetSlope(float x, float z);
  float GetSlopeAngle(float x, float z);
  int Render();
  int SetLightingMode(int mode);
  int SetPosition(float x, float y, float z);
  int SetRotation(float x, float y, float z);
  int SetScale(float x, float y, float z);
  int SetMatrix(const cTV_3DMATRIX& matrix);
  int SetTexture(int texture, int chunk);
  int SetMaterial(int material, int chunk);
  int ExpandTexture(int texture, int x, int y, int width, int height);
  // The height comes last, after the x and z of the spot, unlike the x, y, z order of SetPosition.
  // All three are floats, so a swapped pair still compiles.
  int SetHeight(float x, float z, float height);
  int CreateEmptyTerrain(int precision, int width, int height, float x, float y, float z);
  int GetMaterial(int chunk);
  int GetTexture(int chunk);
  int SaveTerrainData(const std::string& file, int flags);
  int LoadTerrainData(const std::string& file);
  int SetTerrainChunkEnable(int chunk, int enable);
  int IsChunkVisible(int chunk);
  int SetDetailTextureScale(float u, float v);
  int SetPagingSystem(int enable, float distance);
  int TexGen_AddLayer(const std::string& source, int flags, int blend, float a, float b, float c,
                      float d, float e, float f2);
  int TexGen_ClearLayers();
  int TexGen_Generate(const std::string& file, const std::string& name, int size);
  int TexGen_GetCount();
  int TexGen_DeleteLayer(int layer);
  std::string TexGen_GetLayerSource(int layer);
  int FlushHeightChanges(int normals, int flags);
  int SetDetailTexture(int texture);
  int SetTextureScale(float u, float v, int chunk);
  int SetDetailMode(int mode);
  // A shared_ptr return can be declared while CTVCollisionResult is only forward declared, but a
  // caller that reads the result needs the full definition.
  std::shared_ptr<CTVCollisionResult> MousePick(int x, int y);
  std::shared_ptr<CTVCollisionResult> AdvancedCollide(const cTV_3DVECTOR& start,
                                                      const cTV_3DVECTOR& end);
  int DeleteAll();
  int IsActive();
  int SetCustomLightmap(int texture, int chunk);
  int SetHeightmapMode(int mode);
  int SetBlendingMode(int mode);
  int SetBlendingModeEx(int source, int destination);
  int SetAlphaTest(int enable, int reference);
  int SetTag(const std::string& tag);
  std::string GetTag();
  int SetUserData(int value);
  int GetUserData();
  // The lower-case first letter is part of the interface, here and in getName; the tag pair beside
  // them starts with a capital.
  int setName(const std::string& name);
  std::string getName();
  cTV_3DVECTOR GetPosition();
  cTV_3DMATRIX GetMatrix();
  cTV_3DVECTOR GetScale();
  int SetCullMode(int mode);
  // The span borrows the caller's floats and carries its own length beside width and height. A 4
  // by 3 block covers 12 heights, yet a shorter span limits what may be read.
  int SetHeightArray(int x, int y, int width, int height, std::span<const float> heights);
  int SetSplattingEnable(int enable, int flags);
  int AddSplattingTexture(int texture, float priority, float u, float v, float offsetU,
                          float offsetV);
  int SetSplattingTextureProperties(int layer, const cTV_3DVECTOR& scale, float a, float b, float c,
                                    float d, float e);
  int RemoveAllSplattingTextures();
  int ExpandSplattingTexture(int layer, int alphaTexture, int x, int y, int width, int height);
  int SetSplattingTexture(int layer, int texture);
  int ClearAllSplattingLayers();
  int EnableLOD(int enable, float distance, int flags);
  int OptimizeSplatting(int enable, int flags);
  int ComputeNormals(int flags);
  int SetSplattingMode(int mode, int flags);
  int SetProgressiveLOD(int enable);
  // Takes a raw untyped pointer, so the compiler checks nothing about the object behind it. The
  // shared_ptr that GetShader returns does not convert to it by itself; get() is needed.
  int SetShader(const void* shader);
  int GetChunkCount();
  int GetPrecision();
  int GetLandWidth();
  int GetLandHeight();
  int SetHeightArrayEx(int x, int y, int width, int height, const std::string& file);
  int FixSeams(const void* other);
  int SetClamping(int enable);
  int ReplaceSplattingTexture(int layer, int texture);
  int ReplaceSplattingAlpha(int layer, int alphaTexture);
  int Enable(int enable);
  int SetCollisionEnable(int enable);
  // Both corners are written through references, so the caller must supply two variables;
  // temporaries do not compile.
  int GetBoundingBox(cTV_3DVECTOR& min, cTV_3DVECTOR& max);
  float GetLandRealWidth();
  float GetLandRealHeight();
  int GetChunkIDFromPosition(const cTV_3DVECTOR& position);
  int GetChunkID(int x, int y);
  int SetTextureEx(int layer, int texture, int chunk);
  int GetTextureEx(int layer, int chunk);
  int RemoveSplattingTexture(int layer);
  int RemoveSplattingLayer(int layer);
  int IsVisible();
  cTV_3DVECTOR GetRotation();
  // The span is writable, unlike the one in SetHeightArray: the caller owns the buffer and sizes
  // it before the call.
  int GetHeightArray(int x, int y, int width, int height, std::span<float> heights);
  int Destroy();
  cTV_3DVECTOR GetInterpolatedNormal(float x, float z);
  std::shared_ptr<CTVShader> GetShader();
  int GetProgressiveLOD();
};
