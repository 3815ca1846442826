/*
 * Keeps the list of live interfaces and takes each one through loading, showing, fading, drawing
 * and destruction. An import builds the gadget tree from XML, announces it to the scripts, runs
 * the Lua file beside it and then binds events by searching that file's text for names. The shared
 * list both owns the interfaces and gives their drawing order, sorted by layer on the first draw
 * after LayersSorted is cleared. Script events can create or destroy interfaces in the middle of a
 * loop, so the update and draw passes walk copies of the list and check the Destroyed flag.
 */
#include "gui/system/VelmorInterface.h"
#include "gui/system/GUIHost.h"

#include <libxml/tree.h>

#include <algorithm>

#include "engine/files/DataFiles.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/xml/XmlDocument.h"
#include "foundation/zipengine/DataStream.h"
#include "gui/gadgets/VelmorGUIButton.h"
#include "gui/gadgets/VelmorGUICanvas.h"
#include "gui/gadgets/VelmorGUIImageMap.h"
#include "gui/gadgets/VelmorGUIImageMapItems.h"
#include "gui/gadgets/VelmorGUIImageOverlay.h"
#include "gui/gadgets/VelmorGUILabel.h"
#include "gui/gadgets/VelmorGUITextOverlay.h"
#include "gui/gadgets/VelmorGUIToolTip.h"
#include "gui/gadgets/VelmorGUIWindow.h"
#include "gui/system/VelmorGUIScripts.h"
#include "gui/system/VelmorGUISystem.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "platform/os/ContentFolders.h"

namespace {

// A function-local static, so the list is constructed on first use whatever order the program's
// other statics are set up in. Its shared pointers keep an interface alive even when the code that
// made it drops its own.
std::vector<std::shared_ptr<VelmorInterface>>& Interfaces() {
  static std::vector<std::shared_ptr<VelmorInterface>> interfaces;
  return interfaces;
}
int g_initialized = 0;

// Clearing the list drops the interfaces without calling Destroy, so no gadget is destroyed
// through it here. The destructor then detaches any gadgets that something else still holds.
const velmor::ClassStateReset kInterfaceState("VelmorInterface", velmor::StateLayer::Toolkit, [] {
  Interfaces().clear();
  VelmorInterface::LayersSorted = 0;
  VelmorInterface::RenderConsoleOnly = 0;
  g_initialized = 0;
});

// New interfaces go to the end whatever their layer. Clearing the flag makes the next RenderAll
// sort, by which time the caller has normally set Layer.
void Register(const std::shared_ptr<VelmorInterface>& made) {
  Interfaces().push_back(made);
  VelmorInterface::LayersSorted = 0;
}

// The canvas of the camera-fade interface that auto-fades colour.
VelmorGUIGadget* FadeCanvas() {
  const auto& fade = VelmorInterfaceManager::Get(VelmorInterfaceManager::CameraFade);
  if (!fade) return nullptr;
  return fade->GetGadgetByName("CameraFadeCanvas");
}

// Alpha 1 is an opaque canvas and 0 a transparent one. Without the camera-fade interface or its
// canvas nothing is coloured, but the fade's timing still runs on.
void SetFadeAlpha(float alpha) {
  if (VelmorGUIGadget* canvas = FadeCanvas()) {
    canvas->SetColor(velmor::gui::Colour(1.0f, 1.0f, 1.0f, alpha));
  }
}

}  // namespace

VelmorInterface::VelmorInterface() = default;

VelmorInterface::~VelmorInterface() {
  // Gadgets kept alive elsewhere (script handles, overlays held by their creators) outlive an
  // interface dropped without Destroy: they forget it.
  for (VelmorGUIGadget* g : VelmorGUIGadget::All()) {
    if (g->Layout == this) g->Layout = nullptr;
    // ParentLink points into this object's own ChildList, which dies with it, so a surviving
    // gadget must let go of it here.
    if (g->ParentLink == &ChildList) g->ForgetParent();
  }
}

// This is the live list, not a copy: creating, destroying or sorting interfaces changes it under a
// caller that is looping over it.
const std::vector<std::shared_ptr<VelmorInterface>>& VelmorInterface::All() {
  return Interfaces();
}

int VelmorInterface::Initialize() {
  g_initialized = 1;
  return 0;
}

// The position and size are ignored. The interface is registered at once, so dropping the returned
// pointer does not end it; Destroy does.
std::shared_ptr<VelmorInterface> VelmorInterface::create(int /*x*/, int /*y*/, int /*w*/,
                                                         int /*h*/) {
  auto made = std::make_shared<VelmorInterface>();
  Register(made);
  return made;
}

std::shared_ptr<VelmorInterface> VelmorInterface::create(const std::string& name) {
  auto made = create(0, 0, 1024, 768);
  made->Name = name;
  return made;
}

// Names are not kept unique. The first match in list order wins, and that order can change when
// RenderAll sorts by layer.
std::shared_ptr<VelmorInterface> VelmorInterface::FindByName(const std::string& name) {
  for (const auto& i : Interfaces()) {
    if (i->Name == name) return i;
  }
  return nullptr;
}

// Equal layers must compare as 0 so that the stable sort leaves them in their existing order.
// Comparing instead of subtracting also avoids integer overflow with extreme layer values.
int VelmorInterface::LayerCompare(const VelmorInterface& a, const VelmorInterface& b) {
  if (a.Layer > b.Layer) return 1;
  if (a.Layer < b.Layer) return -1;
  return 0;
}

// ---- Loading ----

std::shared_ptr<VelmorInterface> VelmorInterface::CreateFromNode(const xmlNode* element, void* tree,
                                                                 void* root) {
  auto made = create(0, 0, 1024, 768);
  // Name and layer are set before the children are read, so a gadget's reader already finds them
  // on the layout it is given.
  made->Name = velmor::xml::Attribute(element, "InterfaceName");
  made->Layer = GadgetIntAttribute(element, "Layer");
  if (tree && root) made->AttachTreeView(tree, root);
  // The null parent makes these the top-level gadgets; the interface itself is passed as their
  // layout.
  VelmorGUISystem::CreateGadgetsFromNode(element, nullptr, tree, root, made.get());
  return made;
}

std::shared_ptr<VelmorInterface> VelmorInterface::ImportInterface(const std::string& file,
                                                                  void* tree, void* root) {
  // The result is null for an empty path and for a missing or unreadable file. In the latter two
  // cases the script beside it is still run if it exists, only without anything to bind.
  if (file.empty()) return nullptr;
  std::shared_ptr<VelmorInterface> made;
  std::vector<VelmorGUIGadget*> gadgets;
  if (velmor::datafiles::GetFileType(file) == velmor::datafiles::kFile) {
    const velmor::XmlDocument doc = velmor::datafiles::ParseXml(file);
    if (doc.Root()) {
      // The pictures and sounds its gadgets name are refused in its name.
      const platform::os::ContentFileScope reading(file);
      // Set only while the gadgets are built, because the factory's log lines take the file name
      // from it.
      VelmorGUISystem::LoadingFile = file;
      made = CreateFromNode(doc.Root(), tree, root);
      VelmorGUISystem::LoadingFile.clear();
      velmor::GUIHost& host = velmor::GUIHost::Get();
      // The interface is announced before its gadgets, and all of them before the companion script
      // runs, so that script can count on the registrations having been made.
      host.RunScriptFunctionWithObject("RegisterVelmorInterface", made);
      gadgets = made->CreateListOfGadgets();
      for (VelmorGUIGadget* g : gadgets)
        host.RunScriptFunctionWithObject("RegisterVelmorGadget", g->Self());
    } else {
      TDebugger::DebugLog("Loading Interface: " + file + " - the file could not be read", 1);
    }
  }
  // The last four characters are swapped for ".lua" without checking what they are:
  // "menus/main.xml" has 14, keeps the first 10 and becomes "menus/main.lua". A shorter path just
  // gains the ending, so "ui" becomes "ui.lua".
  const std::string script =
      file.size() >= 4 ? file.substr(0, file.size() - 4) + ".lua" : file + ".lua";
  // A script outside the game, or one the scripts' own rule refuses (a link out of the game beside
  // a mod's interface), is neither run nor read for its event names.
  if (velmor::datafiles::GetFileType(script) == velmor::datafiles::kFile &&
      platform::os::ContentMayRead(script) && velmor::GUIHost::Get().MayRunScriptFile(script)) {
    velmor::GUIHost::Get().RunScriptFile(script);
    // The script just run may have destroyed the interface, in which case there is nothing left to
    // bind.
    if (made && !made->Destroyed) made->BindScriptEvents(file, script, gadgets);
  }
  return made;
}

int VelmorInterface::BindScriptEvents(const std::string& file, const std::string& scriptPath,
                                      const std::vector<VelmorGUIGadget*>& gadgets) {
  // Binding is a plain text search, line by line, and does not ask the script machine which
  // functions exist. With interface "Main" and gadget "Ok", a line "function Main_Ok_OnAction()"
  // sets the gadget's action event to "Main_Ok_OnAction". Renaming an interface or gadget
  // therefore means renaming its script functions too.
  std::unique_ptr<velmor::DataStream> stream = velmor::datafiles::Open(scriptPath);
  if (!stream) {
    TDebugger::DebugLog("Warning: Loading Interface: " + file + " - UNABLE TO OPEN SCRIPT (" +
                        scriptPath + ")");
    return 0;
  }
  const std::string onShow = Name + "_OnShow";
  const std::string onHide = Name + "_OnHide";
  while (!stream->Eof()) {
    const std::string line = stream->ReadLine();
    for (VelmorGUIGadget* g : gadgets) {
      if (line.find(onShow) != std::string::npos) OnShowEventName = onShow;
      if (line.find(onHide) != std::string::npos) OnHideEventName = onHide;
      const std::string prefix = Name + "_" + g->name + "_";
      // One search for the common prefix spares the event searches below for lines that do not
      // mention this gadget.
      if (line.find(prefix) == std::string::npos) continue;
      if (line.find(prefix + "OnAction") != std::string::npos)
        g->SetOnActionEvent(prefix + "OnAction");
      if (line.find(prefix + "OnEnter") != std::string::npos)
        g->SetOnEnterEvent(prefix + "OnEnter");
      if (line.find(prefix + "OnExit") != std::string::npos) g->SetOnExitEvent(prefix + "OnExit");
      // OnClose is bound for windows only, hence the cast.
      if (dynamic_cast<VelmorGUIWindow*>(g) && line.find(prefix + "OnClose") != std::string::npos) {
        g->SetOnCloseEvent(prefix + "OnClose");
      }
    }
  }
  stream->Close();
  return 0;
}

int VelmorInterface::ExportInterface(const std::string& file) {
  if (file.empty()) return 0;
  xmlDoc* raw = xmlNewDoc(BAD_CAST "1.0");
  velmor::XmlDocument doc(raw);
  xmlNode* rootNode = xmlNewNode(nullptr, BAD_CAST "VelmorInterface");
  // From here the node belongs to the document and is freed with it.
  xmlDocSetRootElement(raw, rootNode);
  SaveToNode(rootNode);
  return velmor::datafiles::SaveXml(doc, file);
}

// Writes the same attributes that CreateFromNode reads, so the two must change together.
// Visibility, enabled state and event names are not saved; an import finds the event names again
// from the script.
int VelmorInterface::SaveToNode(xmlNode* element) {
  SetGadgetAttribute(element, "InterfaceName", Name);
  SetGadgetAttribute(element, "Layer", Layer);
  if (!ChildList.empty()) SaveChildrenToNode(element);
  return 0;
}

int VelmorInterface::SaveChildrenToNode(xmlNode* element) {
  for (const auto& child : ChildList) {
    xmlNode* written = child->SaveToNode(element, "Child");
    // A gadget that writes no element has its children left out as well, since they would have no
    // element to go under.
    if (written) child->SaveChildrenToNode(written);
  }
  return 0;
}

int VelmorInterface::Destroy() {
  if (Destroyed) return 0;
  // Set before anything is torn down, so a nested call made while the children are being destroyed
  // returns at once.
  Destroyed = 1;
  // The list may hold the last reference, and erasing it below would otherwise delete this object
  // while the method is still running.
  auto keep = std::static_pointer_cast<VelmorInterface>(shared_from_this());
  // A copy, so the loop holds even if a child takes itself out of ChildList while being destroyed.
  const auto children = ChildList;
  for (const auto& child : children) child->Destroy();
  ChildList.clear();
  for (const auto& overlay : TextOverlays) overlay->Destroy();
  TextOverlays.clear();
  for (const auto& overlay : ImageOverlays) overlay->Destroy();
  ImageOverlays.clear();
  std::erase_if(Interfaces(), [this](const auto& i) { return i.get() == this; });
  TDebugger::DebugLog("VelmorInterface ( " + Name + " ) Deleted");
  velmor::gui::Redraw();
  VelmorScriptableObject::Destroy();
  return 0;
}

// ---- Auto-fade ----

int VelmorInterface::AutoFade(float fadeIn, float wait, float fadeOut) {
  // Starts the cycle In, Wait, Out that Update advances. The canvas begins opaque and clears
  // during In. Every auto-fade uses the same CameraFade interface, so its alpha is shared state.
  VelmorInterfaceManager::ShowAndEnable(VelmorInterfaceManager::CameraFade, 1);
  SetFadeAlpha(1.0f);
  AutoFadeDuration1 = fadeIn;
  AutoFadeDuration2 = wait;
  AutoFadeDuration3 = fadeOut;
  AutoFadeTime = 0.0f;
  AutoFadingState = AutoFadingState_In;
  return 0;
}

int VelmorInterface::Update(float elapsed) {
  // A hidden or disabled interface does not advance its fade; the time stands still until it is
  // shown and enabled again.
  if (Hidden == 1 || Enabled == 0 || AutoFadingState == AutoFadingState_None) return 0;
  AutoFadeTime += elapsed;
  const float duration = AutoFadingState == AutoFadingState_In     ? AutoFadeDuration1
                         : AutoFadingState == AutoFadingState_Wait ? AutoFadeDuration2
                                                                   : AutoFadeDuration3;
  // A phase of no length ends at once.
  const float f = duration > 0.0f ? AutoFadeTime / duration : 1.0f;
  // With a duration of 2 and 0.5 elapsed, f is 0.25: fading in gives the canvas alpha 0.75, fading
  // out gives 0.25. Wait changes no alpha.
  if (f < 1.0f) {
    if (AutoFadingState == AutoFadingState_In) SetFadeAlpha(1.0f - f);
    if (AutoFadingState == AutoFadingState_Out) SetFadeAlpha(f);
    return 0;
  }
  // Time beyond the end of a phase is dropped, not carried over. One call ends at most one phase,
  // so a phase of no length still takes one Update.
  AutoFadeTime = 0.0f;
  if (AutoFadingState == AutoFadingState_In) {
    SetFadeAlpha(0.0f);
    // The canvas is transparent now, so the fade interface is put away for the whole wait and
    // brought back when Out begins.
    VelmorInterfaceManager::HideAndDisable(VelmorInterfaceManager::CameraFade, 1);
    AutoFadingState = AutoFadingState_Wait;
  } else if (AutoFadingState == AutoFadingState_Wait) {
    AutoFadingState = AutoFadingState_Out;
    VelmorInterfaceManager::ShowAndEnable(VelmorInterfaceManager::CameraFade, 1);
    SetFadeAlpha(0.0f);
  } else {
    // The canvas is set opaque before Hide(0) runs the on-hide event, and the fade interface is
    // removed only after this interface is hidden and disabled.
    SetFadeAlpha(1.0f);
    Hide(0);
    Disable(1);
    VelmorInterfaceManager::HideAndDisable(VelmorInterfaceManager::CameraFade, 1);
  }
  return 0;
}

int VelmorInterface::UpdateAll(float elapsed) {
  // The copy holds references, so an on-hide script fired by a finished fade may create or destroy
  // interfaces safely for this loop. Those destroyed earlier in the pass are skipped, and new ones
  // get their first update next step.
  const auto interfaces = Interfaces();
  for (const auto& i : interfaces) {
    if (!i->Destroyed) i->Update(elapsed);
  }
  return 0;
}

// ---- Events, showing and enabling ----

int VelmorInterface::SetOnShowEvent(const std::string& text) {
  OnShowEventName = text;
  return 0;
}

int VelmorInterface::SetOnHideEvent(const std::string& text) {
  OnHideEventName = text;
  return 0;
}

int VelmorInterface::setName(const std::string& text) {
  Name = text;
  return 0;
}

int VelmorInterface::TriggerOnShowEvent() {
  // A local copy, because the script may set a new event name while the old one is still being
  // used for the call.
  const std::string event = OnShowEventName;
  velmor::gui::RunScriptEvent(event);
  return 0;
}

int VelmorInterface::TriggerOnHideEvent() {
  const std::string event = OnHideEventName;
  velmor::gui::RunScriptEvent(event);
  return 0;
}

int VelmorInterface::Show(int silent) {
  // The event script may destroy the interface; this reference keeps the object valid for the
  // lines that follow it.
  auto keep = shared_from_this();
  if (silent != 1) TriggerOnShowEvent();
  // Set after the event, so the handler still sees the interface as hidden, and a Hide called from
  // the handler is overridden here.
  Hidden = 0;
  velmor::gui::Redraw();
  return 0;
}

int VelmorInterface::Hide(int silent) {
  auto keep = shared_from_this();
  if (silent != 1) TriggerOnHideEvent();
  // As in Show, the flag changes after the event, so a handler that calls Show does not keep the
  // interface visible.
  Hidden = 1;
  velmor::gui::Redraw();
  return 0;
}

int VelmorInterface::Enable(int recursive) {
  Enabled = 1;
  const auto children = ChildList;
  // The top-level gadgets are enabled whatever `recursive` says; the flag is only handed on to
  // them.
  for (const auto& child : children) child->Enable(recursive, 1);
  return 0;
}

int VelmorInterface::Disable(int recursive) {
  Enabled = 0;
  const auto children = ChildList;
  for (const auto& child : children) child->Disable(recursive);
  return 0;
}

int VelmorInterface::ToggleEnabled(int recursive) {
  return Enabled == 1 ? Disable(recursive) : Enable(recursive);
}

int VelmorInterface::EnableDebug(int recursive) {
  DebugEnabled = 1;
  for (const auto& child : ChildList) child->EnableDebug(recursive);
  return 0;
}

int VelmorInterface::DisableDebug(int recursive) {
  DebugEnabled = 0;
  for (const auto& child : ChildList) child->DisableDebug(recursive);
  return 0;
}

int VelmorInterface::ToggleDebugMode(int recursive) {
  return DebugEnabled == 1 ? DisableDebug(recursive) : EnableDebug(recursive);
}

// Replaces any earlier callback; an empty function switches the notification off.
int VelmorInterface::SetGadgetRemovedCallback(std::function<void(VelmorGUIGadget*)> callback) {
  GadgetRemovedCallback = std::move(callback);
  return 0;
}

int VelmorInterface::ChildGadgetHasBeenRemoved(VelmorGUIGadget* gadget) {
  if (GadgetRemovedCallback) GadgetRemovedCallback(gadget);
  return 0;
}

int VelmorInterface::AttachTreeView(void* /*tree*/, void* /*root*/) {
  // An editor host shows the interface tree; the game has none.
  return 0;
}

// Searches the top-level gadgets in order and returns the first hit as a non-owning pointer.
// Overlays are not searched. A miss is logged each time, so polling for a gadget that may not
// exist fills the log.
VelmorGUIGadget* VelmorInterface::GetGadgetByName(const std::string& text) {
  for (const auto& child : ChildList) {
    if (VelmorGUIGadget* found = child->GetGadgetByName(text)) return found;
  }
  TDebugger::DebugLog(
      "VELMORINTERFACE->GETGADGETBYNAME - FAILED TO FIND THE GADGET: " + text + " !", 1);
  return nullptr;
}

// The pointers do not own the gadgets and are good only as long as those live. Overlays are not
// included.
std::vector<VelmorGUIGadget*> VelmorInterface::CreateListOfGadgets() {
  std::vector<VelmorGUIGadget*> list;
  for (const auto& child : ChildList) child->CreateListOfGadgets(list);
  return list;
}

// ---- Drawing ----

int VelmorInterface::RenderImages() {
  if (Hidden) return 0;
  for (const auto& child : ChildList) child->RenderImages();
  return 0;
}

int VelmorInterface::RenderText() {
  if (Hidden) return 0;
  for (const auto& child : ChildList) child->RenderText();
  return 0;
}

int VelmorInterface::RenderGadgets() {
  VelmorGraphicsEngine* engine = velmor::gui::Engine();
  if (!engine) return 0;
  for (const auto& g : ChildList) {
    // Read once, so all four passes of a gadget use the same enabled or disabled look.
    const bool on = g->Enabled != 0;
    // Each top-level gadget is finished before the next begins, so a later one covers the text of
    // an earlier one as well as its images. Each 2D or text batch is closed before the other kind
    // opens, and the order puts overlay images above the gadget's own text.
    engine->Begin2D();
    on ? g->RenderImages() : g->RenderImages_Disabled();
    engine->End2D();
    engine->BeginText();
    on ? g->RenderText() : g->RenderText_Disabled();
    engine->EndText();
    engine->Begin2D();
    on ? g->RenderOverlayImages() : g->RenderOverlayImages_Disabled();
    engine->End2D();
    engine->BeginText();
    on ? g->RenderOverlayText() : g->RenderOverlayText_Disabled();
    engine->EndText();
  }
  // Drawn last so that tips lie above every gadget of this interface; interfaces drawn after it
  // can still cover them.
  VelmorGUIToolTip::RenderTipsOf(this);
  return 0;
}

int VelmorInterface::RenderAll() {
  int drawn = 0;
  const auto& interfaces = Interfaces();
  // Console-only mode neither sorts nor draws anything but a visible interface named
  // "ConsoleInterface".
  if (RenderConsoleOnly == 1) {
    for (const auto& i : interfaces) {
      if (i->Name == "ConsoleInterface" && i->Hidden == 0) {
        i->RenderGadgets();
        ++drawn;
      }
    }
    return drawn;
  }
  if (LayersSorted == 0) {
    // Ascending order draws higher layers later and so on top: layers 5, 1, 5 become 1, 5, 5, with
    // the two fives keeping their order. A Layer changed afterwards has no effect on drawing until
    // LayersSorted is 0 again.
    std::stable_sort(Interfaces().begin(), Interfaces().end(),
                     [](const auto& a, const auto& b) { return LayerCompare(*a, *b) < 0; });
    LayersSorted = 1;
  }
  // Copied after the sort, since `interfaces` refers to the very list that was sorted. The copy
  // keeps each interface alive until the pass ends.
  const auto snapshot = interfaces;
  for (const auto& i : snapshot) {
    if (i->Hidden == 0 && i->Destroyed == 0) {
      i->RenderGadgets();
      ++drawn;
    }
  }
  return drawn;
}

// ---- Gadgets made by code ----

std::shared_ptr<VelmorGUIGadget> VelmorInterface::AddLabel(const std::string& caption, int x, int y,
                                                           VelmorGUIGadget* parent, int hAlign) {
  // FindFont gives null for a name that is not registered, and that null is passed on to the
  // label.
  return VelmorGUILabel::create(this, caption, velmor::gui::FindFont("VeraBoldFont"), x, y, parent,
                                hAlign, VelmorGUILabel::STYLE_TEXTALIGN_TOP);
}

std::shared_ptr<VelmorGUIGadget> VelmorInterface::AddWindow(const std::string& caption, int x,
                                                            int y, int w, int h,
                                                            VelmorGUIGadget* parent) {
  return VelmorGUIWindow::create(this, caption, x, y, w, h, parent, 71);
}

std::shared_ptr<VelmorGUIGadget> VelmorInterface::AddButton(const std::string& caption, int x,
                                                            int y, int w, VelmorGUIGadget* parent) {
  return VelmorGUIButton::create(this, caption, x, y, w, parent);
}

std::shared_ptr<VelmorGUIGadget> VelmorInterface::AddSelectButton(int x, int y, int w,
                                                                  VelmorGUIGadget* parent) {
  return VelmorGUISelectButton::create(this, x, y, w, parent);
}

std::shared_ptr<VelmorGUITextOverlay> VelmorInterface::AddTextOverlay(
    const std::string& text, int x, int y, const std::shared_ptr<VelmorGUIGadget>& parent,
    int hAlign) {
  // Sweeping on each addition keeps the lists from growing without end when scripts keep making
  // and destroying overlays.
  RemoveDestroyedOverlays();
  auto overlay =
      VelmorGUITextOverlay::Create(this, text, velmor::gui::FindFont("VeraBoldFont"), x, y,
                                   parent.get(), hAlign, VelmorGUITextOverlay::STYLE_TEXTALIGN_TOP);
  // The list shares ownership with the caller, so the overlay stays even if the caller drops the
  // result, until it is destroyed and swept or the interface goes.
  TextOverlays.push_back(overlay);
  return overlay;
}

std::shared_ptr<VelmorGUIImageOverlay> VelmorInterface::AddImageOverlay(
    const std::shared_ptr<VelmorTexture>& texture, const std::shared_ptr<qnUVSection>& section,
    int x, int y, int w, int h, const std::shared_ptr<VelmorGUIGadget>& parent) {
  RemoveDestroyedOverlays();
  auto overlay = VelmorGUIImageOverlay::Create(this, texture, section, x, y, w, h, parent.get());
  ImageOverlays.push_back(overlay);
  return overlay;
}

// Only drops this interface's references to overlays already marked destroyed; it destroys none
// itself, and a script still holding one keeps the object.
int VelmorInterface::RemoveDestroyedOverlays() {
  std::erase_if(TextOverlays, [](const auto& overlay) { return overlay->Destroyed != 0; });
  std::erase_if(ImageOverlays, [](const auto& overlay) { return overlay->Destroyed != 0; });
  return 0;
}

// ---- Image maps made by code ----

std::shared_ptr<VelmorGUIImageMap> VelmorInterface::AddImageMap(int x, int y, int w, int h,
                                                                VelmorGUIGadget* parent) {
  return VelmorGUIImageMap::create(this, nullptr, nullptr, x, y, w, h, parent);
}

std::shared_ptr<VelmorGUIImageMapCircularRolloverButton>
VelmorInterface::AddImageMapCircularRolloverButton(int x, int y, int w, int h,
                                                   VelmorGUIGadget* parent) {
  return VelmorGUIImageMapCircularRolloverButton::create(this, nullptr, nullptr, x, y, w, h,
                                                         parent);
}
