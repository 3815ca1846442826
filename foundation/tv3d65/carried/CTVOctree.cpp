/*
 * Records load requests for an octree in the outside store, and draws nothing.
 */
#include "foundation/tv3d65/carried/CTVOctree.h"

#include <algorithm>
#include <vector>

#include "foundation/tv3d65/carried/TVCarriedSupport.h"

namespace gfx = platform::gfx;
using namespace tvcarried;

namespace {
constexpr gfx::ObjectKind kKind = gfx::ObjectKind::Octree;
}  // namespace

int CTVOctree::Internal_DestroyBM(TVHandle handle) {
  return tvsurf::DestroyCarried(kKind, handle);
}

std::shared_ptr<CTVOctree> CTVOctree::Create() {
  return tvsurf::MakeOwned<CTVOctree>(gfx::CreateCarried(kKind));
}

// Keeps flags and mode as numbers and the file name as text, both under Load. The file is not
// opened, and textures is deliberately ignored.
int CTVOctree::Load(const std::string& file, int flags, const std::string& textures, int mode) {
  (void)textures;
  std::vector<float> values;
  Put(values, flags);
  Put(values, mode);
  gfx::CarriedSet(kKind, WrapperHandle, "Load", std::move(values));
  SetText(kKind, WrapperHandle, "Load", file);
  return 0;
}

int CTVOctree::Render() {
  return 0;
}
