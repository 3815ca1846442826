#include "game/shell/app/VelmorEngineModule.h"

#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/win32/Utility.h"

int EngineModuleInit() {
  static bool initialized = false;
  if (initialized) return 0;
  initialized = true;
  // The modules with start-up work of their own; the others need none here (their class-wide
  // state is ready when first used).
  UtilityModuleInit();
  Tv3d65ModuleInit();
  return 0;
}
