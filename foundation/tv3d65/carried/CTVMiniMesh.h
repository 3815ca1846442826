/*
 * Declares a group of small mesh instances controlled through one object, with settings for the
 * whole group and others that name an item. The class has no data members, so it works through the
 * handle it inherits, and copying settings between objects is a matter for Duplicate. Create the
 * object first with the static create, then give it a source with CreateBillboard or
 * CreateFromMesh.
 */
#pragma once
// CTVMiniMesh: a class of the engine the game carries but never calls. The stand-in keeps what
// each setter gives and answers the matching getter with it (zeros otherwise); see
// platform/gfx/Carried.h. Arrays are used up to their own length.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/core/TVForward.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

class CTVMiniMesh : public CTVBaseClass {
 public:
  std::string Internal_GetClass() const override { return "CTVMiniMesh"; }
  // Needs no object, only the handle, which suits callers that hold nothing else.
  static int Internal_DestroyBM(TVHandle handle);

  static std::shared_ptr<CTVMiniMesh> create();
  int CreateBillboard(float width, float height, int centerHeight);
  int CreateFromMesh(const std::shared_ptr<CTVMesh>& mesh, int flags);
  int Render();
  int MeshDestroy();
  // Takes a reference to a vector, not a span, so no length comes with it and count is passed
  // separately.
  int SetPositionArray(int count, const cTV_3DVECTOR& positions);
  int SetRotationArray(int count, const cTV_3DVECTOR& rotations);
  int SetScaleArray(int count, const cTV_3DVECTOR& scales);
  int SetMatrixArray(int count, const cTV_3DMATRIX& matrices);
  int SetFadeOptions(int enable, float start, float end, int flags);
  int SetTexture(int texture);
  int SetMaterial(int material);
  int GetTexture();
  int GetMaterial();
  // The item comes last here, after the coordinates, but first in EnableMiniMesh; both orders
  // compile when mixed up.
  int SetPosition(float x, float y, float z, int item);
  cTV_3DVECTOR GetPosition(int item);
  int SetScale(float x, float y, float z, int item);
  cTV_3DVECTOR GetScale(int item);
  int SetRotation(float x, float y, float z, int item);
  cTV_3DVECTOR GetRotation(int item);
  int SetMatrix(const cTV_3DMATRIX& matrix, int item);
  cTV_3DMATRIX GetMatrix(int item);
  int SetMaxMeshCount(int count);
  int SetAlphaTest(int enable, int reference, int flags);
  int SetBlendingMode(int mode);
  int SetRotationMode(int mode);
  int SetCullMode(int mode);
  int Enable(int enable);
  int EnableMiniMesh(int item, int enable);
  // One byte per flag. The span only borrows the bytes, so they must stay valid during the call.
  int SetEnableArray(int count, std::span<const std::uint8_t> enabled);
  int SetColor(int color, int item);
  int GetColor(int item);
  int SetColorArray(int count, std::span<const int> colors);
  int SetColorMode(int mode);
  int SetGlobalPosition(float x, float y, float z);
  int SetAlphaSort(int enable);
  int SetClamping(int enable);
  // The first argument is ignored; the shared pointer decides what GetShader later returns.
  int SetShader(const void* effect, const std::shared_ptr<CTVShader>& shader);
  std::shared_ptr<CTVShader> GetShader();
  int SetTextureEx(int layer, int texture);
  int GetFirstDisabledMiniMesh();
  int IsMiniMeshEnabled(int item);
  int EnableFrustumCulling(int enable);
  std::shared_ptr<CTVMiniMesh> Duplicate(const std::string& name);
  int ComputeBoundings();
  // Results arrive through the references, so the int return is not the setting.
  int GetFadeOptions(int& enable, float& start, float& end, int& flags);
  int GetBoundingSphere(cTV_3DVECTOR& center, float& radius);
  int GetBoundingBox(cTV_3DVECTOR& min, cTV_3DVECTOR& max);
  cTV_3DVECTOR GetGlobalPosition();
  int GetAlphaTest(int& enable, int& reference, int& flags);
  int GetAlphaBlendingEx(int& enable, int& source, int& destination);
  std::string GetTag();
  int GetUserData();
  int SetUserData(int value);
  int SetTag(const std::string& tag);
  int GetItemTriangleCount(int item);
  int GetItemVertexCount(int item);
  int SetName(const std::string& name);
  std::string GetName();
  // local selects which of two separately kept results is read, and GetItemBoundingBox treats it
  // the same way.
  int GetItemBoundingSphere(int item, cTV_3DVECTOR& center, float& radius, int local);
  int GetItemBoundingBox(int item, cTV_3DVECTOR& min, cTV_3DVECTOR& max, int local);
};
