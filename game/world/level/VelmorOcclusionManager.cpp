// Area occlusion: which areas the camera sees, and the count each object keeps of its hidden areas.

#include "game/world/level/VelmorOcclusionManager.h"

#include <algorithm>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/tv3d65/core/CTVCamera.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/level/VelmorArea.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/level/VelmorOcclusionController.h"
#include "game/world/objects/VelmorBoundingBox.h"

// ---- Controller ----

int VelmorOcclusionController::RemoveAllAreas() {
  // An area that no longer exists took its list with it and is skipped. Neither Occlude nor
  // UnOcclude is called on the object here, so its hidden state stays as it was until the caller
  // settles it.
  for (auto& [key, record] : Map) {
    auto area = record.Area.lock();
    if (!area) continue;
    auto& list = area->OcclusionList;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const std::weak_ptr<VelmorBaseObject>& weak) {
                                // Entries whose object has died are dropped along with the owner's
                                // own.
                                auto o = weak.lock();
                                return !o || o.get() == owner_;
                              }),
               list.end());
  }
  Map.clear();
  AreasOccluded = 0;
  TotalAreas = 0;
  return 0;
}

int VelmorOcclusionController::InsertArea(VelmorBaseObject& object,
                                          const std::shared_ptr<VelmorArea>& area) {
  // Without the duplicate test an area would be listed and counted twice, and TotalAreas would no
  // longer match the size of Map.
  if (!area || Map.count(area.get()) != 0) return 0;
  owner_ = &object;
  // An object not held by a level (a test's own) can still count its areas.
  if (auto self = std::static_pointer_cast<VelmorBaseObject>(object.weak_from_this().lock())) {
    area->OcclusionList.push_back(self);
  }
  Map[area.get()] = VelmorOcclusionRecord{area, 0};
  ++TotalAreas;
  return 0;
}

int VelmorOcclusionController::AreaIsOccluded(VelmorBaseObject& object, const VelmorArea& area) {
  auto it = Map.find(&area);
  // A repeated notice must not count twice, or AreasOccluded could reach TotalAreas while an area
  // is still in view.
  if (it == Map.end() || it->second.Occluded == 1) return 0;
  it->second.Occluded = 1;
  ++AreasOccluded;
  // With three areas, the first two notices only raise the count to 1 and 2; the third makes it 3
  // of 3 and hides the object.
  if (AreasOccluded == TotalAreas) object.Occlude();
  return 0;
}

int VelmorOcclusionController::AreaIsUnOccluded(VelmorBaseObject& object, const VelmorArea& area) {
  auto it = Map.find(&area);
  if (it == Map.end() || it->second.Occluded != 1) return 0;
  it->second.Occluded = 0;
  // Compared before the decrement, because equality means the object was fully hidden until now.
  // With two hidden areas, the first to reappear finds 2 of 2 and shows the object; the second
  // finds 1 of 2 and only lowers the count.
  if (AreasOccluded == TotalAreas) object.UnOcclude();
  --AreasOccluded;
  return 0;
}

// ---- Manager ----

int VelmorOcclusionManager::Update() {
  if (VelmorGame::MODE_DEV != 0) return 0;
  const auto& level = VelmorGame::CurrentLevel;
  VelmorGraphicsEngine* engine = VelmorGame::GraphicsEngine.get();
  if (!level || !engine) return 0;
  const std::shared_ptr<CTVCamera> camera = engine->GetCamera();
  if (!camera) return 0;
  for (const auto& [name, object] : level->ObjectList) {
    auto* area = dynamic_cast<VelmorArea*>(object.get());
    if (!area || !area->GlobalBoundingBox) continue;
    const int visible =
        camera->IsBoxVisible(area->GlobalBoundingBox->vMin, area->GlobalBoundingBox->vMax);
    // Objects are notified only when the camera test disagrees with the area's present state, so
    // an unchanged area costs no walk through its list.
    if (visible != 0 && area->IsOccluded() == 1) {
      UnOccludeArea(*area);
    } else if (visible == 0 && area->IsOccluded() == 0) {
      OccludeArea(*area);
    }
  }
  return 0;
}

namespace {

template <class Step>
void ForEachListed(VelmorArea& area, Step step) {
  // A copy: an object's notification may change the list.
  const auto list = area.OcclusionList;
  for (const auto& weak : list) {
    // The locked pointer keeps the object alive during its step; expired entries are passed over.
    if (auto object = weak.lock()) step(*object);
  }
}

}  // namespace

int VelmorOcclusionManager::OccludeArea(VelmorArea& area) {
  area.Occlude();
  ForEachListed(area, [&area](VelmorBaseObject& o) { OccludeObject(o, area); });
  return 0;
}

int VelmorOcclusionManager::UnOccludeArea(VelmorArea& area) {
  area.UnOcclude();
  ForEachListed(area, [&area](VelmorBaseObject& o) { UnOccludeObject(o, area); });
  return 0;
}

int VelmorOcclusionManager::OccludeObject(VelmorBaseObject& object, VelmorArea& area) {
  if (object.OcclusionController) object.OcclusionController->AreaIsOccluded(object, area);
  return 0;
}

int VelmorOcclusionManager::UnOccludeObject(VelmorBaseObject& object, VelmorArea& area) {
  if (object.OcclusionController) object.OcclusionController->AreaIsUnOccluded(object, area);
  return 0;
}

// Makes this the object's sole area, then brings the object's hidden state into line with it at
// once instead of waiting for the area's next change.
int VelmorOcclusionManager::RegisterArea(VelmorBaseObject& object,
                                         const std::shared_ptr<VelmorArea>& area) {
  VelmorOcclusionController* controller = object.OcclusionController.get();
  if (!controller || !area) return 0;
  controller->RemoveAllAreas();
  controller->InsertArea(object, area);
  if (area->IsOccluded() == 0) {
    if (object.IsOccluded() == 1) object.UnOcclude();
  } else {
    // InsertArea records the area as not hidden, so the flag and count are set here by hand: 1 of
    // 1. The area's later reappearance then passes the equality test and shows the object.
    controller->Map[area.get()].Occluded = 1;
    controller->AreasOccluded = 1;
    if (object.IsOccluded() == 0) object.Occlude();
  }
  return 0;
}

int VelmorOcclusionManager::RegisterAdditionalArea(VelmorBaseObject& object,
                                                   const std::shared_ptr<VelmorArea>& area) {
  if (object.OcclusionController) object.OcclusionController->InsertArea(object, area);
  return 0;
}

int VelmorOcclusionManager::RegisterAutomatically(VelmorBaseObject& object,
                                                  const VelmorBoundingBox& box) {
  // The areas of the object's own level.
  const auto level = object.LevelOrCurrent();
  if (!level) return 0;
  // The object's own coordinates are the starting values that GetGlobalPosition may overwrite;
  // only x and z go into the area test, so height comes in only through the box.
  float x = object.XPos, y = object.YPos, z = object.ZPos;
  object.GetGlobalPosition(x, y, z);
  bool first = true;
  for (const auto& [name, o] : level->ObjectList) {
    auto area = std::dynamic_pointer_cast<VelmorArea>(o);
    if (!area || area->ContainsBox(x, z, box) != 1) continue;
    // The first match replaces earlier registrations and later ones add to it: three matching
    // areas leave TotalAreas at 3. If none matches, the earlier registrations stay.
    if (first) {
      RegisterArea(object, area);
    } else {
      RegisterAdditionalArea(object, area);
    }
    first = false;
  }
  return 0;
}
