#pragma once
// The base of every on-screen control: its place in an interface's gadget tree, its position in
// parent-relative and absolute virtual-screen coordinates, size, visibility, enabled and lock
// state, layer, caption, the item array of list-like kinds, the open and close timers, the debug
// drag mode and the names of the script functions it raises. Kinds implement the hotspots, the
// XML reader and writer and the four render passes.
//
// Gadgets are always made through std::make_shared (the kinds' create and CreateFromNode): a
// parent holds its children, an interface its top-level gadgets, and hotspot callbacks keep the
// gadget alive while a script they run destroys it.

#include <memory>
#include <string>
#include <vector>

#include "engine/objects/VelmorScriptableObject.h"

class VelmorInterface;
class VelmorGUIHotspot;
class VelmorGUIGadgetItem;
typedef struct _xmlNode xmlNode;

class VelmorGUIGadget : public VelmorScriptableObject {
 public:
  using GadgetList = std::vector<std::shared_ptr<VelmorGUIGadget>>;

  VelmorGUIGadget();
  ~VelmorGUIGadget() override;
  VelmorGUIGadget(const VelmorGUIGadget&) = delete;
  VelmorGUIGadget& operator=(const VelmorGUIGadget&) = delete;

  std::string name;
  int HasParent = 0;
  // The parent's absolute position (a gadget's or the interface's), read on every update.
  const int* ParentX = nullptr;
  const int* ParentY = nullptr;
  int LocalX = 0, LocalY = 0;
  int X = 0, Y = 0;
  int width = 0, height = 0;
  int RenderColor = 0;
  float Alpha = 1.0f;
  int Opening = 0;
  float OpenTime = 0.0f, OpenPeriod = 1000.0f;
  int Closing = 0;
  float CloseTime = 0.0f, ClosePeriod = 1000.0f;
  int AutoClose = 0;
  float AutoCloseTime = 0.0f, AutoClosePeriod = 4000.0f;
  VelmorInterface* Layout = nullptr;
  VelmorGUIGadget* MyParent = nullptr;
  int Hidden = 0;
  int Enabled = 1;
  int Locked = 0;
  std::string Caption;
  int CaptionIndex = 0;
  int style = 0;
  int DisableAlphaWrite = 0;
  int Layer = 0;
  int DebugMode = 0;
  std::shared_ptr<VelmorGUIHotspot> DebugHotspot;
  GadgetList ChildList;
  // The list this gadget is entered in (its parent's or its interface's children); null when none.
  GadgetList* ParentLink = nullptr;
  std::vector<std::shared_ptr<VelmorGUIGadgetItem>> ItemList;
  std::string OnEnterEventName, OnExitEventName, OnActionEventName, OnCloseEventName,
      OnDestroyEventName;
  // 1 once Destroy has run.
  int Destroyed = 0;

  // ---- Lifetime ----
  int Destroy() override;
  static int GetResourceUse();
  // Every live gadget in creation order.
  static const std::vector<VelmorGUIGadget*>& All();

  // ---- XML ----
  virtual xmlNode* SaveToNode(xmlNode* parent, const std::string& elementName) = 0;
  virtual int SaveChildrenToNode(xmlNode* element);
  // The common start of every kind's writer: the element with "GadgetType" and "GadgetName".
  xmlNode* AddGadgetElement(xmlNode* parent, const std::string& elementName,
                            const std::string& type) const;
  int AddToTreeView(void* tree, void* treeNode);

  // ---- Kind answers ----
  // Most kinds hold no items: they answer 0 here and ignore an item added or removed; the list,
  // button-with-items and tab kinds override the three.
  virtual int ContainsItems() { return 0; }
  virtual int Opens() { return 0; }
  virtual int Closes() { return 0; }
  virtual int OpeningCallback() { return 0; }
  virtual int ClosingCallback() { return 0; }
  virtual int OpenGadgetCallback() { return 0; }
  virtual int CloseGadgetCallback() { return 0; }
  virtual int DestroyItems() { return 0; }
  virtual int LoadsChildrenNormally() { return 1; }
  virtual int IsAffectedByColor() { return 0; }
  virtual int ChangePositionCallback() { return 0; }
  virtual int AddGadgetItemCallback(VelmorGUIGadgetItem* /*item*/) { return 0; }
  virtual int RemoveGadgetItemCallback(int /*index*/) { return 0; }
  virtual int InsertGadgetItemCallback(VelmorGUIGadgetItem* /*item*/) { return 0; }
  virtual int AcceptsParenthood(VelmorGUIGadget* child);
  virtual int IsTab() const { return 0; }

  int open();
  int Close();
  int setName(const std::string& text);
  std::string getName() const { return name; }

  // ---- Coordinates ----
  int SetPosition(int x, int y, int global);
  int GetPosition(int& x, int& y, int global);
  int GetX(int global);
  int GetY(int global);
  int GetRenderCoords(int& x, int& y) const;
  int Center(int horizontal, int vertical, int onScreen);
  virtual int GetPositionForChild(int& x, int& y, int global);
  virtual int GetDimensionsForChild(int& w, int& h);
  virtual int SetParent(VelmorGUIGadget* parent);
  int RemoveParent(int force);
  int ParentToInterfaceIfNoParentSet();
  virtual VelmorGUIGadget* GetParentGadget(VelmorGUIGadget* /*child*/) { return this; }
  GadgetList* AcceptParent(VelmorGUIGadget* child);
  static int UpdateInheritedCoords();
  static int UpdateOpeningAndClosing(float elapsed);

  // ---- Size, colour, style, caption ----
  int SetWidth(int w);
  int SetHeight(int h);
  int GetWidth() const { return width; }
  int GetHeight() const { return height; }
  virtual int ResizedCallback();
  int SetColor(int colour);
  int GetColor() const { return RenderColor; }
  // Nothing in the game calls these; they complete the class's operations.
  virtual int SetStyle(int bits);
  int GetStyle() const { return style; }

  virtual int SetCaption(const std::string& text);
  virtual std::string GetCaption() const { return Caption; }

  // ---- Visibility, enabling, locking ----
  virtual int Hide();
  virtual int Show();
  int HideChildren();
  int ShowChildren();
  int IsHidden() const { return Hidden; }
  virtual int Enable(int recursive, int markRecent);
  virtual int Disable(int recursive);
  int Lock();
  int Unlock();
  // Nothing in the game calls it; it completes the class's operations.
  int ToggleLock();
  virtual int Activate() { return 0; }
  virtual int Deactivate() { return 0; }

  // ---- Layers and hotspots ----
  int SetLayer(int layer);
  int GetLayer() const { return Layer; }
  virtual int UpdateHotspotLayers() = 0;
  int UpdateDebugHotspotLayers();
  virtual int CreateHotSpots() = 0;
  virtual int DestroyHotspots() = 0;
  virtual int EnableHotspots() = 0;
  virtual int DisableHotspots() = 0;
  virtual int MarkHotspotsRecentlyEnabled() { return 0; }
  virtual int CreateDebugHotspots();
  int DestroyDebugHotspots();
  int DisableDebugHotspots();
  int EnableDebugHotspots();
  int EnableDebug(int recursive);
  int DisableDebug(int recursive);
  static int DebugMoveBy(VelmorGUIGadget* gadget, int dx, int dy);
  static int SetDebuggingGadget(VelmorGUIGadget* gadget);

  // ---- Values of the value kinds ----
  virtual int GetBoolean() { return 0; }
  virtual float GetFloat() { return 0.0f; }
  virtual int SetBoolean(int /*value*/) { return 0; }
  virtual int SetFloat(float /*value*/) { return 0; }

  // ---- Items ----
  VelmorGUIGadgetItem* AddGadgetItem(const std::string& caption, const std::string& extra,
                                     const std::string& selectEvent);
  VelmorGUIGadgetItem* InsertGadgetItem(int index, const std::string& caption,
                                        const std::string& extra, const std::string& selectEvent);
  VelmorGUIGadgetItem* GetGadgetItem(int index) const;
  int CountGadgetItems() const { return static_cast<int>(ItemList.size()); }
  // Nothing in the game calls it; it completes the class's operations.
  int SortGadgetItems();
  int SortGadgetItemIndices();
  int ClearGadgetItems();
  int RemoveGadgetItem(int index);
  // Nothing in the game calls it; it completes the class's operations.
  int RemoveGadgetItemByCaption(const std::string& caption);
  int ModifyGadgetItem(int index, const std::string& caption, const std::string& extra);
  // Nothing in the game calls it; it completes the class's operations.
  int ModifyGadgetItemByCaption(const std::string& oldCaption, const std::string& newCaption,
                                const std::string& extra);
  VelmorGUIGadgetItem* SelectedItem() const;
  int SelectedItemIndex() const;
  std::vector<VelmorGUIGadgetItem*> SelectedItems() const;
  // Nothing in the game calls it; it completes the class's operations.
  std::vector<int> SelectedItemIndices() const;
  virtual int SelectGadgetItem(int /*index*/) { return 0; }
  virtual int GetSelectedGadgetItem() { return 0; }

  // ---- Tree look-up ----
  VelmorGUIGadget* GetGadgetByName(const std::string& text);
  int CreateListOfGadgets(std::vector<VelmorGUIGadget*>& list);

  // ---- Script events ----
  int SetOnEnterEvent(const std::string& text);
  int SetOnExitEvent(const std::string& text);
  int SetOnActionEvent(const std::string& text);
  int SetOnCloseEvent(const std::string& text);
  int SetOnDestroyEvent(const std::string& text);
  int TriggerOnEnterEvent();
  int TriggerOnExitEvent();
  int TriggerOnActionEvent();
  int TriggerOnCloseEvent();
  int TriggerOnDestroyEvent();

  // ---- Render passes ----
  virtual int RenderImages() = 0;
  virtual int RenderText() = 0;
  virtual int RenderImages_Disabled() = 0;
  virtual int RenderText_Disabled() = 0;
  virtual int RenderOverlayImages();
  virtual int RenderOverlayText();
  virtual int RenderOverlayImages_Disabled() { return 0; }
  virtual int RenderOverlayText_Disabled() { return 0; }
  int RenderChildImages();
  int RenderChildText();
  int RenderChildOverlayImages();
  int RenderChildOverlayText();

  // Drops every link to the parent (gadget or interface) without touching it: the parent is going.
  void ForgetParent();

  // The gadget as a shared pointer (gadgets are always shared-owned).
  std::shared_ptr<VelmorGUIGadget> Self();

 protected:
  // Runs a callback body with the gadget kept alive, so that a script the body runs may destroy it.
  static void RunEvent(const std::string& eventName);
};

// Moves the gadget by (dx, dy) inside the virtual screen; what the clamp takes off moves the GUI
// mouse back, so that it stays at the same place on the gadget (debug moves, window drags).
void ClampedMoveBy(VelmorGUIGadget& gadget, int dx, int dy);

// Reads the common attributes every kind with a position carries ("GadgetName", "XPosition",
// "YPosition" and, with `sized`, "Width" and "Height").
void ReadGadgetPlacement(VelmorGUIGadget& gadget, const xmlNode* element, bool sized);
// The attribute as an integer (missing or malformed: 0) / a float / a flag ("True" only).
int GadgetIntAttribute(const xmlNode* element, const std::string& name);
float GadgetFloatAttribute(const xmlNode* element, const std::string& name);
// 1 for "True", 0 for "False", `otherwise` for anything else.
int GadgetFlagAttribute(const xmlNode* element, const std::string& name, int otherwise);
// The caption translated through the GUI host, which sets the gadget's CaptionIndex.
std::string GadgetCaptionAttribute(VelmorGUIGadget& gadget, const xmlNode* element);
// Image names with "\" turned into "/".
std::string GadgetImageAttribute(const xmlNode* element, const std::string& name);
void SetGadgetAttribute(xmlNode* element, const std::string& name, const std::string& value);
void SetGadgetAttribute(xmlNode* element, const std::string& name, int value);
void SetGadgetFloatAttribute(xmlNode* element, const std::string& name, float value);
void SetGadgetFlagAttribute(xmlNode* element, const std::string& name, int value);
