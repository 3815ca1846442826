/*
 * Creates and destroys engine objects of the BitmapParts kind, giving both calls the same kKind so
 * that a handle is destroyed as the kind it was made with.
 */
#include "foundation/tv3d65/carried/CTVBitmapParts.h"

#include <algorithm>
#include <vector>

#include "foundation/tv3d65/carried/TVCarriedSupport.h"

namespace gfx = platform::gfx;
using namespace tvcarried;

namespace {
constexpr gfx::ObjectKind kKind = gfx::ObjectKind::BitmapParts;
}  // namespace

int CTVBitmapParts::Internal_DestroyBM(TVHandle handle) {
  return tvsurf::DestroyCarried(kKind, handle);
}

std::shared_ptr<CTVBitmapParts> CTVBitmapParts::Create() {
  return tvsurf::MakeOwned<CTVBitmapParts>(gfx::CreateCarried(kKind));
}
