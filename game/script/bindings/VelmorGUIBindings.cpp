/*
 * Lets the Lua scripts build and drive the game's interfaces, turning script calls into work on an
 * interface, a gadget or a gadget item. A binding reads its arguments from the BindingCall in the
 * order the script passes them, closes the reading with Done and only then acts, so an argument
 * that is refused stops the call before anything has changed. What it returns is the number of
 * results for the script, 0 when there are none. The Lua_Init methods at the end tie these
 * functions to the names scripts call, and two limits keep a looping script from adding gadgets or
 * items without end.
 */
#include "game/script/bindings/VelmorGUIBindings.h"

#include <cstddef>
#include <memory>
#include <string>

#include "game/script/VelmorVirtualMachine.h"
#include "game/script/bindings/BindingCall.h"
#include "game/shell/app/VelmorGame.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/gadgets/VelmorGUIGadgetItem.h"
#include "gui/system/VelmorGUIScripts.h"
#include "gui/system/VelmorInterface.h"

using velmor::script::BindingCall;
using velmor::script::Register;

namespace {

// An interface, gadget or item that is none (nil, a destroyed one, another kind of value) is a
// script error naming the function and the argument, as for every other binding: a screen's
// script that looked up a gadget its screen lacks stops there, in the serious-error log, instead
// of building half a menu in silence. A parent gadget may be nil.

// ---- Interfaces ----

int ImportInterface(BindingCall& call) {
  const std::string file = call.Path("interface file");
  call.Done();
  std::shared_ptr<VelmorInterface> screen = VelmorInterface::ImportInterface(file);
  // An import that gave nothing is left out, so this list gets no null entry. The empty result
  // still goes to ReturnObject below: a failed import raises no error here, and the script has to
  // look at what it got.
  if (screen) call.Machine().ImportedScreens.push_back(screen);
  return call.ReturnObject(screen);
}

// Op is a template argument because Register takes the whole function as one too: each method
// needs a function of its own, with no place to store a pointer at run time. The method's int
// result is dropped, so the script learns nothing from it.
template <int (VelmorInterface::*Op)()>
int InterfaceOp(BindingCall& call) {
  auto i = call.Object<VelmorInterface>("interface");
  call.Done();
  ((*i).*Op)();
  return 0;
}

// Serves the methods that take one int used as a flag: Enable, Disable and the three debug
// switches. The flag is the script's second argument and goes to the method as it stands. Disable
// with false is still a call of Disable; nothing here turns it into Enable.
template <int (VelmorInterface::*Op)(int)>
int InterfaceFlagOp(BindingCall& call) {
  auto i = call.Object<VelmorInterface>("interface");
  const int flag = call.Bool();
  call.Done();
  ((*i).*Op)(flag);
  return 0;
}

// Hide takes an int, so it does not fit InterfaceOp, and InterfaceFlagOp would read a second
// argument from the script. Fixing the value at 0 here lets scripts pass the interface alone;
// InterfaceShow is written out for the same reason.
int InterfaceHide(BindingCall& call) {
  auto i = call.Object<VelmorInterface>("interface");
  call.Done();
  i->Hide(0);
  return 0;
}

int InterfaceShow(BindingCall& call) {
  auto i = call.Object<VelmorInterface>("interface");
  call.Done();
  i->Show(0);
  return 0;
}

int InterfaceGetName(BindingCall& call) {
  auto i = call.Object<VelmorInterface>("interface");
  call.Done();
  return call.ReturnText(i->getName());
}

// The result is handed on without a check, so a name that finds nothing is noticed only when the
// script uses what it got. Used as a gadget, nil is a script error; used as a parent gadget, nil
// is allowed and means no parent, so the miss goes by without a word.
int InterfaceGetGadgetByName(BindingCall& call) {
  auto i = call.Object<VelmorInterface>("interface");
  const std::string name = call.Text();
  call.Done();
  return call.ReturnObject(i->GetGadgetByName(name));
}

// The gadgets scripts may add while this many are alive, of every interface: each is kept on this
// side, so a script's loop would otherwise grow the interfaces without end. The game's screens
// together have a few hundred.
constexpr std::size_t kMostLiveGadgets = 20000;

// Called first in each Add function, before an argument is read, so a full count is reported ahead
// of any mistake in the arguments. The count is taken before the new gadget exists: with 19999
// alive the call goes on and makes the 20000th, with 20000 it fails. The callers have no check of
// their own after it and rely on Fail not returning.
void RoomForGadget(BindingCall& call) {
  if (VelmorGUIGadget::All().size() < kMostLiveGadgets) return;
  call.Done();
  call.Fail("there are " + std::to_string(kMostLiveGadgets) +
            " gadgets already; no more are added");
}

// The alignment follows the parent, so a script that wants a label without a parent still has to
// pass nil in that place; otherwise the alignment would be read as the parent gadget.
int AddLabel(BindingCall& call) {
  RoomForGadget(call);
  auto i = call.Object<VelmorInterface>("interface");
  const std::string caption = call.Text();
  // Each declarator is finished before the next begins, so x gets the earlier argument and y the
  // later one. Reading them inside the AddLabel call instead would leave the order to the
  // compiler, and the two could be swapped. The same holds for the other rows of reads below.
  const int x = call.Int(), y = call.Int();
  auto parent = call.NilOrObject<VelmorGUIGadget>("parent gadget");
  const int align = call.Int();
  call.Done();
  // AddLabel gets a plain pointer, null when the script passed nil. The local parent stays in
  // scope until the call is over, so the pointer is not left without its holder while the label is
  // being added.
  return call.ReturnObject(i->AddLabel(caption, x, y, parent.get(), align));
}

int AddWindow(BindingCall& call) {
  RoomForGadget(call);
  auto i = call.Object<VelmorInterface>("interface");
  const std::string caption = call.Text();
  const int x = call.Int(), y = call.Int(), w = call.Int(), h = call.Int();
  auto parent = call.NilOrObject<VelmorGUIGadget>("parent gadget");
  call.Done();
  return call.ReturnObject(i->AddWindow(caption, x, y, w, h, parent.get()));
}

// Takes a width but no height, unlike AddWindow, so the parent is the sixth argument here and the
// seventh there.
int AddButton(BindingCall& call) {
  RoomForGadget(call);
  auto i = call.Object<VelmorInterface>("interface");
  const std::string caption = call.Text();
  const int x = call.Int(), y = call.Int(), w = call.Int();
  auto parent = call.NilOrObject<VelmorGUIGadget>("parent gadget");
  call.Done();
  return call.ReturnObject(i->AddButton(caption, x, y, w, parent.get()));
}

// Has no caption argument: the numbers start right after the interface, where AddButton expects
// its text.
int AddSelectButton(BindingCall& call) {
  RoomForGadget(call);
  auto i = call.Object<VelmorInterface>("interface");
  const int x = call.Int(), y = call.Int(), w = call.Int();
  auto parent = call.NilOrObject<VelmorGUIGadget>("parent gadget");
  call.Done();
  return call.ReturnObject(i->AddSelectButton(x, y, w, parent.get()));
}

int AddInputBox(BindingCall& call) {
  RoomForGadget(call);
  auto i = call.Object<VelmorInterface>("interface");
  const std::string caption = call.Text();
  const int x = call.Int(), y = call.Int(), w = call.Int();
  auto parent = call.NilOrObject<VelmorGUIGadget>("parent gadget");
  call.Done();
  return call.ReturnObject(i->AddInputBox(caption, x, y, w, parent.get()));
}

int AddTabber(BindingCall& call) {
  RoomForGadget(call);
  auto i = call.Object<VelmorInterface>("interface");
  const int x = call.Int(), y = call.Int();
  auto parent = call.NilOrObject<VelmorGUIGadget>("parent gadget");
  call.Done();
  return call.ReturnObject(i->AddTabber(x, y, parent.get()));
}

int AddCheckBox(BindingCall& call) {
  RoomForGadget(call);
  auto i = call.Object<VelmorInterface>("interface");
  const std::string caption = call.Text();
  const int x = call.Int(), y = call.Int(), w = call.Int();
  auto parent = call.NilOrObject<VelmorGUIGadget>("parent gadget");
  call.Done();
  return call.ReturnObject(i->AddCheckBox(caption, x, y, w, parent.get()));
}

int AddListBox(BindingCall& call) {
  RoomForGadget(call);
  auto i = call.Object<VelmorInterface>("interface");
  const int x = call.Int(), y = call.Int(), w = call.Int(), h = call.Int();
  auto parent = call.NilOrObject<VelmorGUIGadget>("parent gadget");
  call.Done();
  return call.ReturnObject(i->AddListBox(x, y, w, h, parent.get()));
}

// The percentage sits between the height and the parent and is passed on as the script gave it,
// neither scaled nor limited here.
int AddProgressBar(BindingCall& call) {
  RoomForGadget(call);
  auto i = call.Object<VelmorInterface>("interface");
  const int x = call.Int(), y = call.Int(), w = call.Int(), h = call.Int();
  const float percentage = call.Float();
  auto parent = call.NilOrObject<VelmorGUIGadget>("parent gadget");
  call.Done();
  return call.ReturnObject(i->AddProgressBar(x, y, w, h, percentage, parent.get()));
}

// Seven numbers in a row, told apart by their place alone. With (screen, 10, 20, 200, 16, 0, 100,
// 50, nil) the slider is at 10, 20, measures 200 by 16, runs from 0 to 100 and starts with the
// value 50. Nothing here checks that the value lies between the two ends.
int AddSlider(BindingCall& call) {
  RoomForGadget(call);
  auto i = call.Object<VelmorInterface>("interface");
  const int x = call.Int(), y = call.Int(), w = call.Int(), h = call.Int();
  const int minimum = call.Int(), maximum = call.Int(), value = call.Int();
  auto parent = call.NilOrObject<VelmorGUIGadget>("parent gadget");
  call.Done();
  return call.ReturnObject(i->AddSlider(x, y, w, h, minimum, maximum, value, parent.get()));
}

int AddTextArea(BindingCall& call) {
  RoomForGadget(call);
  auto i = call.Object<VelmorInterface>("interface");
  const std::string caption = call.Text();
  const int x = call.Int(), y = call.Int(), w = call.Int(), h = call.Int();
  auto parent = call.NilOrObject<VelmorGUIGadget>("parent gadget");
  call.Done();
  return call.ReturnObject(i->AddTextArea(caption, x, y, w, h, parent.get()));
}

// The three times are told apart by order alone: (screen, 1, 3, 2) gives in 1, wait 3 and out 2.
int InterfaceAutoFade(BindingCall& call) {
  auto i = call.Object<VelmorInterface>("interface");
  const float in = call.Float(), wait = call.Float(), out = call.Float();
  call.Done();
  i->AutoFade(in, wait, out);
  return 0;
}

// ---- Gadgets ----

template <int (VelmorGUIGadget::*Op)()>
int GadgetOp(BindingCall& call) {
  // The one handle is all that is read. Hide and Show of a gadget take no argument, so they can go
  // through this template, while those of an interface cannot.
  auto g = call.Object<VelmorGUIGadget>("gadget");
  call.Done();
  ((*g).*Op)();
  return 0;
}

int GadgetEnable(BindingCall& call) {
  auto g = call.Object<VelmorGUIGadget>("gadget");
  const int flag = call.Bool();
  call.Done();
  // The second argument is fixed at 1 and out of the scripts' reach; it is also why Enable cannot
  // share a one-flag template with Disable.
  g->Enable(flag, 1);
  return 0;
}

int GadgetDisable(BindingCall& call) {
  auto g = call.Object<VelmorGUIGadget>("gadget");
  const int flag = call.Bool();
  call.Done();
  g->Disable(flag);
  return 0;
}

int GadgetSetPosition(BindingCall& call) {
  auto g = call.Object<VelmorGUIGadget>("gadget");
  const int x = call.Int(), y = call.Int();
  call.Done();
  // The last argument has to stay the same as in GadgetGetPosition, so that a script can read a
  // position, add to it and set it again in the same terms.
  g->SetPosition(x, y, 1);
  return 0;
}

int GadgetGetPosition(BindingCall& call) {
  auto g = call.Object<VelmorGUIGadget>("gadget");
  call.Done();
  // Both start at 0, so defined numbers are sent even if GetPosition leaves them alone.
  int x = 0, y = 0;
  g->GetPosition(x, y, 1);
  // The order of sending is the order of the results: a script writing "local x, y =" gets x
  // first. Send comes once, after both.
  call.Out().SendInteger(x);
  call.Out().SendInteger(y);
  return call.Send();
}

int GadgetSetCaption(BindingCall& call) {
  auto g = call.Object<VelmorGUIGadget>("gadget");
  const std::string text = call.Text();
  call.Done();
  g->SetCaption(text);
  return 0;
}

int GadgetGetCaption(BindingCall& call) {
  auto g = call.Object<VelmorGUIGadget>("gadget");
  call.Done();
  return call.ReturnText(g->GetCaption());
}

// Serves the three event setters. The text is only handed to the gadget: it is neither checked nor
// run here, so a mistake in it does not show at this call.
template <int (VelmorGUIGadget::*Op)(const std::string&)>
int GadgetTextOp(BindingCall& call) {
  auto g = call.Object<VelmorGUIGadget>("gadget");
  const std::string text = call.Text();
  call.Done();
  ((*g).*Op)(text);
  return 0;
}

// The items scripts may give one gadget, each caption cut as a label's is: kept on this side like
// the gadgets themselves, a script's loop would otherwise grow a list without end.
constexpr int kMostItemsPerGadget = 10000;

int GadgetAddGadgetItem(BindingCall& call) {
  auto g = call.Object<VelmorGUIGadget>("gadget");
  const std::string caption = velmor::gui::CapCaption(call.Text());
  const std::string extra = velmor::gui::CapCaption(call.Text());
  call.Done();
  // Checked after the arguments, since the limit is per gadget and the gadget must be known first.
  // A gadget with 9999 items takes one more; at 10000 the call fails, and the adding below is kept
  // from running only because Fail does not return.
  if (g->CountGadgetItems() >= kMostItemsPerGadget) {
    call.Fail("the gadget holds " + std::to_string(kMostItemsPerGadget) +
              " items already; no more are added");
  }
  return call.ReturnObject(g->AddGadgetItem(caption, extra, ""));
}

// The index passes through unchanged, as it does in GadgetGetSelectedGadgetItem. Lua's own lists
// start at 1, so a script that keeps its rows in a table has to convert between the two itself.
int GadgetSelectGadgetItem(BindingCall& call) {
  auto g = call.Object<VelmorGUIGadget>("gadget");
  const int index = call.Int();
  call.Done();
  g->SelectGadgetItem(index);
  return 0;
}

// (gadget, position, caption, extra text): the item at that position of the gadget's items (as
// AddGadgetItem numbered them, from 0) takes the new caption and extra text, so that a list row
// can follow what it shows (the options screen's key rows after a rebind). A position outside the
// items changes nothing.
int GadgetModifyGadgetItem(BindingCall& call) {
  auto g = call.Object<VelmorGUIGadget>("gadget");
  const int index = call.Int();
  const std::string caption = velmor::gui::CapCaption(call.Text());
  const std::string extra = velmor::gui::CapCaption(call.Text());
  call.Done();
  g->ModifyGadgetItem(index, caption, extra);
  return 0;
}

int GadgetGetSelectedGadgetItem(BindingCall& call) {
  auto g = call.Object<VelmorGUIGadget>("gadget");
  call.Done();
  return call.ReturnInt(g->GetSelectedGadgetItem());
}

int GadgetGetFloat(BindingCall& call) {
  auto g = call.Object<VelmorGUIGadget>("gadget");
  call.Done();
  call.Out().SendFloat(g->GetFloat());
  return call.Send();
}

int GadgetSetFloat(BindingCall& call) {
  auto g = call.Object<VelmorGUIGadget>("gadget");
  const float value = call.Float();
  call.Done();
  g->SetFloat(value);
  return 0;
}

int GadgetGetBoolean(BindingCall& call) {
  auto g = call.Object<VelmorGUIGadget>("gadget");
  call.Done();
  call.Out().SendBoolean(g->GetBoolean());
  return call.Send();
}

int GadgetSetBoolean(BindingCall& call) {
  auto g = call.Object<VelmorGUIGadget>("gadget");
  const int value = call.Bool();
  call.Done();
  g->SetBoolean(value);
  return 0;
}

// The way back from a gadget to its interface: a script that holds only the gadget can reach the
// interface's functions through it.
int GadgetGetInterface(BindingCall& call) {
  auto g = call.Object<VelmorGUIGadget>("gadget");
  call.Done();
  return call.ReturnObject(g->Layout);
}

int GadgetGetName(BindingCall& call) {
  auto g = call.Object<VelmorGUIGadget>("gadget");
  call.Done();
  return call.ReturnText(g->getName());
}

// ---- Items ----

template <int (VelmorGUIGadgetItem::*Op)()>
int ItemOp(BindingCall& call) {
  auto item = call.Object<VelmorGUIGadgetItem>("gadget item");
  call.Done();
  ((*item).*Op)();
  return 0;
}

// ---- Engine ----

int Terminate(BindingCall& call) {
  // No object is named, so there is nothing to read. Terminate returns as usual, and the rest of
  // the calling script still runs.
  call.Done();
  VelmorGame::Terminate();
  return 0;
}

}  // namespace

// The quoted names are what scripts call, so renaming one breaks the scripts that use it, while
// the C++ functions can be renamed freely. A name need not match its method:
// "VelmorInterface_ToggleDebug" runs ToggleDebugMode.
int Lua_VelmorInterface::Lua_Init(VelmorVirtualMachine* machine) {
  Register<"VelmorInterface_ImportInterface", ImportInterface>(machine);
  Register<"VelmorInterface_Destroy", InterfaceOp<&VelmorInterface::Destroy>>(machine);
  Register<"VelmorInterface_Hide", InterfaceHide>(machine);
  Register<"VelmorInterface_Show", InterfaceShow>(machine);
  Register<"VelmorInterface_Enable", InterfaceFlagOp<&VelmorInterface::Enable>>(machine);
  Register<"VelmorInterface_Disable", InterfaceFlagOp<&VelmorInterface::Disable>>(machine);
  Register<"VelmorInterface_GetName", InterfaceGetName>(machine);
  Register<"VelmorInterface_GetGadgetByName", InterfaceGetGadgetByName>(machine);
  Register<"VelmorInterface_AddLabel", AddLabel>(machine);
  Register<"VelmorInterface_AddWindow", AddWindow>(machine);
  Register<"VelmorInterface_AddInputBox", AddInputBox>(machine);
  Register<"VelmorInterface_AddButton", AddButton>(machine);
  Register<"VelmorInterface_AddTabber", AddTabber>(machine);
  Register<"VelmorInterface_AddCheckBox", AddCheckBox>(machine);
  Register<"VelmorInterface_AddListBox", AddListBox>(machine);
  Register<"VelmorInterface_AddProgressBar", AddProgressBar>(machine);
  Register<"VelmorInterface_AddSlider", AddSlider>(machine);
  Register<"VelmorInterface_AddSelectButton", AddSelectButton>(machine);
  Register<"VelmorInterface_AddTextArea", AddTextArea>(machine);
  Register<"VelmorInterface_EnableDebug", InterfaceFlagOp<&VelmorInterface::EnableDebug>>(machine);
  Register<"VelmorInterface_DisableDebug", InterfaceFlagOp<&VelmorInterface::DisableDebug>>(
      machine);
  Register<"VelmorInterface_ToggleDebug", InterfaceFlagOp<&VelmorInterface::ToggleDebugMode>>(
      machine);
  Register<"VelmorInterface_AutoFade", InterfaceAutoFade>(machine);
  // Runs last, so that the script can already call the functions registered above.
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/Interface.lua");
  return 0;
}

// Several names may share one template, but each needs its own method in it: a wrong one with the
// same signature, such as Show under the name of Hide, would compile without complaint.
int Lua_VelmorGUIGadget::Lua_Init(VelmorVirtualMachine* machine) {
  Register<"VelmorGUIGadget_Activate", GadgetOp<&VelmorGUIGadget::Activate>>(machine);
  Register<"VelmorGUIGadget_Deactivate", GadgetOp<&VelmorGUIGadget::Deactivate>>(machine);
  Register<"VelmorGUIGadget_Enable", GadgetEnable>(machine);
  Register<"VelmorGUIGadget_Disable", GadgetDisable>(machine);
  Register<"VelmorGUIGadget_Hide", GadgetOp<&VelmorGUIGadget::Hide>>(machine);
  Register<"VelmorGUIGadget_Show", GadgetOp<&VelmorGUIGadget::Show>>(machine);
  Register<"VelmorGUIGadget_SetPosition", GadgetSetPosition>(machine);
  Register<"VelmorGUIGadget_GetPosition", GadgetGetPosition>(machine);
  Register<"VelmorGUIGadget_SetCaption", GadgetSetCaption>(machine);
  Register<"VelmorGUIGadget_GetCaption", GadgetGetCaption>(machine);
  Register<"VelmorGUIGadget_SetOnActionEvent", GadgetTextOp<&VelmorGUIGadget::SetOnActionEvent>>(
      machine);
  Register<"VelmorGUIGadget_SetOnCloseEvent", GadgetTextOp<&VelmorGUIGadget::SetOnCloseEvent>>(
      machine);
  Register<"VelmorGUIGadget_SetOnDestroyEvent", GadgetTextOp<&VelmorGUIGadget::SetOnDestroyEvent>>(
      machine);
  Register<"VelmorGUIGadget_AddGadgetItem", GadgetAddGadgetItem>(machine);
  Register<"VelmorGUIGadget_SelectGadgetItem", GadgetSelectGadgetItem>(machine);
  Register<"VelmorGUIGadget_GetSelectedGadgetItem", GadgetGetSelectedGadgetItem>(machine);
  Register<"VelmorGUIGadget_GetFloat", GadgetGetFloat>(machine);
  Register<"VelmorGUIGadget_SetFloat", GadgetSetFloat>(machine);
  Register<"VelmorGUIGadget_GetBoolean", GadgetGetBoolean>(machine);
  Register<"VelmorGUIGadget_SetBoolean", GadgetSetBoolean>(machine);
  Register<"VelmorGUIGadget_GetInterface", GadgetGetInterface>(machine);
  Register<"VelmorGUIGadget_GetName", GadgetGetName>(machine);
  Register<"VelmorGUIGadget_ModifyGadgetItem", GadgetModifyGadgetItem>(machine);
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/Gadget.lua");
  return 0;
}

// All three go through ItemOp, so a script passes just the item, such as the one it got from
// "VelmorGUIGadgetItem"'s counterpart for adding, "VelmorGUIGadget_AddGadgetItem".
int Lua_VelmorGUIGadgetItem::Lua_Init(VelmorVirtualMachine* machine) {
  Register<"VelmorGUIGadgetItem_MakeSelected", ItemOp<&VelmorGUIGadgetItem::MakeSelected>>(machine);
  Register<"VelmorGUIGadgetItem_Deselect", ItemOp<&VelmorGUIGadgetItem::Deselect>>(machine);
  Register<"VelmorGUIGadgetItem_ToggleSelected", ItemOp<&VelmorGUIGadgetItem::ToggleSelected>>(
      machine);
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/GadgetItem.lua");
  return 0;
}

// Unlike the other three, it runs no binding script after registering.
int Lua_VelmorGameEngine::Lua_Init(VelmorVirtualMachine* machine) {
  Register<"VelmorGameEngine_Terminate", Terminate>(machine);
  return 0;
}
