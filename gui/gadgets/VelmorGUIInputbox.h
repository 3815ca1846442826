#pragma once
// A single-line text field, the one gadget that takes keyboard text. At most one input box has
// the focus; once a GUI step it consumes the GUI keyboard's presses of the step, turns key codes
// into characters through the unshifted and shifted tables and edits its caption at the cursor
// (shared by all boxes, meaningful for the focused one). Return raises OnAction and lets go of
// the focus, Escape only lets go. The visible part of the text scrolls to keep the cursor in view.

#include <array>
#include <memory>
#include <string>

#include "gui/gadgets/VelmorGUIGadget.h"

class VelmorGUIHotspot;

class VelmorGUIInputbox : public VelmorGUIGadget {
 public:
  static constexpr const char* XMLNAME_InputboxLeft_Unselected = "InputLeft_Unselect.png";
  static constexpr const char* XMLNAME_InputboxLeft_Selected = "InputLeft_Select.png";
  static constexpr const char* XMLNAME_InputboxMiddle_Unselected = "InputMiddle_Unselect.png";
  static constexpr const char* XMLNAME_InputboxMiddle_Selected = "InputMiddle_Select.png";
  static constexpr const char* XMLNAME_InputboxRight_Unselected = "InputRight_Unselect.png";
  static constexpr const char* XMLNAME_InputboxRight_Selected = "InputRight_Select.png";

  VelmorGUIInputbox();
  ~VelmorGUIInputbox() override;
  VelmorGUIInputbox(const VelmorGUIInputbox&) = delete;
  VelmorGUIInputbox& operator=(const VelmorGUIInputbox&) = delete;

  std::string PrintCaption;
  std::shared_ptr<VelmorGUIHotspot> InputboxHotSpot;
  // 1: Return raises the OnAction event and the box keeps the keyboard (a box that takes line after
  // line, as the console's does); 0, the default: Return also lets the keyboard go.
  int KeepsFocusOnReturn = 0;

  // The six skin pieces and the two key tables.
  static int Initialize();
  static std::shared_ptr<VelmorGUIInputbox> create(VelmorInterface* layout,
                                                   const std::string& caption, int x, int y,
                                                   int width, VelmorGUIGadget* parent);
  static std::shared_ptr<VelmorGUIGadget> CreateFromNode(VelmorInterface* layout,
                                                         const xmlNode* element,
                                                         VelmorGUIGadget* parent, void* tree,
                                                         void* treeNode);
  xmlNode* SaveToNode(xmlNode* parent, const std::string& elementName) override;

  // The keyboard of this step into the focused box.
  static int Update();
  // The focused box, or null.
  static VelmorGUIInputbox* Focused();
  // The cursor: a character index into the focused box's caption.
  static int CursorPosition();
  // The text a key code gives, unshifted or shifted ("" for none).
  static const std::string& KeyText(int code, bool shifted);

  int Activate() override;
  int Deactivate() override;
  // A text set from outside (a script clearing the box once its line has run) shows at once;
  // in the focused box the cursor goes to its end.
  int SetCaption(const std::string& text) override;
  int CalculateTextDrawing();
  int ResizedCallback() override;
  int ResizeHotspots();
  int AddToolTip(const std::string& text);
  int Destroy() override;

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
  bool TooWide(const std::string& text) const;
  int DrawField(bool disabled);
  int DrawText(bool disabled);
};
