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
  // Adds the text at the caption's end. Only the caption's last line and the new text are broken
  // into lines: the lines before cannot change, so a long text costs nothing more per addition.
  // Past kMaxCaptionLength the oldest lines go, whole, so that the newest text is always kept: from
  // the first line after a "|" in the caption's last kMaxCaptionLength bytes, or, when the only "|"
  // there ends the caption, from the first line that starts in them.
  int AppendCaption(const std::string& text);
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
  // The lines of the caption from `start` (where a line begins) to its end, and where in the
  // caption each begins.
  void WrapFrom(std::size_t start, std::vector<std::string>& lines,
                std::vector<std::size_t>& starts) const;
  // New items for the lines, at the end of the item array.
  void AddItems(const std::vector<std::string>& lines);
  // Removes the caption's first `count` bytes, `count` being where the item `item` begins, and the
  // items before that one.
  void DropFront(std::size_t count, std::size_t item);

  // Where in the caption each item's line begins (parallel to the item array), and the caption's
  // length when its lines were made (a caption changed behind the text area's back shows as
  // another length).
  std::vector<std::size_t> lineStarts_;
  std::size_t wrappedSize_ = 0;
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
