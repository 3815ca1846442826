#pragma once
// CTVNode: a class of the engine the game carries but never calls. The stand-in keeps what
// each setter gives and answers the matching getter with it (zeros otherwise); see
// platform/gfx/Carried.h. Arrays are used up to their own length.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/core/TVForward.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

class CTVNode : public CTVBaseClass {
 public:
  std::string Internal_GetClass() const override { return "CTVNode"; }
  static int Internal_DestroyBM(TVHandle handle);

  static std::shared_ptr<CTVNode> Create();
  int GetIndex();
  int SetPosition(float x, float y, float z);
  int SetRotation(float x, float y, float z);
  int SetScale(float x, float y, float z);
  cTV_3DVECTOR GetPosition();
  cTV_3DVECTOR GetRotation();
  cTV_3DMATRIX GetRotationMatrix();
  cTV_3DMATRIX GetMatrix();
  int MoveRelative(float forward, float up, float right);
  int RotateX(float angle);
  int RotateY(float angle);
  int RotateZ(float angle);
  int SetMatrix(const cTV_3DMATRIX& matrix);
  int SetRotationMatrix(const cTV_3DMATRIX& matrix);
  cTV_3DVECTOR GetAbsolutePosition();
  cTV_3DMATRIX GetAbsoluteMatrix();
  int RotateAxis(const cTV_3DVECTOR& axis, float angle, int relative);
  int AttachTo(int objectType, int objectIndex, int subIndex);
  int SetParent(int objectType, int objectIndex, int subIndex);
  int SetParentEx(int objectType, int objectIndex, int subIndex, int flags);
  int LookAtPoint(const cTV_3DVECTOR& point, int flags);
  int GetUserData();
  int SetUserData(int value);
  std::string GetTag();
  int SetTag(const std::string& tag);
};
