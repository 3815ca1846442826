// Muzzle flashes: fired, grown linearly to full size over a tenth of a second, then hidden.

#include "game/world/particles/VelmorMuzzleFlash.h"

#include <vector>

#include "engine/render/entities/Velmor3DMesh.h"
#include "foundation/core/ClassStateRegistry.h"

namespace {

// Keeps a class-wide list of fired flashes and ages them together. Fire enters a flash at nearly
// zero size, and each UpdateAll scales it by its share of LifeTime, then hides and unlists it once
// that time is exceeded. The list holds weak pointers, so a flash must be owned by a shared
// pointer elsewhere to be listed and does not outlive its owner because of it.
velmor::ClassStateReset g_reset("VelmorMuzzleFlash", velmor::StateLayer::Game,
                                [] { VelmorMuzzleFlash::Reset(); });

}  // namespace

std::list<std::weak_ptr<VelmorMuzzleFlash>>& VelmorMuzzleFlash::Active() {
  static std::list<std::weak_ptr<VelmorMuzzleFlash>> flashes;
  return flashes;
}

void VelmorMuzzleFlash::Reset() {
  Active().clear();
}

int VelmorMuzzleFlash::IsActive() const {
  for (const auto& f : Active()) {
    if (f.lock().get() == this) return 1;
  }
  return 0;
}

// Removes the flash's earlier entry first, so firing again restarts the growth instead of ageing
// it twice per update.
int VelmorMuzzleFlash::Fire() {
  Active().remove_if([this](const std::weak_ptr<VelmorMuzzleFlash>& f) {
    const auto p = f.lock();
    return !p || p.get() == this;
  });
  Active().push_back(weak_from_this());
  ActiveTime = 0.0f;
  if (Mesh) {
    Mesh->Enable();
    Mesh->SetScale(0.001f * FullScaleX, 0.001f * FullScaleY, 0.001f * FullScaleZ);
  }
  return 0;
}

int VelmorMuzzleFlash::UpdateAll(float delta) {
  // Strong copies keep the flashes alive through the loop and let it remove entries from Active.
  std::vector<std::shared_ptr<VelmorMuzzleFlash>> flashes;
  for (const auto& f : Active()) {
    if (auto p = f.lock()) flashes.push_back(p);
  }
  for (const auto& flash : flashes) {
    flash->ActiveTime += delta;
    // With updates of 0.04, k is 0.4, 0.8 and then 1.2; that third update is past LifeTime, so the
    // mesh is hidden at once.
    const float k = flash->ActiveTime / LifeTime;
    if (flash->Mesh)
      flash->Mesh->SetScale(flash->FullScaleX * k, flash->FullScaleY * k, flash->FullScaleZ * k);
    if (flash->ActiveTime > LifeTime) {
      if (flash->Mesh) flash->Mesh->Disable(1);
      Active().remove_if(
          [&flash](const std::weak_ptr<VelmorMuzzleFlash>& f) { return f.lock() == flash; });
    }
  }
  // Flashes whose weapons have gone leave the list too.
  Active().remove_if([](const std::weak_ptr<VelmorMuzzleFlash>& f) { return f.expired(); });
  return 0;
}

int VelmorMuzzleFlash::Destroy() {
  // A weapon preloaded but never placed still holds its flash's loaded mesh.
  for (auto* mesh : {&Mesh, &Mesh_Preload}) {
    if (*mesh) (*mesh)->Destroy(1, 0);
    mesh->reset();
  }
  // Entries are matched by object address, and expired ones are swept out along the way.
  Active().remove_if([this](const std::weak_ptr<VelmorMuzzleFlash>& f) {
    const auto p = f.lock();
    return !p || p.get() == this;
  });
  return 0;
}
