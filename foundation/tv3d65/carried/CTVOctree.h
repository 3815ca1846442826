#pragma once
// CTVOctree: a class of the engine the game carries but never calls. The stand-in keeps what
// each setter gives and answers the matching getter with it (zeros otherwise); see
// platform/gfx/Carried.h. Arrays are used up to their own length.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/core/TVForward.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

class CTVOctree : public CTVBaseClass {
 public:
  std::string Internal_GetClass() const override { return "CTVOctree"; }
  static int Internal_DestroyBM(TVHandle handle);

  static std::shared_ptr<CTVOctree> Create();
  int Load(const std::string& file, int flags, const std::string& textures, int mode);
  int Render();
};
