#include "game/script/bindings/VelmorGUIBindings.h"

#include <memory>
#include <string>

#include "engine/files/DataFiles.h"
#include "game/script/VelmorScriptManager.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/script/bindings/BindingCall.h"
#include "game/shell/app/VelmorGame.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/gadgets/VelmorGUIGadgetItem.h"
#include "gui/system/VelmorInterface.h"

namespace {

// The argument reader of the calling machine; every native below reads all its arguments, then
// finishes reading before it calls into the engine (which may run scripts of the same machine).
struct Args {
  explicit Args(lua_State* state) : vm(VelmorScriptManager::GetVirtualMachine(state)) {}
  VelmorVirtualMachine* vm;
  explicit operator bool() const { return vm != nullptr; }
  VelmorScriptRetrieveFromLua& in() const { return *vm->RetrieveFromLua; }
  std::shared_ptr<VelmorInterface> Interface() const {
    return in().RetrieveObjectAs<VelmorInterface>();
  }
  std::shared_ptr<VelmorGUIGadget> Gadget() const {
    return in().RetrieveObjectAs<VelmorGUIGadget>();
  }
  int Int() const { return in().RetrieveInteger(); }
  float Float() const { return in().RetrieveFloat(); }
  int Bool() const { return in().RetrieveBoolean(); }
  std::string Text() const { return in().RetrieveString(); }
  void Done() const { in().FinishRetrieving(); }
  int Return(const std::shared_ptr<VelmorScriptableObject>& object) const {
    vm->SendToLua->SendObject(object);
    return vm->SendToLua->SendAll();
  }
  int Return(VelmorScriptableObject* object) const {
    vm->SendToLua->SendObject(object);
    return vm->SendToLua->SendAll();
  }
  int ReturnText(const std::string& text) const {
    vm->SendToLua->SendString(text);
    return vm->SendToLua->SendAll();
  }
  int ReturnInt(int value) const {
    vm->SendToLua->SendInteger(value);
    return vm->SendToLua->SendAll();
  }
};

// ---- Interfaces ----

int ImportInterface(lua_State* s) {
  Args a(s);
  if (!a) return 0;
  const std::string file = a.Text();
  a.Done();
  return a.Return(VelmorInterface::ImportInterface(file));
}

template <int (VelmorInterface::*Op)()>
int InterfaceOp(lua_State* s) {
  Args a(s);
  if (!a) return 0;
  auto i = a.Interface();
  a.Done();
  if (i) ((*i).*Op)();
  return 0;
}

template <int (VelmorInterface::*Op)(int)>
int InterfaceFlagOp(lua_State* s) {
  Args a(s);
  if (!a) return 0;
  auto i = a.Interface();
  const int flag = a.Bool();
  a.Done();
  if (i) ((*i).*Op)(flag);
  return 0;
}

int InterfaceDestroy(lua_State* s) {
  return InterfaceOp<&VelmorInterface::Destroy>(s);
}

int InterfaceHide(lua_State* s) {
  Args a(s);
  if (!a) return 0;
  auto i = a.Interface();
  a.Done();
  if (i) i->Hide(0);
  return 0;
}

int InterfaceShow(lua_State* s) {
  Args a(s);
  if (!a) return 0;
  auto i = a.Interface();
  a.Done();
  if (i) i->Show(0);
  return 0;
}

int InterfaceGetName(lua_State* s) {
  Args a(s);
  if (!a) return 0;
  auto i = a.Interface();
  a.Done();
  return a.ReturnText(i ? i->getName() : std::string());
}

int InterfaceGetGadgetByName(lua_State* s) {
  Args a(s);
  if (!a) return 0;
  auto i = a.Interface();
  const std::string name = a.Text();
  a.Done();
  return a.Return(i ? i->GetGadgetByName(name) : nullptr);
}

int AddLabel(lua_State* s) {
  Args a(s);
  if (!a) return 0;
  auto i = a.Interface();
  const std::string caption = a.Text();
  const int x = a.Int(), y = a.Int();
  auto parent = a.Gadget();
  const int align = a.Int();
  a.Done();
  return a.Return(i ? i->AddLabel(caption, x, y, parent.get(), align) : nullptr);
}

int AddWindow(lua_State* s) {
  Args a(s);
  if (!a) return 0;
  auto i = a.Interface();
  const std::string caption = a.Text();
  const int x = a.Int(), y = a.Int(), w = a.Int(), h = a.Int();
  auto parent = a.Gadget();
  a.Done();
  return a.Return(i ? i->AddWindow(caption, x, y, w, h, parent.get()) : nullptr);
}

int AddButton(lua_State* s) {
  Args a(s);
  if (!a) return 0;
  auto i = a.Interface();
  const std::string caption = a.Text();
  const int x = a.Int(), y = a.Int(), w = a.Int();
  auto parent = a.Gadget();
  a.Done();
  return a.Return(i ? i->AddButton(caption, x, y, w, parent.get()) : nullptr);
}

int AddSelectButton(lua_State* s) {
  Args a(s);
  if (!a) return 0;
  auto i = a.Interface();
  const int x = a.Int(), y = a.Int(), w = a.Int();
  auto parent = a.Gadget();
  a.Done();
  return a.Return(i ? i->AddSelectButton(x, y, w, parent.get()) : nullptr);
}

// The value, list and tab kinds. The interface is required: none (nil, a destroyed interface,
// another kind of value) is a script error naming the function; the parent may be nil.
using velmor::script::BindingCall;

int AddInputBox(BindingCall& call) {
  auto i = call.Object<VelmorInterface>("interface");
  const std::string caption = call.Text();
  const int x = call.Int(), y = call.Int(), w = call.Int();
  auto parent = call.OptionalObject<VelmorGUIGadget>();
  call.Done();
  return call.ReturnObject(i->AddInputBox(caption, x, y, w, parent.get()));
}

int AddTabber(BindingCall& call) {
  auto i = call.Object<VelmorInterface>("interface");
  const int x = call.Int(), y = call.Int();
  auto parent = call.OptionalObject<VelmorGUIGadget>();
  call.Done();
  return call.ReturnObject(i->AddTabber(x, y, parent.get()));
}

int AddCheckBox(BindingCall& call) {
  auto i = call.Object<VelmorInterface>("interface");
  const std::string caption = call.Text();
  const int x = call.Int(), y = call.Int(), w = call.Int();
  auto parent = call.OptionalObject<VelmorGUIGadget>();
  call.Done();
  return call.ReturnObject(i->AddCheckBox(caption, x, y, w, parent.get()));
}

int AddListBox(BindingCall& call) {
  auto i = call.Object<VelmorInterface>("interface");
  const int x = call.Int(), y = call.Int(), w = call.Int(), h = call.Int();
  auto parent = call.OptionalObject<VelmorGUIGadget>();
  call.Done();
  return call.ReturnObject(i->AddListBox(x, y, w, h, parent.get()));
}

int AddProgressBar(BindingCall& call) {
  auto i = call.Object<VelmorInterface>("interface");
  const int x = call.Int(), y = call.Int(), w = call.Int(), h = call.Int();
  const float percentage = call.Float();
  auto parent = call.OptionalObject<VelmorGUIGadget>();
  call.Done();
  return call.ReturnObject(i->AddProgressBar(x, y, w, h, percentage, parent.get()));
}

int AddSlider(BindingCall& call) {
  auto i = call.Object<VelmorInterface>("interface");
  const int x = call.Int(), y = call.Int(), w = call.Int(), h = call.Int();
  const int minimum = call.Int(), maximum = call.Int(), value = call.Int();
  auto parent = call.OptionalObject<VelmorGUIGadget>();
  call.Done();
  return call.ReturnObject(i->AddSlider(x, y, w, h, minimum, maximum, value, parent.get()));
}

int AddTextArea(BindingCall& call) {
  auto i = call.Object<VelmorInterface>("interface");
  const std::string caption = call.Text();
  const int x = call.Int(), y = call.Int(), w = call.Int(), h = call.Int();
  auto parent = call.OptionalObject<VelmorGUIGadget>();
  call.Done();
  return call.ReturnObject(i->AddTextArea(caption, x, y, w, h, parent.get()));
}

int InterfaceAutoFade(lua_State* s) {
  Args a(s);
  if (!a) return 0;
  auto i = a.Interface();
  const float in = a.Float(), wait = a.Float(), out = a.Float();
  a.Done();
  if (i) i->AutoFade(in, wait, out);
  return 0;
}

// ---- Gadgets ----

template <int (VelmorGUIGadget::*Op)()>
int GadgetOp(lua_State* s) {
  Args a(s);
  if (!a) return 0;
  auto g = a.Gadget();
  a.Done();
  if (g) ((*g).*Op)();
  return 0;
}

int GadgetEnable(lua_State* s) {
  Args a(s);
  if (!a) return 0;
  auto g = a.Gadget();
  const int flag = a.Bool();
  a.Done();
  if (g) g->Enable(flag, 1);
  return 0;
}

int GadgetDisable(lua_State* s) {
  Args a(s);
  if (!a) return 0;
  auto g = a.Gadget();
  const int flag = a.Bool();
  a.Done();
  if (g) g->Disable(flag);
  return 0;
}

int GadgetSetPosition(lua_State* s) {
  Args a(s);
  if (!a) return 0;
  auto g = a.Gadget();
  const int x = a.Int(), y = a.Int();
  a.Done();
  if (g) g->SetPosition(x, y, 1);
  return 0;
}

int GadgetGetPosition(lua_State* s) {
  Args a(s);
  if (!a) return 0;
  auto g = a.Gadget();
  a.Done();
  int x = 0, y = 0;
  if (g) g->GetPosition(x, y, 1);
  a.vm->SendToLua->SendInteger(x);
  a.vm->SendToLua->SendInteger(y);
  return a.vm->SendToLua->SendAll();
}

int GadgetSetCaption(lua_State* s) {
  Args a(s);
  if (!a) return 0;
  auto g = a.Gadget();
  const std::string text = a.Text();
  a.Done();
  if (g) g->SetCaption(text);
  return 0;
}

int GadgetGetCaption(lua_State* s) {
  Args a(s);
  if (!a) return 0;
  auto g = a.Gadget();
  a.Done();
  return a.ReturnText(g ? g->GetCaption() : std::string());
}

template <int (VelmorGUIGadget::*Op)(const std::string&)>
int GadgetTextOp(lua_State* s) {
  Args a(s);
  if (!a) return 0;
  auto g = a.Gadget();
  const std::string text = a.Text();
  a.Done();
  if (g) ((*g).*Op)(text);
  return 0;
}

int GadgetAddGadgetItem(lua_State* s) {
  Args a(s);
  if (!a) return 0;
  auto g = a.Gadget();
  const std::string caption = a.Text();
  const std::string extra = a.Text();
  a.Done();
  return a.Return(g ? g->AddGadgetItem(caption, extra, "") : nullptr);
}

int GadgetSelectGadgetItem(lua_State* s) {
  Args a(s);
  if (!a) return 0;
  auto g = a.Gadget();
  const int index = a.Int();
  a.Done();
  if (g) g->SelectGadgetItem(index);
  return 0;
}

int GadgetGetSelectedGadgetItem(lua_State* s) {
  Args a(s);
  if (!a) return 0;
  auto g = a.Gadget();
  a.Done();
  return a.ReturnInt(g ? g->GetSelectedGadgetItem() : 0);
}

int GadgetGetFloat(lua_State* s) {
  Args a(s);
  if (!a) return 0;
  auto g = a.Gadget();
  a.Done();
  a.vm->SendToLua->SendFloat(g ? g->GetFloat() : 0.0f);
  return a.vm->SendToLua->SendAll();
}

int GadgetSetFloat(lua_State* s) {
  Args a(s);
  if (!a) return 0;
  auto g = a.Gadget();
  const float value = a.Float();
  a.Done();
  if (g) g->SetFloat(value);
  return 0;
}

int GadgetGetBoolean(lua_State* s) {
  Args a(s);
  if (!a) return 0;
  auto g = a.Gadget();
  a.Done();
  a.vm->SendToLua->SendBoolean(g ? g->GetBoolean() : 0);
  return a.vm->SendToLua->SendAll();
}

int GadgetSetBoolean(lua_State* s) {
  Args a(s);
  if (!a) return 0;
  auto g = a.Gadget();
  const int value = a.Bool();
  a.Done();
  if (g) g->SetBoolean(value);
  return 0;
}

int GadgetGetInterface(lua_State* s) {
  Args a(s);
  if (!a) return 0;
  auto g = a.Gadget();
  a.Done();
  return a.Return(g ? g->Layout : nullptr);
}

int GadgetGetName(lua_State* s) {
  Args a(s);
  if (!a) return 0;
  auto g = a.Gadget();
  a.Done();
  return a.ReturnText(g ? g->getName() : std::string());
}

// ---- Items ----

template <int (VelmorGUIGadgetItem::*Op)()>
int ItemOp(lua_State* s) {
  Args a(s);
  if (!a) return 0;
  auto item = a.in().RetrieveObjectAs<VelmorGUIGadgetItem>();
  a.Done();
  if (item) ((*item).*Op)();
  return 0;
}

// ---- Engine ----

int Terminate(lua_State* s) {
  (void)s;
  VelmorGame::Terminate();
  return 0;
}

// Runs the binding script of a type when the data holds one.
void RunBindingScript(VelmorVirtualMachine* machine, const std::string& path) {
  if (velmor::datafiles::GetFileType(path) == velmor::datafiles::kFile) {
    machine->RunLuaScriptFromDisk(path);
  }
}

}  // namespace

int Lua_VelmorInterface::Lua_Init(VelmorVirtualMachine* machine) {
  machine->RegisterFunction("VelmorInterface_ImportInterface", ImportInterface);
  machine->RegisterFunction("VelmorInterface_Destroy", InterfaceDestroy);
  machine->RegisterFunction("VelmorInterface_Hide", InterfaceHide);
  machine->RegisterFunction("VelmorInterface_Show", InterfaceShow);
  machine->RegisterFunction("VelmorInterface_Enable", InterfaceFlagOp<&VelmorInterface::Enable>);
  machine->RegisterFunction("VelmorInterface_Disable", InterfaceFlagOp<&VelmorInterface::Disable>);
  machine->RegisterFunction("VelmorInterface_GetName", InterfaceGetName);
  machine->RegisterFunction("VelmorInterface_GetGadgetByName", InterfaceGetGadgetByName);
  machine->RegisterFunction("VelmorInterface_AddLabel", AddLabel);
  machine->RegisterFunction("VelmorInterface_AddWindow", AddWindow);
  machine->RegisterFunction("VelmorInterface_AddInputBox",
                            velmor::script::Native<"VelmorInterface_AddInputBox", AddInputBox>);
  machine->RegisterFunction("VelmorInterface_AddButton", AddButton);
  machine->RegisterFunction("VelmorInterface_AddTabber",
                            velmor::script::Native<"VelmorInterface_AddTabber", AddTabber>);
  machine->RegisterFunction("VelmorInterface_AddCheckBox",
                            velmor::script::Native<"VelmorInterface_AddCheckBox", AddCheckBox>);
  machine->RegisterFunction("VelmorInterface_AddListBox",
                            velmor::script::Native<"VelmorInterface_AddListBox", AddListBox>);
  machine->RegisterFunction(
      "VelmorInterface_AddProgressBar",
      velmor::script::Native<"VelmorInterface_AddProgressBar", AddProgressBar>);
  machine->RegisterFunction("VelmorInterface_AddSlider",
                            velmor::script::Native<"VelmorInterface_AddSlider", AddSlider>);
  machine->RegisterFunction("VelmorInterface_AddSelectButton", AddSelectButton);
  machine->RegisterFunction("VelmorInterface_AddTextArea",
                            velmor::script::Native<"VelmorInterface_AddTextArea", AddTextArea>);
  machine->RegisterFunction("VelmorInterface_EnableDebug",
                            InterfaceFlagOp<&VelmorInterface::EnableDebug>);
  machine->RegisterFunction("VelmorInterface_DisableDebug",
                            InterfaceFlagOp<&VelmorInterface::DisableDebug>);
  machine->RegisterFunction("VelmorInterface_ToggleDebug",
                            InterfaceFlagOp<&VelmorInterface::ToggleDebugMode>);
  machine->RegisterFunction("VelmorInterface_AutoFade", InterfaceAutoFade);
  RunBindingScript(machine, "Scripts/Bindings/Interface.lua");
  return 0;
}

int Lua_VelmorGUIGadget::Lua_Init(VelmorVirtualMachine* machine) {
  machine->RegisterFunction("VelmorGUIGadget_Activate", GadgetOp<&VelmorGUIGadget::Activate>);
  machine->RegisterFunction("VelmorGUIGadget_Deactivate", GadgetOp<&VelmorGUIGadget::Deactivate>);
  machine->RegisterFunction("VelmorGUIGadget_Enable", GadgetEnable);
  machine->RegisterFunction("VelmorGUIGadget_Disable", GadgetDisable);
  machine->RegisterFunction("VelmorGUIGadget_Hide", GadgetOp<&VelmorGUIGadget::Hide>);
  machine->RegisterFunction("VelmorGUIGadget_Show", GadgetOp<&VelmorGUIGadget::Show>);
  machine->RegisterFunction("VelmorGUIGadget_SetPosition", GadgetSetPosition);
  machine->RegisterFunction("VelmorGUIGadget_GetPosition", GadgetGetPosition);
  machine->RegisterFunction("VelmorGUIGadget_SetCaption", GadgetSetCaption);
  machine->RegisterFunction("VelmorGUIGadget_GetCaption", GadgetGetCaption);
  machine->RegisterFunction("VelmorGUIGadget_SetOnActionEvent",
                            GadgetTextOp<&VelmorGUIGadget::SetOnActionEvent>);
  machine->RegisterFunction("VelmorGUIGadget_SetOnCloseEvent",
                            GadgetTextOp<&VelmorGUIGadget::SetOnCloseEvent>);
  machine->RegisterFunction("VelmorGUIGadget_SetOnDestroyEvent",
                            GadgetTextOp<&VelmorGUIGadget::SetOnDestroyEvent>);
  machine->RegisterFunction("VelmorGUIGadget_AddGadgetItem", GadgetAddGadgetItem);
  machine->RegisterFunction("VelmorGUIGadget_SelectGadgetItem", GadgetSelectGadgetItem);
  machine->RegisterFunction("VelmorGUIGadget_GetSelectedGadgetItem", GadgetGetSelectedGadgetItem);
  machine->RegisterFunction("VelmorGUIGadget_GetFloat", GadgetGetFloat);
  machine->RegisterFunction("VelmorGUIGadget_SetFloat", GadgetSetFloat);
  machine->RegisterFunction("VelmorGUIGadget_GetBoolean", GadgetGetBoolean);
  machine->RegisterFunction("VelmorGUIGadget_SetBoolean", GadgetSetBoolean);
  machine->RegisterFunction("VelmorGUIGadget_GetInterface", GadgetGetInterface);
  machine->RegisterFunction("VelmorGUIGadget_GetName", GadgetGetName);
  RunBindingScript(machine, "Scripts/Bindings/Gadget.lua");
  return 0;
}

int Lua_VelmorGUIGadgetItem::Lua_Init(VelmorVirtualMachine* machine) {
  machine->RegisterFunction("VelmorGUIGadgetItem_MakeSelected",
                            ItemOp<&VelmorGUIGadgetItem::MakeSelected>);
  machine->RegisterFunction("VelmorGUIGadgetItem_Deselect", ItemOp<&VelmorGUIGadgetItem::Deselect>);
  machine->RegisterFunction("VelmorGUIGadgetItem_ToggleSelected",
                            ItemOp<&VelmorGUIGadgetItem::ToggleSelected>);
  RunBindingScript(machine, "Scripts/Bindings/GadgetItem.lua");
  return 0;
}

int Lua_VelmorGameEngine::Lua_Init(VelmorVirtualMachine* machine) {
  machine->RegisterFunction("VelmorGameEngine_Terminate", Terminate);
  return 0;
}
