#pragma once
// A screen of the GUI: a named, layered set of gadget trees loaded from an interface XML file,
// with a companion Lua script of the same name that holds the screen's logic. Importing builds the
// gadgets through the gadget factory (VelmorGUISystem::CreateGadgetsFromNode), hands the interface
// and each gadget to the scripts (through the GUI host), runs the companion script and binds the
// script's event functions by name: I + "_OnShow", I + "_OnHide", I + "_" + G + "_OnAction" /
// "_OnEnter" / "_OnExit" / "_OnClose" (windows), each only when its name occurs in the script's
// text.
//
// Interfaces are drawn in layer order (stable: equal layers keep creation order). Showing or
// hiding an interface only decides whether it is drawn; its gadgets keep taking the mouse until it
// is also disabled (the interface manager always pairs the two).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/VelmorScriptableObject.h"
#include "gui/gadgets/VelmorGUIGadget.h"

class VelmorGUITextOverlay;
class VelmorGUIImageOverlay;
class VelmorTexture;
class VelmorGUIWindow;
class VelmorGUILabel;
class VelmorGUIButton;
class VelmorGUISelectButton;
class VelmorGUIImageMap;
class VelmorGUIImageMapCircularRolloverButton;
class VelmorTexture;
struct qnUVSection;
typedef struct _xmlNode xmlNode;

class VelmorInterface : public VelmorScriptableObject {
 public:
  static constexpr int AutoFadingState_None = 0;
  static constexpr int AutoFadingState_In = 1;
  static constexpr int AutoFadingState_Wait = 2;
  static constexpr int AutoFadingState_Out = 3;

  VelmorInterface();
  ~VelmorInterface() override;
  VelmorInterface(const VelmorInterface&) = delete;
  VelmorInterface& operator=(const VelmorInterface&) = delete;

  // Top-level gadgets in the order they were attached.
  VelmorGUIGadget::GadgetList ChildList;
  std::string Name;
  int Hidden = 0;
  int Enabled = 1;
  // 1 while another screen lies over this one and takes the input: to its gadgets the mouse is
  // elsewhere (no hover, no tooltip, no press), whatever their own enabled states.
  int Covered = 0;
  // The origin top-level gadgets are relative to: always (0, 0).
  int X = 0, Y = 0;
  std::function<void(VelmorGUIGadget*)> GadgetRemovedCallback;
  int DebugEnabled = 0;
  int Layer = 0;
  std::string OnShowEventName, OnHideEventName;
  float AutoFadeDuration1 = 0.0f, AutoFadeDuration2 = 0.0f, AutoFadeDuration3 = 0.0f;
  float AutoFadeTime = 0.0f;
  int AutoFadingState = AutoFadingState_None;
  // The text overlays added by code, oldest first, until they are destroyed and forgotten.
  std::vector<std::shared_ptr<VelmorGUITextOverlay>> TextOverlays;
  std::vector<std::shared_ptr<VelmorGUIImageOverlay>> ImageOverlays;
  // 1 once Destroy has run.
  int Destroyed = 0;

  // ---- Class-wide ----
  // Every live interface, in creation order until the first draw sorts them by layer.
  static const std::vector<std::shared_ptr<VelmorInterface>>& All();
  inline static int LayersSorted = 0;
  // While set only "ConsoleInterface" is drawn.
  inline static int RenderConsoleOnly = 0;
  static int Initialize();
  // Every interface's auto-fade step.
  static int UpdateAll(float elapsed);
  // Draws every interface that is not hidden, lowest layer first; returns how many were drawn.
  static int RenderAll();
  static int LayerCompare(const VelmorInterface& a, const VelmorInterface& b);

  // Loads the interface file and its companion script (none for an empty name or a missing file).
  static std::shared_ptr<VelmorInterface> ImportInterface(const std::string& file,
                                                          void* tree = nullptr,
                                                          void* root = nullptr);
  static std::shared_ptr<VelmorInterface> CreateFromNode(const xmlNode* element,
                                                         void* tree = nullptr,
                                                         void* root = nullptr);
  // A new empty interface (the numbers are not stored).
  static std::shared_ptr<VelmorInterface> create(int x, int y, int w, int h);
  // A new empty interface of that name.
  static std::shared_ptr<VelmorInterface> create(const std::string& name);
  // The first live interface of that name, or null.
  static std::shared_ptr<VelmorInterface> FindByName(const std::string& name);

  int Destroy() override;
  int ExportInterface(const std::string& file);
  int SaveToNode(xmlNode* element);
  int SaveChildrenToNode(xmlNode* element);

  int AutoFade(float fadeIn, float wait, float fadeOut);
  int Update(float elapsed);
  // Nothing in the game calls these; they complete the class's operations.
  int SetOnShowEvent(const std::string& text);
  int SetOnHideEvent(const std::string& text);

  int setName(const std::string& text);
  std::string getName() const { return Name; }
  int EnableDebug(int recursive);
  int DisableDebug(int recursive);
  int ToggleDebugMode(int recursive);
  int Enable(int recursive);
  int Disable(int recursive);
  int ToggleEnabled(int recursive);
  // Nothing in the game calls it; it completes the class's operations.
  int SetGadgetRemovedCallback(std::function<void(VelmorGUIGadget*)> callback);
  int ChildGadgetHasBeenRemoved(VelmorGUIGadget* gadget);
  int AttachTreeView(void* tree, void* root);
  int TriggerOnShowEvent();
  int TriggerOnHideEvent();
  int Show(int silent);
  int Hide(int silent);
  // Depth-first through the top-level gadgets; a name not found is logged as a serious error.
  VelmorGUIGadget* GetGadgetByName(const std::string& text);
  // Every gadget, in the reverse of document order (each after its descendants).
  std::vector<VelmorGUIGadget*> CreateListOfGadgets();
  int RenderImages();
  int RenderText();
  int EndRender() { return 0; }
  // Draws the top-level gadgets with the four passes each.
  int RenderGadgets();

  // ---- Gadgets made by code and scripts ----
  std::shared_ptr<VelmorGUIGadget> AddLabel(const std::string& caption, int x, int y,
                                            VelmorGUIGadget* parent, int hAlign);
  std::shared_ptr<VelmorGUIGadget> AddWindow(const std::string& caption, int x, int y, int w, int h,
                                             VelmorGUIGadget* parent);
  std::shared_ptr<VelmorGUIGadget> AddButton(const std::string& caption, int x, int y, int w,
                                             VelmorGUIGadget* parent);
  std::shared_ptr<VelmorGUIGadget> AddSelectButton(int x, int y, int w, VelmorGUIGadget* parent);
  // The value, list and tab kinds (gui/gadgets/InterfaceAddValueGadgets.cpp).
  std::shared_ptr<VelmorGUIGadget> AddInputBox(const std::string& caption, int x, int y, int w,
                                               VelmorGUIGadget* parent);
  std::shared_ptr<VelmorGUIGadget> AddTabber(int x, int y, VelmorGUIGadget* parent);
  std::shared_ptr<VelmorGUIGadget> AddCheckBox(const std::string& caption, int x, int y, int w,
                                               VelmorGUIGadget* parent);
  std::shared_ptr<VelmorGUIGadget> AddListBox(int x, int y, int w, int h, VelmorGUIGadget* parent);
  // The percentage is truncated to an integer.
  std::shared_ptr<VelmorGUIGadget> AddProgressBar(int x, int y, int w, int h, float percentage,
                                                  VelmorGUIGadget* parent);
  // An integer slider placed at `value` of min..max.
  std::shared_ptr<VelmorGUIGadget> AddSlider(int x, int y, int w, int h, int min, int max,
                                             int value, VelmorGUIGadget* parent);
  std::shared_ptr<VelmorGUIGadget> AddTextArea(const std::string& caption, int x, int y, int w,
                                               int h, VelmorGUIGadget* parent);
  // A text overlay with the standard bold font, top-aligned, recorded in TextOverlays.
  std::shared_ptr<VelmorGUITextOverlay> AddTextOverlay(
      const std::string& text, int x, int y, const std::shared_ptr<VelmorGUIGadget>& parent,
      int hAlign);
  // An image overlay (the white texture and the whole texture when none is given), recorded in
  // ImageOverlays.
  std::shared_ptr<VelmorGUIImageOverlay> AddImageOverlay(
      const std::shared_ptr<VelmorTexture>& texture, const std::shared_ptr<qnUVSection>& section,
      int x, int y, int w, int h, const std::shared_ptr<VelmorGUIGadget>& parent);
  // Forgets overlays that were destroyed.
  int RemoveDestroyedOverlays();
  // Image maps.
  std::shared_ptr<VelmorGUIImageMap> AddImageMap(int x, int y, int w, int h,
                                                 VelmorGUIGadget* parent);
  std::shared_ptr<VelmorGUIImageMapCircularRolloverButton> AddImageMapCircularRolloverButton(
      int x, int y, int w, int h, VelmorGUIGadget* parent);

 private:
  int BindScriptEvents(const std::string& file, const std::string& scriptPath,
                       const std::vector<VelmorGUIGadget*>& gadgets);
};
