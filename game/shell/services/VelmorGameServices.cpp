#include "game/shell/services/VelmorGameServices.h"

#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/effects/VelmorPostProcessEffects.h"
#include "game/shell/content/VelmorAvailableMod.h"
#include "game/shell/content/VelmorLibraryIndex.h"
#include "game/shell/services/VelmorMouseLagFixer.h"
#include "game/world/indicators/VelmorIndicator3D.h"
#include "gui/VelmorGUISystem.h"
#include "gui/qnGUISystem.h"

namespace velmor::gameservices {

int FindAvailableMods() {
  return VelmorAvailableMod::FindAll();
}

int PostProcessEffectsInit() {
  return VelmorPostProcessEffects::Init();
}
int PostProcessEffectsShutdown() {
  return VelmorPostProcessEffects::Shutdown();
}
int MouseLagFixerInit() {
  return VelmorMouseLagFixer::Init();
}
int MouseLagFixerShutdown() {
  return VelmorMouseLagFixer::Shutdown();
}
int InitializeBoundings() {
  return 0;
}
int LoadObjectLibraries(int /*devMode*/) {
  return 0;
}
int InitializeGUIGadgetClasses(int /*screenWidth*/, int /*screenHeight*/) {
  return 0;
}
int ShutdownGUIGadgetClasses() {
  return 0;
}
int SetRenderAllGadgetsCallback() {
  return qnGUISystem::SetRenderAllGadgetsCallback(&VelmorGUISystem::RenderAllGadgets);
}
int SetupCamerasAndCallbacks() {
  return 0;
}
int DevInit() {
  return 0;
}
int ShutdownAllTabs() {
  return 0;
}
std::shared_ptr<VelmorBrush> GetBrush(const std::string& category, const std::string& name) {
  return VelmorBrushLibraryIndex::GetBrush(category, name);
}
int SkillRollInit() {
  return 0;
}
int LoadStandardInterfaces() {
  return 0;
}
int UnloadStandardInterfaces() {
  return 0;
}
int ShowAndEnableDeveloperInterface(const std::string& /*name*/) {
  return 0;
}
int ModHandlerShutdown() {
  return 0;
}
int SaveGameHandlerShutdown() {
  return 0;
}
int Indicator3DUpdateAll(float delta) {
  return VelmorIndicator3D::UpdateAll(delta);
}
int OcclusionManagerUpdate() {
  return 0;
}

}  // namespace velmor::gameservices
