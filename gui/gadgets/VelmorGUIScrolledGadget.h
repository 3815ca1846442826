#pragma once
// What the list box and the text area share: a column of rows showing a window onto the gadget's
// item array, and the vertical scroll bar on the right (an up arrow, a down arrow, a track and a
// thumb that can be dragged). Each kind makes its own rows; this class moves the window, keeps
// the thumb in step with it and draws the bar.

#include <array>
#include <memory>
#include <string>

#include "gui/gadgets/VelmorGUIGadget.h"

class VelmorGUIHotspot;

class VelmorGUIScrolledGadget : public VelmorGUIGadget {
 public:
  static constexpr int BUTTONSTATE_UNSELECTED = 0;
  static constexpr int BUTTONSTATE_SELECTED = 1;
  static constexpr int BUTTONSTATE_HIGHLIGHTED = 2;
  static constexpr const char* XMLNAME_ScrollbarVerticalBody = "Scrollbar_Vertical_Body.png";
  static constexpr const char* XMLNAME_ScrollbarVerticalBodySelected =
      "Scrollbar_Vertical_Body_se.png";
  static constexpr const char* XMLNAME_ArrowUp_Unselected = "Arrow_Up_un.png";
  static constexpr const char* XMLNAME_ArrowUp_Selected = "Arrow_Up_se.png";
  static constexpr const char* XMLNAME_ArrowUp_Highlighted = "Arrow_Up_hi.png";
  static constexpr const char* XMLNAME_ArrowDown_Unselected = "Arrow_Down_un.png";
  static constexpr const char* XMLNAME_ArrowDown_Selected = "Arrow_Down_se.png";
  static constexpr const char* XMLNAME_ArrowDown_Highlighted = "Arrow_Down_hi.png";

  int UpButtonState = BUTTONSTATE_UNSELECTED;
  int DownButtonState = BUTTONSTATE_UNSELECTED;
  std::shared_ptr<VelmorGUIHotspot> UpHotSpot, DownHotSpot, ScrollerHotSpot;
  int ScrollerPos = 0;

  // The track, thumb and arrow images from the theme.
  static int LoadScrollBarSkin();
  // Sizes of the scroll bar's pieces: the up and down arrows, the track's width, the thumb's
  // height.
  static int UpWidth();
  static int UpHeight();
  static int DownWidth();
  static int DownHeight();
  static int BodyWidth();
  static int ThumbHeight();

  // The thumb's range: from the up arrow's height to the height less the down arrow and thumb.
  int ThumbTop() const { return UpHeight(); }
  int ThumbBottom() const { return height - DownHeight() - ThumbHeight(); }
  int RepositionHotspots();

  int UpdateHotspotLayers() override;
  int DestroyHotspots() override;
  int EnableHotspots() override;
  int DisableHotspots() override;

 protected:
  // The kind's rows: how many, and the item each shows (null for an empty row).
  virtual int RowCount() const = 0;
  virtual VelmorGUIGadgetItem* RowItem(int row) const = 0;
  virtual void SetRowItem(int row, VelmorGUIGadgetItem* item) = 0;
  // The kind's scrolling and view update, called by the arrows and the thumb.
  virtual int ScrollRowsUp() = 0;
  virtual int ScrollRowsDown() = 0;
  virtual int UpdateRows(int force) = 0;

  // The arrows' and the thumb's hotspots, named gadget name + `label` + ":Up", ":Down",
  // ":Scroller".
  int CreateScrollHotspots(const std::string& label);
  // Rows from the `top`-th non-empty entry of the item array on; rows left over are emptied. An
  // item about to leave the array (`skip`) is passed over.
  int FillRowsFromEntry(int top, const VelmorGUIGadgetItem* skip = nullptr);
  // Every row one entry up or down, when the window is not at that end already.
  int MoveRowsUp();
  int MoveRowsDown();
  // The thumb placed for the entry shown in the top row.
  int MatchScrollbarToRows();
  // The share (0 to 1) of the way down the track the thumb stands.
  float ThumbFraction() const;
  // The window placed where the thumb stands, when the items do not all fit or `force` is 1.
  int PlaceRowsByThumb(int force, const VelmorGUIGadgetItem* skip = nullptr);
  // Puts the thumb inside its range, moving its hotspot alike.
  int ClampThumb();
  // The track, the thumb and the two arrows.
  int DrawScrollBar(bool disabled);

 private:
  int MoveThumbTo(int position);
  int CountNonEmptyBefore(const VelmorGUIGadgetItem* item) const;
};
