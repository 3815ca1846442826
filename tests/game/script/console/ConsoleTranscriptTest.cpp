// The console's transcript as a script fills it, through the line a script puts into the console's
// box and sends: many short lines, lines in pieces, words too long for a row, spaces where a row
// breaks, and outputs longer than the transcript holds. The text area's rows are always those its
// whole text breaks into, the newest output is always kept, and the transcript never grows past
// its limit.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "gui/gadgets/VelmorGUIGadgetItem.h"
#include "gui/gadgets/VelmorGUITextArea.h"
#include "gui/system/VelmorGUIScripts.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/game/script/console/ConsoleTestSupport.h"

namespace velmor::test {
namespace {

class ConsoleTranscriptTest : public ConsoleScriptTest {
 protected:
  static VelmorGUITextArea& Area() {
    const auto& screen = VelmorInterfaceManager::Get(VelmorInterfaceManager::Console);
    auto* area = screen
                     ? dynamic_cast<VelmorGUITextArea*>(screen->GetGadgetByName("ConsoleTextArea"))
                     : nullptr;
    EXPECT_NE(area, nullptr);
    return *area;
  }

  // The rows the text area holds are the ones its whole text breaks into.
  static void ExpectRowsOfTheWholeText() {
    VelmorGUITextArea& area = Area();
    std::vector<std::string> items;
    for (std::size_t i = 0; i < area.ItemList.size(); ++i) {
      ASSERT_EQ(area.ItemList[i]->OwnerIndex, static_cast<int>(i));
      items.push_back(area.ItemList[i]->Caption);
    }
    EXPECT_EQ(items, area.LineTexts());
  }
};

TEST_F(ConsoleTranscriptTest, TheRowsAreAlwaysThoseOfTheWholeTranscript) {
  StartDemo();
  const char* const chunks[] = {
      // Lines in pieces: a row grows with each piece until its "|".
      "log('first part ') log('and the second') log(' and the end|')",
      // A sentence too wide for a row, given word by word: it breaks at spaces.
      "for i = 1, 40 do log('word' .. i .. ' ') end log('|')",
      // A word too long for a row, given a few letters at a time: it is hyphenated.
      "for i = 1, 60 do log('abcde') end log('|')",
      // Empty lines.
      "log('|||')",
      // A row that ends where a space stood, then more text.
      "log(string.rep('x', 30) .. ' ') log(string.rep('y', 30) .. ' ') log('z|')",
  };
  for (const char* chunk : chunks) {
    SCOPED_TRACE(chunk);
    SendFromScript(chunk);
    ExpectRowsOfTheWholeText();
  }
  EXPECT_NE(VelmorConsole::Transcript().find("first part and the second and the end|"),
            std::string::npos);
}

TEST_F(ConsoleTranscriptTest, AFullTranscriptKeepsTheNewestOutput) {
  StartDemo();
  const std::size_t cap = gui::kMaxCaptionLength;
  // Many lines: the oldest go, whole, and the rows follow.
  SendFromScript("for i = 1, 3000 do log('line ' .. i .. ' of the many|') end");
  std::string transcript = VelmorConsole::Transcript();
  EXPECT_LE(transcript.size(), cap);
  EXPECT_GT(transcript.size(), cap - 40);
  const std::string newest = "line 3000 of the many|";
  EXPECT_EQ(transcript.substr(transcript.size() - newest.size()), newest);
  EXPECT_EQ(transcript.rfind("line ", 0), 0u) << "the transcript starts inside a line";
  ExpectRowsOfTheWholeText();

  struct Case {
    const char* what;
    std::string chunk;
    std::string end;    // how the transcript ends
    std::size_t least;  // the size it keeps at least
  };
  const Case cases[] = {
      // Its own end is kept, as much of it as the transcript holds, in whole rows.
      {"one output longer than the limit, ending in the separator",
       "log(string.rep('y', 40000) .. 'end|')", std::string(20, 'y') + "end|", cap - 200},
      {"one output longer than the limit without a separator",
       "log(string.rep('z', 40000) .. 'end')", std::string(20, 'z') + "end", cap - 200},
      // The unfinished line before it cannot be kept whole: it goes.
      {"after them, an ordinary line", "log('the newest|')", "the newest|", 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SendFromScript(c.chunk);
    transcript = VelmorConsole::Transcript();
    EXPECT_LE(transcript.size(), cap);
    EXPECT_GE(transcript.size(), c.least);
    ASSERT_GE(transcript.size(), c.end.size());
    EXPECT_EQ(transcript.substr(transcript.size() - c.end.size()), c.end);
    ExpectRowsOfTheWholeText();
  }
}

// An output of two-byte characters longer than the transcript, in one row (the characters have no
// width): the transcript keeps its end from the start of a character, whichever byte the limit
// falls on.
TEST_F(ConsoleTranscriptTest, AnOutputLongerThanTheTranscriptIsKeptFromTheStartOfACharacter) {
  StartDemo();
  for (const char* chunk : {"log(string.rep('\\204\\128', 20000) .. 'x')",
                            "log('y' .. string.rep('\\204\\128', 20000) .. 'x')"}) {
    SCOPED_TRACE(chunk);
    SendFromScript(chunk);
    const std::string transcript = VelmorConsole::Transcript();
    ASSERT_FALSE(transcript.empty());
    EXPECT_NE(static_cast<unsigned char>(transcript[0]) & 0xC0, 0x80);
    EXPECT_EQ(transcript.back(), 'x');
    ExpectRowsOfTheWholeText();
  }
}

}  // namespace
}  // namespace velmor::test
