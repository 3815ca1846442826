// The list box and the text area: rows over the items, the scroll bar's arrows and thumb, picking
// items, line breaking, and their elements written and read back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/gadgets/GadgetSkin.h"
#include "gui/gadgets/VelmorGUIGadgetItem.h"
#include "gui/gadgets/VelmorGUIListbox.h"
#include "gui/gadgets/VelmorGUITextArea.h"
#include "tests/game/interface/GadgetPlaySupport.h"

namespace velmor::test {
namespace {

using ListboxTest = GadgetPlayTest;
using TextAreaTest = GadgetPlayTest;

// Gives one entry per row of the box, not per item. A row whose ShownItem() is null becomes "", so
// the result also shows how many rows stand empty below the last item, though an item with an
// empty caption would look the same.
std::vector<std::string> Shown(const VelmorGUIListbox& list) {
  std::vector<std::string> rows;
  for (const auto& slot : list.Slots) {
    const VelmorGUIGadgetItem* item = slot->ShownItem();
    rows.push_back(item ? item->Caption : "");
  }
  return rows;
}

// Works as the list box version does, over Lines instead of Slots. A blank line within the text
// and a row past its end both come out as "".
std::vector<std::string> Shown(const VelmorGUITextArea& area) {
  std::vector<std::string> rows;
  for (const auto& line : area.Lines) {
    const VelmorGUIGadgetItem* item = line->ShownItem();
    rows.push_back(item ? item->Caption : "");
  }
  return rows;
}

// The captions follow the order of SelectedItems(). The tests expect item order, not click order:
// "Three" picked before "One" still gives {"One", "Three"}.
std::vector<std::string> Selected(const VelmorGUIListbox& list) {
  std::vector<std::string> names;
  for (const VelmorGUIGadgetItem* item : list.SelectedItems()) names.push_back(item->Caption);
  return names;
}

const char* kListXml =
    "  <Child GadgetType=\"Listbox\" GadgetName=\"Modes\" XPosition=\"100\" YPosition=\"100\" "
    "Width=\"200\" Height=\"50\">\n"
    "    <ITEMS><Item ItemCaption=\"One\"/><Item ItemCaption=\"Two\"/><Item ItemCaption=\"Three\"/>"
    "<Item ItemCaption=\"Four\"/><Item ItemCaption=\"Five\"/><Item ItemCaption=\"Six\"/></ITEMS>\n"
    "  </Child>\n";

using Rows = std::vector<std::string>;

TEST_F(ListboxTest, ArrowsAndTheThumbScrollTheRowsOverTheItems) {
  Load("Lists", kListXml);
  auto& list = Get<VelmorGUIListbox>("Modes");
  // The row height is read from the first slot rather than written down, and 0 stands in when
  // there are no slots, so the assertion below ends the test before any position is worked out
  // from it.
  const int rowH = list.Slots.empty() ? 0 : list.Slots[0]->height;
  ASSERT_GT(rowH, 0);
  EXPECT_EQ(list.VisibleSlots, 4);  // 50 high gives fewer than four rows: four, and taller
  EXPECT_EQ(list.height, 4 * rowH);
  EXPECT_EQ(Shown(list), (Rows{"One", "Two", "Three", "Four"}));
  EXPECT_EQ(list.ScrollerPos, list.ThumbTop());

  // Four pixels in from the right edge, and from the top or bottom edge, lands on the arrow
  // buttons; with X 100 and width 200 that is x 296.
  const int arrowX = list.X + list.width - 4;
  const int upY = list.Y + 4, downY = list.Y + list.height - 4;
  ClickAt(arrowX, upY);  // already at the top
  EXPECT_EQ(Shown(list), (Rows{"One", "Two", "Three", "Four"}));
  ClickAt(arrowX, downY);
  EXPECT_EQ(Shown(list), (Rows{"Two", "Three", "Four", "Five"}));
  const int oneDown = list.ScrollerPos;
  // Six items in four rows leave 6 - 4 = 2 scroll steps, so after one step the thumb stands
  // halfway along its track.
  EXPECT_EQ(oneDown, list.ThumbTop() + (list.ThumbBottom() - list.ThumbTop()) / 2);
  ClickAt(arrowX, downY);
  ClickAt(arrowX, downY);  // the last item is shown: no further
  EXPECT_EQ(Shown(list), (Rows{"Three", "Four", "Five", "Six"}));
  EXPECT_EQ(list.ScrollerPos, list.ThumbBottom());

  // The thumb dragged far above the track comes back to its top, with the first items.
  const int thumbY = list.Y + list.ScrollerPos + 4;
  // ScrollerPos is counted from the top of the list, so list.Y is added to get a screen position,
  // and 4 more pixels put the press on the thumb itself. The release at y 5 is far above the list,
  // which starts at y 100.
  DragTo(arrowX, thumbY, arrowX, 5);
  EXPECT_EQ(list.ScrollerPos, list.ThumbTop());
  EXPECT_EQ(Shown(list), (Rows{"One", "Two", "Three", "Four"}));
}

TEST_F(ListboxTest, ClickingRowsPicksOneItemOrFlipsEachWhenManyAreAllowed) {
  Load("Lists", kListXml);
  auto& list = Get<VelmorGUIListbox>("Modes");
  // The argument is a row on screen, not an item index; the two agree here because the list is
  // never scrolled. Five pixels down keeps the click inside the row.
  const auto row = [&list](int i) { return list.Y + i * list.Slots[0]->height + 5; };
  ClickAt(130, row(1));
  EXPECT_EQ(Selected(list), Rows{"Two"});
  ClickAt(130, row(2));
  EXPECT_EQ(Selected(list), Rows{"Three"});
  ClickAt(130, row(2));
  EXPECT_EQ(Selected(list), Rows{"Three"});  // still picked
  EXPECT_EQ(list.SelectedItemIndex(), 2);

  // The switch keeps what was already picked: "Three" stays selected and the next click adds "One"
  // to it.
  list.AllowMultipleSelections();
  ClickAt(130, row(0));
  EXPECT_EQ(Selected(list), (Rows{"One", "Three"}));
  ClickAt(130, row(2));
  EXPECT_EQ(Selected(list), Rows{"One"});

  // Items cleared and two new ones: the rows below them are empty, and clicking one does nothing.
  list.ClearGadgetItems();
  list.AddGadgetItem("Seven", "", "");
  list.AddGadgetItem("Eight", "", "");
  list.UpdateSlots(1);
  EXPECT_EQ(Shown(list), (Rows{"Seven", "Eight", "", ""}));
  // An empty result here also shows that clearing the items dropped the earlier pick of "One".
  ClickAt(130, row(3));
  EXPECT_TRUE(Selected(list).empty());
  list.RemoveGadgetItem(0);
  // The removal is checked without another UpdateSlots call, so RemoveGadgetItem has to refresh
  // the rows itself.
  EXPECT_EQ(Shown(list), (Rows{"Eight", "", "", ""}));
}

TEST_F(ListboxTest, ASavedListBoxLoadsBackWithItsItems) {
  Load("Lists", kListXml);
  auto again = RoundTrip();
  ASSERT_NE(again, nullptr);
  auto* list = dynamic_cast<VelmorGUIListbox*>(again->GetGadgetByName("Modes"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->X, 100);
  EXPECT_EQ(list->width, 200);
  EXPECT_EQ(list->VisibleSlots, 4);
  // This has to stop the test on failure, since item 5 is dereferenced next.
  ASSERT_EQ(list->CountGadgetItems(), 6);
  EXPECT_EQ(list->GetGadgetItem(5)->Caption, "Six");
  EXPECT_EQ(Shown(*list), (Rows{"One", "Two", "Three", "Four"}));
}

TEST_F(TextAreaTest, TheCaptionBreaksAtBarsThenSpacesThenByHyphenation) {
  Load("Texts",
       "  <Child GadgetType=\"TextArea\" GadgetName=\"Story\" XPosition=\"100\" "
       "YPosition=\"100\" Width=\"35\" Height=\"30\" Caption=\"\"/>\n");
  auto& area = Get<VelmorGUITextArea>("Story");
  EXPECT_EQ(area.width, 80);   // at least 80 wide
  EXPECT_EQ(area.height, 80);  // four rows of 20
  EXPECT_EQ(area.VisibleLines, 4);
  // An empty caption makes no items at all, yet the four rows still exist and read as "".
  EXPECT_TRUE(area.ItemList.empty());
  EXPECT_EQ(Shown(area), (Rows{"", "", "", ""}));

  area.SetWidth(300);
  // The width a line may fill: 300 - 20 = 280, less the width of the scroll arrow. It is worked
  // out after SetWidth, so it must follow any change of width.
  const float limit = static_cast<float>(area.width - 20 - VelmorGUIScrolledGadget::UpWidth());
  struct Case {
    std::string caption;
    Rows lines;
  };
  const Case cases[] = {
      {"Red|Blue", {"Red", "Blue"}},
      {"Red||Blue", {"Red", "", "Blue"}},
  };
  for (const Case& c : cases) {
    area.SetCaption(c.caption);
    EXPECT_EQ(area.LineTexts(), c.lines) << c.caption;
  }

  const std::string sentence =
      "The squad moves at dawn across the river and waits for the signal to advance";
  area.SetCaption(sentence);
  const Rows lines = area.LineTexts();
  // With a single line the checks on breaks below would pass without testing anything.
  ASSERT_GT(lines.size(), 1u);
  std::string joined;
  for (const std::string& line : lines) {
    EXPECT_LE(velmor::gui::BoldTextWidth(line), limit) << line;
    EXPECT_NE(line.front(), ' ');
    EXPECT_NE(line.back(), ' ');
    // A break uses up the space it falls on, so joining the lines with one space each must give
    // the sentence back, with no word lost or repeated.
    joined += (joined.empty() ? "" : " ") + line;
  }
  EXPECT_EQ(joined, sentence);
  // Each line broke at the last space: the next word would not have fitted.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    // When the next line is a single word, find returns npos and substr takes the whole line.
    const std::string next = lines[i + 1].substr(0, lines[i + 1].find(' '));
    EXPECT_GT(velmor::gui::BoldTextWidth(lines[i] + " " + next), limit) << lines[i];
  }

  // With no bar or space to break at, only hyphenation can split this word.
  const std::string word(80, 'w');
  area.SetCaption(word);
  const Rows parts = area.LineTexts();
  ASSERT_GT(parts.size(), 1u);
  std::string rebuilt;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    EXPECT_LE(velmor::gui::BoldTextWidth(parts[i]), limit);
    if (i + 1 < parts.size()) {
      ASSERT_EQ(parts[i].back(), '-');
      // the widest part that fits with its hyphen
      EXPECT_GT(velmor::gui::BoldTextWidth(parts[i].substr(0, parts[i].size() - 1) + "w-"), limit);
      // The hyphen was added by the break and is not part of the word, so "www-" contributes
      // "www"; the last part has none to drop.
      rebuilt += parts[i].substr(0, parts[i].size() - 1);
    } else {
      rebuilt += parts[i];
    }
  }
  EXPECT_EQ(rebuilt, word);
}

TEST_F(TextAreaTest, SixLinesInFourRowsScrollOneLineAtATimeAndStopAtTheEnds) {
  Load("Texts",
       "  <Child GadgetType=\"TextArea\" GadgetName=\"Story\" XPosition=\"100\" "
       "YPosition=\"100\" Width=\"300\" Height=\"80\" Caption=\"L1|L2|L3|L4|L5|L6\"/>\n");
  auto& area = Get<VelmorGUITextArea>("Story");
  EXPECT_EQ(Shown(area), (Rows{"L1", "L2", "L3", "L4"}));
  const int arrowX = area.X + area.width - 4;
  const int upY = area.Y + 4, downY = area.Y + area.height - 4;
  ClickAt(arrowX, downY);
  EXPECT_EQ(Shown(area), (Rows{"L2", "L3", "L4", "L5"}));
  ClickAt(arrowX, downY);
  EXPECT_EQ(Shown(area), (Rows{"L3", "L4", "L5", "L6"}));
  // Two clicks used up the 6 - 4 = 2 steps, so this one must change nothing.
  ClickAt(arrowX, downY);
  EXPECT_EQ(Shown(area), (Rows{"L3", "L4", "L5", "L6"}));
  EXPECT_EQ(area.ScrollerPos, area.ThumbBottom());
  ClickAt(arrowX, upY);
  EXPECT_EQ(Shown(area), (Rows{"L2", "L3", "L4", "L5"}));

  // A short text loaded from a file shows at once.
  auto again = RoundTrip();
  ASSERT_NE(again, nullptr);
  auto* copy = dynamic_cast<VelmorGUITextArea*>(again->GetGadgetByName("Story"));
  ASSERT_NE(copy, nullptr);
  // The caption is saved with its bars, not as the broken lines.
  EXPECT_EQ(copy->Caption, "L1|L2|L3|L4|L5|L6");
  EXPECT_EQ(copy->width, 300);
  EXPECT_EQ(copy->height, 80);
  // One line replaces six, so the rows that held the old text must be emptied too.
  copy->SetCaption("Short");
  EXPECT_EQ(Shown(*copy), (Rows{"Short", "", "", ""}));
}

}  // namespace
}  // namespace velmor::test
