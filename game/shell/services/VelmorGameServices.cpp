/*
 * Connects the game object to the shell, interface and engine classes through small free
 * functions. Most pass straight on to one class; the longer ones fix an order of calls, such as
 * loading the libraries or loading the screens before binding code to them. The namespace holds no
 * state of its own: what is set up here lives in the classes called, and the unload and shutdown
 * functions release it there.
 */
#include "game/shell/services/VelmorGameServices.h"

#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/effects/VelmorPostProcessEffects.h"
#include "game/actors/VelmorActorObjectLibrary.h"
#include "game/combat/VelmorPassiveAttackers.h"
#include "game/combat/VelmorSkillRoll.h"
#include "game/interface/OrderPreviewPanel.h"
#include "game/interface/VelmorActionPreview.h"
#include "game/interface/VelmorHUD.h"
#include "game/interface/inventory/VelmorInventoryScreen.h"
#include "game/interface/screens/VelmorMissionBriefing.h"
#include "game/interface/screens/VelmorModHandler.h"
#include "game/interface/screens/VelmorSaveGameHandler.h"
#include "game/script/console/VelmorConsole.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/script/cutscenes/VelmorDialogueBox.h"
#include "game/shell/content/VelmorAvailableMod.h"
#include "game/shell/content/VelmorFadingMessage.h"
#include "game/shell/content/VelmorLibraryIndex.h"
#include "game/shell/content/VelmorLoadingScreenTip.h"
#include "game/shell/services/VelmorMouseLagFixer.h"
#include "game/shell/services/VelmorUserAccountManager.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/world/entities/VelmorEntityObjectLibrary.h"
#include "game/world/indicators/VelmorIndicator3D.h"
#include "game/world/level/VelmorOcclusionManager.h"
#include "game/world/particles/VelmorParticleSystemObjectLibrary.h"
#include "game/world/prefabs/VelmorPrefabObjectLibrary.h"
#include "gui/gadgets/VelmorGUIButton.h"
#include "gui/gadgets/VelmorGUICheckbox.h"
#include "gui/gadgets/VelmorGUIImageMapItems.h"
#include "gui/gadgets/VelmorGUIInputbox.h"
#include "gui/gadgets/VelmorGUILabel.h"
#include "gui/gadgets/VelmorGUIListbox.h"
#include "gui/gadgets/VelmorGUIProgressBar.h"
#include "gui/gadgets/VelmorGUITabber.h"
#include "gui/gadgets/VelmorGUITextArea.h"
#include "gui/gadgets/VelmorGUIToolTip.h"
#include "gui/gadgets/VelmorGUIWindow.h"
#include "gui/system/GadgetLookup.h"
#include "gui/system/VelmorGUISystem.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "gui/system/qnGUISystem.h"

namespace velmor::gameservices {
namespace {

// The caption of the screen's welcome label, or nothing when the screen has no such label. The
// screen owns the label: one destroyed with its screen is skipped.
VelmorUserAccountManager::CaptionSetter WelcomeLabel(
    const std::shared_ptr<VelmorInterface>& screen) {
  // Held weakly so that the setter, which the account manager may keep for long, does not extend
  // the label's life beyond its screen.
  std::weak_ptr<VelmorGUILabel> label =
      velmor::gui::FindGadget<VelmorGUILabel>(screen, VelmorUserAccountManager::kWelcomeLabelName);
  // A label that was not found gives an empty weak pointer, which also counts as expired, so one
  // test covers both cases.
  if (label.expired()) return nullptr;
  return [label](const std::string& caption) {
    // The lock keeps the label alive for the length of the call; once the label is gone the call
    // does nothing.
    if (auto l = label.lock()) l->SetCaption(caption);
  };
}

}  // namespace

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
// In the game's order: particle systems; areas and prefabs only for the editor; entities and
// invisible actors; soldiers last, which placed soldiers refresh their values from.
int LoadObjectLibraries(int devMode) {
  VelmorParticleSystemObjectLibrary::Main().LoadLibrary();
  // Any value but 0 counts as developer mode. With 0 the area and prefab libraries are not loaded
  // here, so code for normal play must not count on their contents.
  if (devMode) {
    VelmorAreaObjectLibrary::Main().LoadLibrary();
    VelmorPrefabObjectLibrary::Main().LoadLibrary();
  }
  VelmorEntityObjectLibrary::Main().LoadLibrary();
  VelmorInvisibleActorObjectLibrary::Main().LoadLibrary();
  VelmorActorObjectLibrary::Main().LoadLibrary();
  // Runs after LoadLibrary on the same library, since the check concerns the actors that call has
  // just read.
  VelmorActorObjectLibrary::Main().CheckActorAnims();
  return 0;
}
// The tooltip class alone takes the screen size; the other classes are set up without it. A new
// gadget class that has an Initialize of its own belongs in this list, before any screen that uses
// it is loaded.
int InitializeGUIGadgetClasses(int screenWidth, int screenHeight) {
  VelmorInterface::Initialize();
  VelmorGUIToolTip::Initialize(screenWidth, screenHeight);
  VelmorGUIButton::Initialize();
  VelmorGUISelectButton::Initialize();
  VelmorGUIWindow::Initialize();
  VelmorGUICheckbox::Initialize();
  VelmorGUIInputbox::Initialize();
  VelmorGUITab::Initialize();
  VelmorGUIListbox::Initialize();
  VelmorGUIListboxSlot::Initialize();
  VelmorGUITextArea::Initialize();
  VelmorGUIProgressBar::Initialize();
  VelmorGUISlider::Initialize();
  VelmorGUIImageMapCircularRolloverButton::Initialize();
  return 0;
}
int ShutdownGUIGadgetClasses() {
  VelmorGUIImageMapCircularRolloverButton::Shutdown();
  VelmorGUIButton::Shutdown();
  VelmorGUISelectButton::Shutdown();
  VelmorGUICheckbox::Shutdown();
  VelmorGUITab::Shutdown();
  return 0;
}
int SetRenderAllGadgetsCallback() {
  return qnGUISystem::SetRenderAllGadgetsCallback(&VelmorGUISystem::RenderAllGadgets);
}
std::shared_ptr<VelmorBrush> GetBrush(const std::string& category, const std::string& name) {
  return VelmorBrushLibraryIndex::GetBrush(category, name);
}
// Installs the queue's hook before the skill rolls are set up. The lambda captures nothing, so it
// stays valid for as long as the queue keeps it, and calling this again just puts the same hook in
// place.
int SkillRollInit() {
  // Reaction candidates are chosen afresh whenever the queue ends or a planned step is predicted.
  VelmorActorActionQueue::Hooks().ClearPassiveAttackers = [] {
    return VelmorPassiveAttackers::Clear();
  };
  return VelmorSkillRoll::Init();
}
// Loads the screens first, because the steps below fetch them from the manager and hand them to
// the classes that work with them. A class that needs a standard screen must be bound after that
// first call. The result is that of the inventory set-up, the last step; the results of the other
// steps are not looked at.
int LoadStandardInterfaces() {
  using Screens = VelmorInterfaceManager;
  Screens::LoadStandardInterfaces();
  // A reference to the manager's own pointer, not a copy, so it adds no owner; it is used again
  // for the fading messages further down.
  const std::shared_ptr<VelmorInterface>& hud = Screens::Get(Screens::MainGameHUD);
  VelmorMissionBriefing::Init(hud);
  VelmorActionPreview::Init(hud);
  // Both menus carry a welcome label of the same name, so each gets its own setter. A menu without
  // the label passes an empty one.
  VelmorUserAccountManager::Init(WelcomeLabel(Screens::Get(Screens::MainMenu)),
                                 WelcomeLabel(Screens::Get(Screens::MainGameInGameMenu)));
  // The soldiers' and the entities' hover controls show their previews on this panel.
  velmor::InstallOrderPreviewPanel();
  VelmorHUD::GetThirdPartyButtons();
  VelmorHUD::GetButtons();
  // The load page is handed over twice, once for the main menu and once for use during a game,
  // beside the single save page.
  VelmorSaveGameHandler::BindPages(Screens::Get(Screens::SaveSavedGame),
                                   Screens::Get(Screens::LoadSavedGame),
                                   Screens::Get(Screens::LoadSavedGameInGame));
  VelmorModHandler::BindPages(Screens::Get(Screens::LoadMod), Screens::Get(Screens::LoadModInGame));
  // Without a console screen the console is not initialised at all; the gadget lookups below need
  // the screen.
  if (const auto& console = VelmorInterfaceManager::Get(VelmorInterfaceManager::Console)) {
    // A gadget of another kind under either name counts as missing.
    VelmorConsole::Initialize(
        console, dynamic_cast<VelmorGUIInputbox*>(console->GetGadgetByName("ConsoleInputBox")),
        dynamic_cast<VelmorGUITextArea*>(console->GetGadgetByName("ConsoleTextArea")));
  }
  VelmorDialogueBox::Load(VelmorDialogueBox::InterfaceFile);
  VelmorFadingMessage::Initialize(hud);
  VelmorLoadingScreenTip::Init();
  VelmorCutscene::Initialize(VelmorInterfaceManager::Get(VelmorInterfaceManager::Cutscene));
  // The inventory gets a plain pointer and no ownership from this call; the manager's shared
  // pointer is what keeps the screen alive.
  return VelmorInventoryScreen::InitInterface(
      VelmorInterfaceManager::Get(VelmorInterfaceManager::Inventory).get());
}
// Lets go of buttons, console, dialogue box and cutscene screen before the manager unloads the
// screens, so that those classes do not hold on to gadgets of screens that are gone. The manager
// therefore has to come last, and its result is returned.
int UnloadStandardInterfaces() {
  VelmorHUD::NullifyButtons();
  VelmorConsole::Shutdown();
  VelmorDialogueBox::Unload();
  VelmorCutscene::CutsceneInterface.reset();
  return VelmorInterfaceManager::UnloadStandardInterfaces();
}
// The name is ignored; the 1 is passed whatever the caller asks for.
int ShowAndEnableDeveloperInterface(const std::string& /*name*/) {
  // The manager loaded the screen the game definition names (none when it names none).
  return VelmorInterfaceManager::ShowAndEnableDeveloperInterface(1);
}
int ModHandlerShutdown() {
  return VelmorModHandler::Shutdown();
}
int SaveGameHandlerShutdown() {
  return VelmorSaveGameHandler::Shutdown();
}
int Indicator3DUpdateAll(float delta) {
  return VelmorIndicator3D::UpdateAll(delta);
}
int OcclusionManagerUpdate() {
  return VelmorOcclusionManager::Update();
}

}  // namespace velmor::gameservices
