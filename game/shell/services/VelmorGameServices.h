#pragma once
// What the game object calls of game-shell services and engine parts that are not here yet
// (standard interfaces, indicators, object libraries, mods, area occlusion, post-process
// set-up), and the mouse-lag fixer's start and end.
// Each call is one small function, so that the real service replaces the body and nothing else.

#include <memory>
#include <string>

class VelmorBrush;

namespace velmor::gameservices {

int FindAvailableMods();
int PostProcessEffectsInit();
int PostProcessEffectsShutdown();
int MouseLagFixerInit();
int MouseLagFixerShutdown();
// The object libraries in start-up order: particle systems; areas and prefabs in developer mode
// only; entities; invisible actors; actors.
int LoadObjectLibraries(int devMode);
int InitializeGUIGadgetClasses(int screenWidth, int screenHeight);
int ShutdownGUIGadgetClasses();
// Hands VelmorGUISystem::RenderAllGadgets to the GUI system as the draw-every-gadget operation.
int SetRenderAllGadgetsCallback();
std::shared_ptr<VelmorBrush> GetBrush(const std::string& category, const std::string& name);
int SkillRollInit();
int LoadStandardInterfaces();
int UnloadStandardInterfaces();
int ShowAndEnableDeveloperInterface(const std::string& name);
int ModHandlerShutdown();
int SaveGameHandlerShutdown();
int Indicator3DUpdateAll(float delta);
int OcclusionManagerUpdate();

}  // namespace velmor::gameservices
