/*
 * Cuts a text into measured lines and moves a window of them up the virtual screen. Create or Load
 * stores the messages and BuildLines turns them into line objects; both leave the scroller
 * inactive until Activate is called. From then on UpdateAll passes each step to Update, which
 * moves the lines in the window, retires those past the top and lets the next one in at the
 * bottom. A line gets its 2D text only when it is shown. Everything works on the single Scroller
 * returned by State.
 */
#include "gui/text/VelmorScroller.h"

#include <algorithm>
#include <string_view>

#include "engine/files/DataFiles.h"
#include "engine/host/EngineHost.h"
#include "engine/render/entities/Velmor2DText.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"
#include "gui/system/qnGUISystem.h"
#include "gui/text/qnGUIFont.h"

namespace {

constexpr float kScreenWidth = static_cast<float>(qnGUISystem::VirtualWidth);
constexpr float kBottom = static_cast<float>(qnGUISystem::VirtualHeight);

struct Scroller {
  std::vector<std::string> messages;
  std::shared_ptr<qnGUIFont> font;
  int active = 0;
  std::vector<std::shared_ptr<VelmorScrollerLine>> lines;
  // first and last are an inclusive range of indices into lines: those that have entered and not
  // yet left. Both are 0 for an empty text too, so users of the range also check the line count.
  int first = 0;
  int last = 0;
};

Scroller& State() {
  static Scroller scroller;
  return scroller;
}

void DestroyLines() {
  for (const auto& line : State().lines) line->Destroy();
  State().lines.clear();
}

const velmor::ClassStateReset kScrollerState("VelmorScroller", velmor::StateLayer::Toolkit, [] {
  // The lines go first, so that their 2D texts get an explicit Destroy before the state is
  // overwritten.
  DestroyLines();
  State() = Scroller{};
});

int FontID(const std::shared_ptr<qnGUIFont>& font) {
  return font ? velmor::EngineHost::Get().FontID(*font) : 0;
}

// Without an engine the width is 0, so any prefix counts as fitting and BuildLines then cuts only
// at newlines.
float TextWidth(const std::string& text, const std::shared_ptr<qnGUIFont>& font) {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (!engine || text.empty()) return 0.0f;
  float w = 0.0f, h = 0.0f;
  engine->GetText2DSize(text, FontID(font), w, h);
  return w;
}

// The length of the longest prefix shorter than the text that is at most MaxLineWidth wide.
// Widths grow with the prefix, so the search halves the range each time.
std::size_t FittingPrefix(const std::string& text, const std::shared_ptr<qnGUIFont>& font) {
  // The text must not be empty, or size() - 1 would wrap round to a huge number.
  std::size_t lo = 0, hi = text.size() - 1;
  while (lo < hi) {
    // Rounded up so the range always shrinks: with lo 4 and hi 5, mid is 5. Rounded down it would
    // stay 4, and lo = mid would loop for ever.
    const std::size_t mid = lo + (hi - lo + 1) / 2;
    if (TextWidth(text.substr(0, mid), font) <= VelmorScroller::MaxLineWidth) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return lo;
}

void BuildLines() {
  Scroller& s = State();
  DestroyLines();
  for (const std::string& message : s.messages) {
    // A blank message still takes a line; the loop below would produce nothing for it.
    if (message.empty()) {
      s.lines.push_back(VelmorScrollerLine::Create("", s.font));
      continue;
    }
    std::string rest = message;
    while (!rest.empty()) {
      // The prefix search stops short of the whole text, so one character is added: a fitting text
      // of 10 gives 9 + 1 and stays whole. It also makes every round consume something, even when
      // the prefix is 0. Cuts fall between characters, not at word ends.
      std::string piece = rest.substr(0, FittingPrefix(rest, s.font) + 1);
      std::size_t used = piece.size();
      // The newline is consumed but not drawn: "ab\ncd" gives the piece "ab" with used 3, leaving
      // "cd".
      if (const std::size_t newline = piece.find('\n'); newline != std::string::npos) {
        piece.resize(newline);
        used = newline + 1;
      }
      s.lines.push_back(VelmorScrollerLine::Create(piece, s.font));
      rest.erase(0, used);
    }
  }
  // A shorter text than the last one: the range starts again within the new lines.
  const int count = static_cast<int>(s.lines.size());
  if (s.last >= count || s.first > s.last) s.first = s.last = 0;
}

}  // namespace

// ---- Lines ----

std::shared_ptr<VelmorScrollerLine> VelmorScrollerLine::Create(
    const std::string& caption, const std::shared_ptr<qnGUIFont>& font) {
  auto line = std::make_shared<VelmorScrollerLine>();
  line->Caption = caption;
  line->Font = font;
  line->Y = kBottom;
  // Measured once here; Activate centres with tWidth, and Update uses tHeight for the top edge and
  // the spacing.
  if (VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get()) {
    engine->GetText2DSize(caption, FontID(font), line->tWidth, line->tHeight);
  }
  return line;
}

int VelmorScrollerLine::Destroy() {
  if (Text) Text->Destroy();
  Text.reset();
  return 0;
}

int VelmorScrollerLine::SetY(float y) {
  Y = y;
  if (Text) Text->SetPosition(X, Y);
  return 0;
}

int VelmorScrollerLine::Activate(int /*ignored*/, float y) {
  Y = y;
  X = (kScreenWidth - tWidth) / 2.0f;
  if (Text) Text->Destroy();
  Text = Velmor2DText::Create(Caption);
  Text->OverGUI = 1;
  Text->SetPosition(X, Y);
  Text->SetFont(Font);
  Text->Enable();
  return 0;
}

int VelmorScrollerLine::Deactivate() {
  // The text is hidden but kept, so Reactivate can show it again where it stood.
  if (Text) Text->Disable(0);
  return 0;
}

int VelmorScrollerLine::Reactivate() {
  if (Text) Text->Enable();
  return 0;
}

int VelmorScrollerLine::IsShown() const {
  return Text && Text->Enabled == 1 ? 1 : 0;
}

// ---- The scroller ----

int VelmorScroller::Create(const std::string& message, const std::shared_ptr<qnGUIFont>& font) {
  Scroller& s = State();
  s.active = 0;
  s.font = font;
  s.messages = {message};
  BuildLines();
  return 0;
}

int VelmorScroller::Load(const std::string& file, const std::shared_ptr<qnGUIFont>& font) {
  Scroller& s = State();
  s.active = 0;
  s.font = font;
  s.messages.clear();
  if (const auto bank = velmor::datafiles::LoadBank(file)) {
    std::string_view text(reinterpret_cast<const char*>(bank->Buf()), bank->Size());
    while (!text.empty()) {
      // Without a further newline find yields npos, which min turns into the rest of the text.
      const std::size_t end = std::min(text.find('\n'), text.size());
      std::string line(text.substr(0, end));
      if (!line.empty() && line.back() == '\r') line.pop_back();
      s.messages.push_back(line);
      // The clamp keeps the last line from stepping past the end. A newline closing the file adds
      // no blank message.
      text.remove_prefix(std::min(end + 1, text.size()));
    }
  } else {
    TDebugger::DebugLog("**Warning** - Scroller: the text file " + file + " could not be read");
  }
  BuildLines();
  return 0;
}

int VelmorScroller::Activate() {
  Scroller& s = State();
  s.active = 1;
  for (int i = s.first; i <= s.last && i < static_cast<int>(s.lines.size()); ++i) {
    s.lines[static_cast<std::size_t>(i)]->Reactivate();
  }
  return 0;
}

int VelmorScroller::Deactivate() {
  Scroller& s = State();
  s.active = 0;
  for (int i = s.first; i <= s.last && i < static_cast<int>(s.lines.size()); ++i) {
    s.lines[static_cast<std::size_t>(i)]->Deactivate();
  }
  return 0;
}

int VelmorScroller::UpdateAll(float delta) {
  return State().active == 1 ? Update(delta) : 0;
}

// The elapsed time is ignored: speed follows the number of calls, and the 768 pixels take 256 of
// them.
int VelmorScroller::Update(float /*delta*/) {
  Scroller& s = State();
  const int count = static_cast<int>(s.lines.size());
  if (count == 0) return 0;
  for (int i = s.first; i <= s.last && i < count; ++i) {
    VelmorScrollerLine& line = *s.lines[static_cast<std::size_t>(i)];
    line.SetY(line.Y - ScrollSpeed);
    if (line.IsShown() == 0) {
      if (line.Y < kBottom && line.Y + line.tHeight >= 0.0f) line.Activate(0, line.Y);
    } else if (line.Y + line.tHeight < 0.0f) {
      line.SetY(kBottom);
      line.Deactivate();
      ++s.first;
      if (s.first > s.last || s.first >= count) {
        s.first = s.last = 0;
        s.lines.front()->Activate(0, kBottom);
        break;
      }
    }
  }
  const VelmorScrollerLine& tail = *s.lines[static_cast<std::size_t>(s.last)];
  // The next line waits until the tail and the gap are clear of the bottom edge. A tail 14 high
  // must rise to 768 - 14 - 4 = 750, which takes six steps.
  if (tail.Y + tail.tHeight + ScrollGap > kBottom) return 0;
  if (s.last + 1 < count) {
    ++s.last;
    s.lines[static_cast<std::size_t>(s.last)]->Activate(0, kBottom);
  }
  return 0;
}

int VelmorScroller::Destroy() {
  if (State().active == 1) Deactivate();
  // With no lines left, Update returns at its count check until Create or Load builds new ones.
  DestroyLines();
  State().font.reset();
  return 0;
}

int VelmorScroller::IsActive() {
  return State().active;
}
// This is the live list, not a copy; Create, Load and Destroy change it under the caller.
const std::vector<std::shared_ptr<VelmorScrollerLine>>& VelmorScroller::Lines() {
  return State().lines;
}
int VelmorScroller::FirstVisible() {
  return State().first;
}
int VelmorScroller::LastVisible() {
  return State().last;
}
