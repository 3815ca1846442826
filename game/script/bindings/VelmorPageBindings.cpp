/*
 * Connects the scripts of the save-game page, the mod page, the mission briefing and the scroller
 * to the static functions of their classes. Most names go through ready wrappers picked by
 * signature; the handlers below cover text, a file path and a page number that needs an answer.
 * The page index and the chosen game are kept by the handler classes, not here. Each Lua_Init
 * registers its names and then runs its binding script.
 */
#include "game/script/bindings/VelmorPageBindings.h"

#include <string>

#include "game/interface/screens/VelmorMissionBriefing.h"
#include "game/interface/screens/VelmorModHandler.h"
#include "game/interface/screens/VelmorSaveGameHandler.h"
#include "game/script/bindings/BindingCall.h"
#include "gui/text/VelmorScroller.h"
#include "gui/text/qnGUIFont.h"

using velmor::script::Action;
using velmor::script::BindingCall;
using velmor::script::BooleanResult;
using velmor::script::IntArgument;
using velmor::script::IntResult;
using velmor::script::Register;

namespace {

// Sets a page and answers with the operation's result as a Boolean, so the script can tell how the
// call went. The save-game and mod pages share it, each with its own Op; the page number goes on
// as given, with no range test here.
template <int (*Op)(int)>
int PageSet(BindingCall& call) {
  const int page = call.Int();
  call.Done();
  return call.ReturnBool(Op(page));
}

int SetMissionText(BindingCall& call) {
  const std::string text = call.Text();
  call.Done();
  VelmorMissionBriefing::SetMissionText(text);
  return 0;
}

// The one place that names the scroller's font, so created and loaded text look alike. The font is
// looked up again on each call and no pointer is kept here.
std::shared_ptr<qnGUIFont> BoldFont() {
  return qnGUIFont::GetFontByName("VeraBoldFont");
}

int ScrollerCreate(BindingCall& call) {
  const std::string text = call.Text();
  call.Done();
  VelmorScroller::Create(text, BoldFont());
  return 0;
}

// Differs from ScrollerCreate in its argument: a path to the text, read with Path, and not the
// text itself.
int ScrollerLoad(BindingCall& call) {
  const std::string file = call.Path("file");
  call.Done();
  VelmorScroller::Load(file, BoldFont());
  return 0;
}

}  // namespace

int Lua_VelmorSaveGameHandler::Lua_Init(VelmorVirtualMachine* machine) {
  using H = VelmorSaveGameHandler;
  Register<"VelmorSaveGame_UpdatePreviews", Action<&H::UpdatePreviews>>(machine);
  Register<"VelmorSaveGame_UpdateDescriptions", Action<&H::UpdateCaptions>>(machine);
  // DeleteGame and SaveGame below take no argument, so the game has to be chosen beforehand
  // through the matching setter.
  Register<"VelmorSaveGame_SetGameToDelete", IntArgument<&H::SetGameToDelete>>(machine);
  Register<"VelmorSaveGame_SetGameToSave", IntArgument<&H::SetGameToSave>>(machine);
  Register<"VelmorSaveGame_DeleteGame", Action<&H::DeleteGame>>(machine);
  Register<"VelmorSaveGame_SaveGame", Action<&H::SaveGame>>(machine);
  Register<"VelmorSaveGame_IncreasePageIndex", BooleanResult<&H::IncreasePageIndex>>(machine);
  Register<"VelmorSaveGame_DecreasePageIndex", BooleanResult<&H::DecreasePageIndex>>(machine);
  Register<"VelmorSaveGame_SetPageIndex", PageSet<&H::SetPageIndex>>(machine);
  Register<"VelmorSaveGame_GetPageIndex", IntResult<&H::GetPageIndex>>(machine);
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/SaveGame.lua");
  return 0;
}

// Offers the same preview, caption and page functions as the save-game page, without choosing,
// saving or deleting. The script name UpdateDescriptions runs UpdateCaptions in both.
int Lua_VelmorModHandler::Lua_Init(VelmorVirtualMachine* machine) {
  using H = VelmorModHandler;
  Register<"VelmorMod_UpdatePreviews", Action<&H::UpdatePreviews>>(machine);
  Register<"VelmorMod_UpdateDescriptions", Action<&H::UpdateCaptions>>(machine);
  Register<"VelmorMod_IncreasePageIndex", BooleanResult<&H::IncreasePageIndex>>(machine);
  Register<"VelmorMod_DecreasePageIndex", BooleanResult<&H::DecreasePageIndex>>(machine);
  Register<"VelmorMod_SetPageIndex", PageSet<&H::SetPageIndex>>(machine);
  Register<"VelmorMod_GetPageIndex", IntResult<&H::GetPageIndex>>(machine);
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/Mod.lua");
  return 0;
}

int Lua_VelmorMissionBriefing::Lua_Init(VelmorVirtualMachine* machine) {
  Register<"VelmorMissionBriefing_SetMissionText", SetMissionText>(machine);
  Register<"VelmorMissionBriefing_Toggle", Action<&VelmorMissionBriefing::Toggle>>(machine);
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/MissionBriefing.lua");
  return 0;
}

// Create and Load need handlers of their own because they take an argument and add the font;
// Activate and Destroy are plain calls.
int Lua_VelmorScroller::Lua_Init(VelmorVirtualMachine* machine) {
  Register<"VelmorScroller_Create", ScrollerCreate>(machine);
  Register<"VelmorScroller_Load", ScrollerLoad>(machine);
  Register<"VelmorScroller_Activate", Action<&VelmorScroller::Activate>>(machine);
  Register<"VelmorScroller_Destroy", Action<&VelmorScroller::Destroy>>(machine);
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/Scroller.lua");
  return 0;
}

// The four Shutdown functions have nothing to release, since the Init functions store nothing in
// their types.
int Lua_VelmorSaveGameHandler::Lua_Shutdown(VelmorVirtualMachine* /*machine*/) {
  return 0;
}
int Lua_VelmorModHandler::Lua_Shutdown(VelmorVirtualMachine* /*machine*/) {
  return 0;
}
int Lua_VelmorMissionBriefing::Lua_Shutdown(VelmorVirtualMachine* /*machine*/) {
  return 0;
}
int Lua_VelmorScroller::Lua_Shutdown(VelmorVirtualMachine* /*machine*/) {
  return 0;
}
