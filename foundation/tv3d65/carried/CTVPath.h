#pragma once
// CTVPath: a class of the engine the game carries but never calls. The stand-in keeps what
// each setter gives and answers the matching getter with it (zeros otherwise); see
// platform/gfx/Carried.h. Arrays are used up to their own length.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/core/TVForward.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

class CTVPath : public CTVBaseClass {
 public:
  std::string Internal_GetClass() const override { return "CTVPath"; }
  static int Internal_DestroyBM(TVHandle handle);

  static std::shared_ptr<CTVPath> create();
  int AddPathNode(const cTV_3DVECTOR& position);
  int GetNodeCount();
  cTV_3DVECTOR GetNode(int node);
  float GetNodeID(float position);
  cTV_3DVECTOR GetSplinePoint(float position);
  int MoveNode(int node, const cTV_3DVECTOR& position);
  int ResetPath();
  int SetPathType(int type);
  int MovePath(const cTV_3DVECTOR& offset);
  int GetPathType();
  int EnableLooping(int enable);
  int Destroy();
  int Save(const std::string& file);
  int Load(const std::string& file);
  int CameraSpline(const std::shared_ptr<CTVCamera>& camera, float position, float lookAhead);
  float GetConstantSpeedAdvance(float position, float speed, float elapsed);
};
