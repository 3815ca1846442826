#pragma once
// The framed panel: a skinned title bar with a caption, a nine-piece body and optional lock,
// minimise and close buttons. It is dragged by its title bar inside the virtual screen, locked in
// place, minimised to its title bar, and it can keep the game world from the mouse. Closing only
// reports the click (callback, the script's OnClose function, a window-close GUI event); hiding
// the window is left to the script.

#include <functional>
#include <memory>
#include <string>

#include "gui/gadgets/VelmorGUIGadget.h"

class VelmorGUIHotspot;

class VelmorGUIWindow : public VelmorGUIGadget {
 public:
  static constexpr int STYLE_CLOSE = 1;
  static constexpr int STYLE_MINIMIZE = 2;
  static constexpr int STYLE_LOCK = 4;
  static constexpr int STYLE_CLIENTCOORDS = 8;
  static constexpr int STYLE_MENU = 16;
  static constexpr int STYLE_CREATEHIDDEN = 32;
  static constexpr int STYLE_CREATELOCKED = 64;
  static constexpr int STYLE_CLICKABLE = 128;
  static constexpr int WINDOWBUTTONSTATE_UNSELECTED = 0;
  static constexpr int WINDOWBUTTONSTATE_SELECTED = 1;
  static constexpr int WINDOWBUTTONSTATE_HIGHLIGHTED = 2;
  static constexpr int CLIENTCOORDSOFFSETX = 30;
  static constexpr int CLIENTCOORDSOFFSETY = 40;

  VelmorGUIWindow();
  ~VelmorGUIWindow() override;
  VelmorGUIWindow(const VelmorGUIWindow&) = delete;
  VelmorGUIWindow& operator=(const VelmorGUIWindow&) = delete;

  std::shared_ptr<VelmorGUIHotspot> TitleBarHotSpot, LockButtonHotSpot, MinimizeButtonHotSpot,
      CloseButtonHotSpot, WholeWindowHotSpot;
  std::function<void()> OnOpen, OnClose, OnMinimize, OnRestore, OnLock, OnUnlock;
  int Active = 1;
  int HasMinimizeButton = 0, HasCloseButton = 0, HasLockButton = 0;
  int HasMenuBar = 0;
  int SizeInClientCoords = 0;
  int Minimized = 0;
  int locked = 0;
  int MinimizeButtonState = 0, LockButtonState = 0, CloseButtonState = 0;
  int ObstructsMouse = 0;

  // The 24 skin pieces from the theme, once.
  static int Initialize();
  static std::shared_ptr<VelmorGUIWindow> create(VelmorInterface* layout,
                                                 const std::string& caption, int x, int y, int w,
                                                 int h, VelmorGUIGadget* parent, int style);
  static std::shared_ptr<VelmorGUIGadget> CreateFromNode(VelmorInterface* layout,
                                                         const xmlNode* element,
                                                         VelmorGUIGadget* parent, void* tree,
                                                         void* treeNode);
  xmlNode* SaveToNode(xmlNode* parent, const std::string& elementName) override;
  // Marks the game's mouse as obstructed while it is over an enabled, shown window that says so.
  static int UpdateAll();

  // Nothing in the game calls it; it completes the class's operations.
  int SetOnClose(std::function<void()> callback);
  int CreateLockButtonHotSpot();
  int CreateMinimizeButtonHotSpot();
  int CreateCloseButtonHotSpot();
  int CreateWholeWindowHotSpot();
  int RepositionHotspots();
  // Nothing in the game calls these; they complete the class's operations.
  int AddLockButton();
  int RemoveLockButton();
  int AddCloseButton();
  int RemoveCloseButton();
  int AddMinimizeButton();
  int RemoveMinimizeButton();
  int SetLockedOnCreation() { return style |= STYLE_CREATELOCKED, 0; }
  int UnsetLockedOnCreation() { return style &= ~STYLE_CREATELOCKED, 0; }
  int SetHiddenOnCreation() { return style |= STYLE_CREATEHIDDEN, 0; }
  int UnsetHiddenOnCreation() { return style &= ~STYLE_CREATEHIDDEN, 0; }
  int SizeClientCoords();
  int SizeNotClientCoords();

  int Lock();
  int Unlock();
  int ToggleLocked();
  int Minimize();
  int Maximize();
  int ToggleMinimized();
  int TitleBar_OnMouseDrag(int dx, int dy);
  // What the close button's click does: the callback, the script's OnClose, the GUI event.
  int CloseClicked();
  int Destroy() override;

  // Nothing in the game calls it; it completes the class's operations.
  int SetStyle(int /*bits*/) override { return 0; }
  int ResizedCallback() override;
  int UpdateHotspotLayers() override;
  int CreateHotSpots() override;
  int DestroyHotspots() override;
  int EnableHotspots() override;
  int DisableHotspots() override;
  int RenderImages() override;
  int RenderText() override;
  int RenderImages_Disabled() override;
  int RenderText_Disabled() override;

 private:
  // Applies the style after the attributes (both creation paths).
  void Build(VelmorGUIGadget* parent);
  std::shared_ptr<VelmorGUIHotspot> MakeButtonHotspot(int VelmorGUIWindow::*state, int kind);
  int Draw(bool disabled);
  int DrawCaption(bool disabled);
};
