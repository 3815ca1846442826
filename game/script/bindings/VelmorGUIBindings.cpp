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

// The interface, gadget and item functions read their object quietly (OptionalObject: none makes
// the call do nothing); the value, list and tab kinds' Add... functions require the interface.

// ---- Interfaces ----

int ImportInterface(BindingCall& call) {
  const std::string file = call.Text();
  call.Done();
  return call.ReturnObject(VelmorInterface::ImportInterface(file));
}

template <int (VelmorInterface::*Op)()>
int InterfaceOp(BindingCall& call) {
  auto i = call.OptionalObject<VelmorInterface>();
  call.Done();
  if (i) ((*i).*Op)();
  return 0;
}

template <int (VelmorInterface::*Op)(int)>
int InterfaceFlagOp(BindingCall& call) {
  auto i = call.OptionalObject<VelmorInterface>();
  const int flag = call.Bool();
  call.Done();
  if (i) ((*i).*Op)(flag);
  return 0;
}

int InterfaceHide(BindingCall& call) {
  auto i = call.OptionalObject<VelmorInterface>();
  call.Done();
  if (i) i->Hide(0);
  return 0;
}

int InterfaceShow(BindingCall& call) {
  auto i = call.OptionalObject<VelmorInterface>();
  call.Done();
  if (i) i->Show(0);
  return 0;
}

int InterfaceGetName(BindingCall& call) {
  auto i = call.OptionalObject<VelmorInterface>();
  call.Done();
  return call.ReturnText(i ? i->getName() : std::string());
}

int InterfaceGetGadgetByName(BindingCall& call) {
  auto i = call.OptionalObject<VelmorInterface>();
  const std::string name = call.Text();
  call.Done();
  return call.ReturnObject(i ? i->GetGadgetByName(name) : nullptr);
}

// The gadgets scripts may add while this many are alive, of every interface: each is kept on this
// side, so a script's loop would otherwise grow the interfaces without end. The game's screens
// together have a few hundred.
constexpr std::size_t kMostLiveGadgets = 20000;

void RoomForGadget(BindingCall& call) {
  if (VelmorGUIGadget::All().size() < kMostLiveGadgets) return;
  call.Done();
  call.Fail("there are " + std::to_string(kMostLiveGadgets) +
            " gadgets already; no more are added");
}

int AddLabel(BindingCall& call) {
  RoomForGadget(call);
  auto i = call.OptionalObject<VelmorInterface>();
  const std::string caption = call.Text();
  const int x = call.Int(), y = call.Int();
  auto parent = call.OptionalObject<VelmorGUIGadget>();
  const int align = call.Int();
  call.Done();
  return call.ReturnObject(i ? i->AddLabel(caption, x, y, parent.get(), align) : nullptr);
}

int AddWindow(BindingCall& call) {
  RoomForGadget(call);
  auto i = call.OptionalObject<VelmorInterface>();
  const std::string caption = call.Text();
  const int x = call.Int(), y = call.Int(), w = call.Int(), h = call.Int();
  auto parent = call.OptionalObject<VelmorGUIGadget>();
  call.Done();
  return call.ReturnObject(i ? i->AddWindow(caption, x, y, w, h, parent.get()) : nullptr);
}

int AddButton(BindingCall& call) {
  RoomForGadget(call);
  auto i = call.OptionalObject<VelmorInterface>();
  const std::string caption = call.Text();
  const int x = call.Int(), y = call.Int(), w = call.Int();
  auto parent = call.OptionalObject<VelmorGUIGadget>();
  call.Done();
  return call.ReturnObject(i ? i->AddButton(caption, x, y, w, parent.get()) : nullptr);
}

int AddSelectButton(BindingCall& call) {
  RoomForGadget(call);
  auto i = call.OptionalObject<VelmorInterface>();
  const int x = call.Int(), y = call.Int(), w = call.Int();
  auto parent = call.OptionalObject<VelmorGUIGadget>();
  call.Done();
  return call.ReturnObject(i ? i->AddSelectButton(x, y, w, parent.get()) : nullptr);
}

// The value, list and tab kinds. The interface is required: none (nil, a destroyed interface,
// another kind of value) is a script error naming the function; the parent may be nil.

int AddInputBox(BindingCall& call) {
  RoomForGadget(call);
  auto i = call.Object<VelmorInterface>("interface");
  const std::string caption = call.Text();
  const int x = call.Int(), y = call.Int(), w = call.Int();
  auto parent = call.OptionalObject<VelmorGUIGadget>();
  call.Done();
  return call.ReturnObject(i->AddInputBox(caption, x, y, w, parent.get()));
}

int AddTabber(BindingCall& call) {
  RoomForGadget(call);
  auto i = call.Object<VelmorInterface>("interface");
  const int x = call.Int(), y = call.Int();
  auto parent = call.OptionalObject<VelmorGUIGadget>();
  call.Done();
  return call.ReturnObject(i->AddTabber(x, y, parent.get()));
}

int AddCheckBox(BindingCall& call) {
  RoomForGadget(call);
  auto i = call.Object<VelmorInterface>("interface");
  const std::string caption = call.Text();
  const int x = call.Int(), y = call.Int(), w = call.Int();
  auto parent = call.OptionalObject<VelmorGUIGadget>();
  call.Done();
  return call.ReturnObject(i->AddCheckBox(caption, x, y, w, parent.get()));
}

int AddListBox(BindingCall& call) {
  RoomForGadget(call);
  auto i = call.Object<VelmorInterface>("interface");
  const int x = call.Int(), y = call.Int(), w = call.Int(), h = call.Int();
  auto parent = call.OptionalObject<VelmorGUIGadget>();
  call.Done();
  return call.ReturnObject(i->AddListBox(x, y, w, h, parent.get()));
}

int AddProgressBar(BindingCall& call) {
  RoomForGadget(call);
  auto i = call.Object<VelmorInterface>("interface");
  const int x = call.Int(), y = call.Int(), w = call.Int(), h = call.Int();
  const float percentage = call.Float();
  auto parent = call.OptionalObject<VelmorGUIGadget>();
  call.Done();
  return call.ReturnObject(i->AddProgressBar(x, y, w, h, percentage, parent.get()));
}

int AddSlider(BindingCall& call) {
  RoomForGadget(call);
  auto i = call.Object<VelmorInterface>("interface");
  const int x = call.Int(), y = call.Int(), w = call.Int(), h = call.Int();
  const int minimum = call.Int(), maximum = call.Int(), value = call.Int();
  auto parent = call.OptionalObject<VelmorGUIGadget>();
  call.Done();
  return call.ReturnObject(i->AddSlider(x, y, w, h, minimum, maximum, value, parent.get()));
}

int AddTextArea(BindingCall& call) {
  RoomForGadget(call);
  auto i = call.Object<VelmorInterface>("interface");
  const std::string caption = call.Text();
  const int x = call.Int(), y = call.Int(), w = call.Int(), h = call.Int();
  auto parent = call.OptionalObject<VelmorGUIGadget>();
  call.Done();
  return call.ReturnObject(i->AddTextArea(caption, x, y, w, h, parent.get()));
}

int InterfaceAutoFade(BindingCall& call) {
  auto i = call.OptionalObject<VelmorInterface>();
  const float in = call.Float(), wait = call.Float(), out = call.Float();
  call.Done();
  if (i) i->AutoFade(in, wait, out);
  return 0;
}

// ---- Gadgets ----

template <int (VelmorGUIGadget::*Op)()>
int GadgetOp(BindingCall& call) {
  auto g = call.OptionalObject<VelmorGUIGadget>();
  call.Done();
  if (g) ((*g).*Op)();
  return 0;
}

int GadgetEnable(BindingCall& call) {
  auto g = call.OptionalObject<VelmorGUIGadget>();
  const int flag = call.Bool();
  call.Done();
  if (g) g->Enable(flag, 1);
  return 0;
}

int GadgetDisable(BindingCall& call) {
  auto g = call.OptionalObject<VelmorGUIGadget>();
  const int flag = call.Bool();
  call.Done();
  if (g) g->Disable(flag);
  return 0;
}

int GadgetSetPosition(BindingCall& call) {
  auto g = call.OptionalObject<VelmorGUIGadget>();
  const int x = call.Int(), y = call.Int();
  call.Done();
  if (g) g->SetPosition(x, y, 1);
  return 0;
}

int GadgetGetPosition(BindingCall& call) {
  auto g = call.OptionalObject<VelmorGUIGadget>();
  call.Done();
  int x = 0, y = 0;
  if (g) g->GetPosition(x, y, 1);
  call.Out().SendInteger(x);
  call.Out().SendInteger(y);
  return call.Send();
}

int GadgetSetCaption(BindingCall& call) {
  auto g = call.OptionalObject<VelmorGUIGadget>();
  const std::string text = call.Text();
  call.Done();
  if (g) g->SetCaption(text);
  return 0;
}

int GadgetGetCaption(BindingCall& call) {
  auto g = call.OptionalObject<VelmorGUIGadget>();
  call.Done();
  return call.ReturnText(g ? g->GetCaption() : std::string());
}

template <int (VelmorGUIGadget::*Op)(const std::string&)>
int GadgetTextOp(BindingCall& call) {
  auto g = call.OptionalObject<VelmorGUIGadget>();
  const std::string text = call.Text();
  call.Done();
  if (g) ((*g).*Op)(text);
  return 0;
}

// The items scripts may give one gadget, each caption cut as a label's is: kept on this side like
// the gadgets themselves, a script's loop would otherwise grow a list without end.
constexpr int kMostItemsPerGadget = 10000;

int GadgetAddGadgetItem(BindingCall& call) {
  auto g = call.OptionalObject<VelmorGUIGadget>();
  const std::string caption = velmor::gui::CapCaption(call.Text());
  const std::string extra = velmor::gui::CapCaption(call.Text());
  call.Done();
  if (g && g->CountGadgetItems() >= kMostItemsPerGadget) {
    call.Fail("the gadget holds " + std::to_string(kMostItemsPerGadget) +
              " items already; no more are added");
  }
  return call.ReturnObject(g ? g->AddGadgetItem(caption, extra, "") : nullptr);
}

int GadgetSelectGadgetItem(BindingCall& call) {
  auto g = call.OptionalObject<VelmorGUIGadget>();
  const int index = call.Int();
  call.Done();
  if (g) g->SelectGadgetItem(index);
  return 0;
}

int GadgetGetSelectedGadgetItem(BindingCall& call) {
  auto g = call.OptionalObject<VelmorGUIGadget>();
  call.Done();
  return call.ReturnInt(g ? g->GetSelectedGadgetItem() : 0);
}

int GadgetGetFloat(BindingCall& call) {
  auto g = call.OptionalObject<VelmorGUIGadget>();
  call.Done();
  call.Out().SendFloat(g ? g->GetFloat() : 0.0f);
  return call.Send();
}

int GadgetSetFloat(BindingCall& call) {
  auto g = call.OptionalObject<VelmorGUIGadget>();
  const float value = call.Float();
  call.Done();
  if (g) g->SetFloat(value);
  return 0;
}

int GadgetGetBoolean(BindingCall& call) {
  auto g = call.OptionalObject<VelmorGUIGadget>();
  call.Done();
  call.Out().SendBoolean(g ? g->GetBoolean() : 0);
  return call.Send();
}

int GadgetSetBoolean(BindingCall& call) {
  auto g = call.OptionalObject<VelmorGUIGadget>();
  const int value = call.Bool();
  call.Done();
  if (g) g->SetBoolean(value);
  return 0;
}

int GadgetGetInterface(BindingCall& call) {
  auto g = call.OptionalObject<VelmorGUIGadget>();
  call.Done();
  return call.ReturnObject(g ? g->Layout : nullptr);
}

int GadgetGetName(BindingCall& call) {
  auto g = call.OptionalObject<VelmorGUIGadget>();
  call.Done();
  return call.ReturnText(g ? g->getName() : std::string());
}

// ---- Items ----

template <int (VelmorGUIGadgetItem::*Op)()>
int ItemOp(BindingCall& call) {
  auto item = call.OptionalObject<VelmorGUIGadgetItem>();
  call.Done();
  if (item) ((*item).*Op)();
  return 0;
}

// ---- Engine ----

int Terminate(BindingCall& call) {
  call.Done();
  VelmorGame::Terminate();
  return 0;
}

}  // namespace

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
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/Interface.lua");
  return 0;
}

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
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/Gadget.lua");
  return 0;
}

int Lua_VelmorGUIGadgetItem::Lua_Init(VelmorVirtualMachine* machine) {
  Register<"VelmorGUIGadgetItem_MakeSelected", ItemOp<&VelmorGUIGadgetItem::MakeSelected>>(machine);
  Register<"VelmorGUIGadgetItem_Deselect", ItemOp<&VelmorGUIGadgetItem::Deselect>>(machine);
  Register<"VelmorGUIGadgetItem_ToggleSelected", ItemOp<&VelmorGUIGadgetItem::ToggleSelected>>(
      machine);
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/GadgetItem.lua");
  return 0;
}

int Lua_VelmorGameEngine::Lua_Init(VelmorVirtualMachine* machine) {
  Register<"VelmorGameEngine_Terminate", Terminate>(machine);
  return 0;
}
