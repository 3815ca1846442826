#pragma once
// Read-only multi-line text: the caption is broken into lines that fit the width (at "|", else at
// the last space before the edge, else by hyphenating a word too long for a line), each line an
// item of the gadget, and a fixed number of 20-unit rows show a window onto the lines, scrolled
// with the list box's scroll bar. The width is at least 80.

#include <memory>
#include <string>
#include <vector>

#include "gui/gadgets/VelmorGUIScrolledGadget.h"

class VelmorGUITextAreaLine;

class VelmorGUITextArea : public VelmorGUIScrolledGadget {
 public:
  static constexpr int LineHeight = 20;
  static constexpr int BorderWidth = 20;
  static constexpr int MinimumWidth = 80;
  static constexpr const char* XMLNAME_TextAreaBody = "Listbox_Body.png";

  int VisibleLines = 0;
  std::vector<std::shared_ptr<VelmorGUITextAreaLine>> Lines;

  static int Initialize();
  static std::shared_ptr<VelmorGUITextArea> create(VelmorInterface* layout,
                                                   const std::string& caption, int x, int y,
                                                   int width, int height, VelmorGUIGadget* parent);
  static std::shared_ptr<VelmorGUIGadget> CreateFromNode(VelmorInterface* layout,
                                                         const xmlNode* element,
                                                         VelmorGUIGadget* parent, void* tree,
                                                         void* treeNode);
  xmlNode* SaveToNode(xmlNode* parent, const std::string& elementName) override;

  int SetCaption(const std::string& text) override;
  int ResizedCallback() override;
  int ScrollUp();
  int ScrollDown();
  int MatchScrollbarToLines();
  int UpdateLines(int force);
  int SetTopLine(int index);
  int BuildItems();
  int BuildLines();
  int DestroyLines();
  // The lines the caption breaks into, in order.
  std::vector<std::string> LineTexts() const;

  int CreateHotSpots() override;
  int RenderImages() override;
  int RenderText() override;
  int RenderImages_Disabled() override;
  int RenderText_Disabled() override;

 protected:
  int RowCount() const override { return static_cast<int>(Lines.size()); }
  VelmorGUIGadgetItem* RowItem(int row) const override;
  void SetRowItem(int row, VelmorGUIGadgetItem* item) override;
  int ScrollRowsUp() override { return ScrollUp(); }
  int ScrollRowsDown() override { return ScrollDown(); }
  int UpdateRows(int force) override { return UpdateLines(force); }

 private:
  int Draw(bool disabled);
};

class VelmorGUITextAreaLine : public VelmorGUIGadget {
 public:
  static constexpr int BorderWidth = 20;

  VelmorGUITextArea* TextArea = nullptr;
  VelmorGUIGadgetItem* GadgetItem = nullptr;

  static std::shared_ptr<VelmorGUITextAreaLine> create(VelmorInterface* layout,
                                                       VelmorGUITextArea* textArea, int x, int y,
                                                       int width, int height,
                                                       VelmorGUIGadget* parent);
  xmlNode* SaveToNode(xmlNode* /*parent*/, const std::string& /*elementName*/) override {
    return nullptr;
  }
  // The line shown while it is still one of the text area's lines, else null.
  VelmorGUIGadgetItem* ShownItem() const;

  int CreateDebugHotspots() override { return 0; }
  int UpdateHotspotLayers() override { return 0; }
  int CreateHotSpots() override { return 0; }
  int DestroyHotspots() override { return 0; }
  int EnableHotspots() override { return 0; }
  int DisableHotspots() override { return 0; }
  int RenderImages() override { return Hidden ? 0 : RenderChildImages(); }
  int RenderText() override;
  int RenderImages_Disabled() override { return RenderImages(); }
  int RenderText_Disabled() override;

 private:
  int DrawLine(bool disabled);
};
