// The model editor's side of a soldier: the stored offsets and scales read back, the two models
// saved as actor files, their bounding boxes shown, and animations carried between files.

#include <string>

#include "engine/render/entities/Velmor3DActor.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "platform/os/MessageBox.h"

int VelmorActor::GetBaseActorOffset(float& x, float& y, float& z) const {
  x = BaseOffsetX;
  y = BaseOffsetY;
  z = BaseOffsetZ;
  return 0;
}

int VelmorActor::GetShadowActorOffset(float& x, float& y, float& z) const {
  x = ShadowOffsetX;
  y = ShadowOffsetY;
  z = ShadowOffsetZ;
  return 0;
}

int VelmorActor::SaveBaseActor(const std::string& path, int /*ignored*/) {
  return BaseActor ? BaseActor->SaveTVA(path) : 0;
}

int VelmorActor::SaveShadowActor(const std::string& path, int /*ignored*/) {
  return ShadowActor ? ShadowActor->SaveTVA(path) : 0;
}

int VelmorActor::EnableBoundingBoxes() {
  for (const auto* model : {&BaseActor, &ShadowActor}) {
    if (*model) (*model)->ShowBoundingBox(-1);
  }
  return 0;
}

int VelmorActor::DisableBoundingBoxes() {
  for (const auto* model : {&BaseActor, &ShadowActor}) {
    if (*model) (*model)->HideBoundingBox();
  }
  return 0;
}

namespace {

// "Animations/Walk.tva" -> "Walk".
std::string BareName(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const auto dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

}  // namespace

int VelmorActor::ImportAnimations(const std::string& path) {
  if (!BaseActor || !ShadowActor) {
    platform::os::ShowMessageBox(
        VelmorGame::Title,
        "Please load both a Base Actor and a Shadow Actor before importing animations!");
    return 0;
  }
  const int before = BaseActor->GetAnimationCount();
  BaseActor->ImportAnimations(path, 1);
  // One model file serving as both models takes the animations once.
  if (BaseActorFilenameAndPath != ShadowActorFilenameAndPath) {
    ShadowActor->ImportAnimations(path, 1);
  }
  PopulateAnimations();
  if (BaseActor->GetAnimationCount() == before + 1) RenameAnimation(before, BareName(path));
  return 0;
}

int VelmorActor::ExportAnimations(const std::string& path) {
  return BaseActor ? BaseActor->ExportAnimations(path, -1) : 0;
}
