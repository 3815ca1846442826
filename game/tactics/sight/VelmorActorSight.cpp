// The parts of a soldier that sight reads: where its eyes are and the box its body fills. The
// heights per stance stand for a soldier whose file holds no measured eyes or that has no model.

#include "engine/render/entities/Velmor3DActor.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/sight/VelmorUnseenMesh.h"

namespace {

// Eye height above the ground and body height, by stance (standing, ducked, prone, running).
float EyeHeight(int stance) {
  switch (stance) {
    case VelmorActor::STANCE_DUCKED:
      return 1.0f;
    case VelmorActor::STANCE_PRONE:
      return 0.3f;
    default:
      return 1.65f;
  }
}

float BodyHeight(int stance) {
  switch (stance) {
    case VelmorActor::STANCE_DUCKED:
      return 1.2f;
    case VelmorActor::STANCE_PRONE:
      return 0.45f;
    default:
      return 1.8f;
  }
}

// Half the body's width on the ground: a prone body spreads out.
float BodyHalfWidth(int stance) {
  return stance == VelmorActor::STANCE_PRONE ? 0.5f : 0.3f;
}

// The tile's top under the eye: toward the facing when there is one.
float TileHeight(const VelmorPathNode& tile, int direction) {
  return direction >= 1 && direction <= 8 ? tile.Y[static_cast<std::size_t>(direction)] : tile.Y[0];
}

// The eyes above the ground by stance: the measured eye bone's height when the soldier's file
// holds it, else a body's usual height.
float EyeOffset(const VelmorActor& actor, int stance) {
  if (actor.EyeBoneOffsetsCalculated == 1 && stance >= 0 && stance < 5)
    return actor.EyeBoneOffset[static_cast<std::size_t>(stance)];
  return EyeHeight(stance);
}

}  // namespace

cTV_3DVECTOR VelmorActor::GetCurrentEyePosition() const {
  if (!PathNode) return {XPos, YPos + EyeOffset(*this, Stance), ZPos};
  return GetProspectiveEyePosition(PathNode.get(), Stance, StandardDirection);
}

cTV_3DVECTOR VelmorActor::GetProspectiveEyePosition(const VelmorPathNode* tile, int stance,
                                                    int direction) const {
  if (!tile) return {XPos, YPos + EyeOffset(*this, stance), ZPos};
  return {tile->X, TileHeight(*tile, direction) + EyeOffset(*this, stance), tile->Z};
}

void VelmorActor::GetBodyBoundingBox(cTV_3DVECTOR& min, cTV_3DVECTOR& max) const {
  // The model's world-space box once it has one.
  if (BaseActor) {
    BaseActor->GetBoundingBox(min, max, 0);
    return;
  }
  const float half = BodyHalfWidth(Stance);
  min = {XPos - half, YPos, ZPos - half};
  max = {XPos + half, YPos + BodyHeight(Stance), ZPos + half};
}

void VelmorActor::GetProspectiveBoundingBox(const cTV_3DVECTOR& position, cTV_3DVECTOR& min,
                                            cTV_3DVECTOR& max) const {
  GetBodyBoundingBox(min, max);
  const cTV_3DVECTOR d{position.x - XPos, position.y - YPos, position.z - ZPos};
  min = {min.x + d.x, min.y + d.y, min.z + d.z};
  max = {max.x + d.x, max.y + d.y, max.z + d.z};
}

int VelmorActor::MakeUnseenMesh() {
  if (!UnseenMesh) UnseenMesh = std::make_shared<VelmorUnseenMesh>();
  if (UnseenMesh->Mesh) {
    UnseenMesh->Mesh->Destroy(1, 1);
    UnseenMesh->Mesh.reset();
  }
  // The body as it stands now, frozen in its pose where it stands, painted as the ghost (a model
  // that loaded no geometry leaves only the marker).
  if (BaseActor && BaseActor->CountGroups() > 0) {
    BaseActor->Update();
    UnseenMesh->Mesh = BaseActor->GetDeformedMesh();
    if (VelmorGame::UnseenActorBrush) UnseenMesh->Mesh->Paint(VelmorGame::UnseenActorBrush, -1, 0);
    if (VelmorGame::UnseenActorFBBrush) {
      UnseenMesh->Mesh->PaintFallback(VelmorGame::UnseenActorFBBrush, -1, 0);
    }
  }
  // Clicking the marker attacks or uses the soldier it stands for.
  CreateUnseenWeaponTargetMousePickController();
  CreateUnseenUseMousePickController();
  UnseenMesh->Position = {XPos, YPos, ZPos};
  UnseenMesh->Rotation = Quaternion;
  // The marker's place is what its caption, the aim at it and a saved level read.
  UnseenMeshPositionX = XPos;
  UnseenMeshPositionY = YPos;
  UnseenMeshPositionZ = ZPos;
  UnseenMeshOrientationX = Quaternion.x;
  UnseenMeshOrientationY = Quaternion.y;
  UnseenMeshOrientationZ = Quaternion.z;
  UnseenMeshOrientationW = Quaternion.w;
  GetBodyBoundingBox(UnseenMesh->BoxMin, UnseenMesh->BoxMax);
  UnseenMesh->Enable();
  return 0;
}

int VelmorActor::MatchUnseenMeshToActor() {
  if (UnseenMesh) UnseenMesh->SetPosition({XPos, YPos, ZPos});
  // The stored place is what a saved level writes and a loaded one puts the ghost back at.
  UnseenMeshPositionX = XPos;
  UnseenMeshPositionY = YPos;
  UnseenMeshPositionZ = ZPos;
  return 0;
}
