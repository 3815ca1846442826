#pragma once
// The logs a test reads back: the debug log's two files under the game's own names (VDebug.txt,
// SeriousErrors.txt) and the 3D engine's log (GEDebug.txt), in a folder of the test.

#include <string>
#include <vector>

#include "foundation/debug/TDebugger.h"
#include "platform/gfx/core/Engine.h"
#include "tests/support/Files.h"
#include "tests/support/FreshState.h"
#include "tests/support/TempDir.h"

namespace velmor::test {

// The debug log writes into `folder` (ending with "/") from now on.
inline void OpenLogIn(const std::string& folder) {
  TDebugger::Initialize(folder + "VDebug.txt", folder + "SeriousErrors.txt");
}
// The normal channel as written so far (flushed first), and the serious one.
inline std::string ReadLog(const std::string& folder) {
  TDebugger::Flush();
  return ReadFile(folder + "VDebug.txt");
}
inline std::string ReadErrors(const std::string& folder) {
  return ReadFile(folder + "SeriousErrors.txt");
}

// The lines of a log text; each ends with CR LF (a last one without counts too), so a line break
// inside a logged message stays in its line.
inline std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0, end;
  while ((end = text.find("\r\n", start)) != std::string::npos) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// A fresh process and a temporary folder of the test's own that the debug log writes into.
class LoggedFolderTest : public FreshStateTest {
 protected:
  void SetUp() override {
    FreshStateTest::SetUp();
    OpenLogIn(dir.Dir());
  }

  std::string Log() const { return ReadLog(dir.Dir()); }
  std::string Errors() const { return ReadErrors(dir.Dir()); }
  std::vector<std::string> LogLines() const { return LinesOf(Log()); }
  std::vector<std::string> ErrorLines() const { return LinesOf(Errors()); }

  // The 3D engine's own log, in the same folder.
  void OpenEngineLog() const { platform::gfx::EngineLog::SetFile(dir.File("GEDebug.txt")); }
  std::string EngineLog() const { return ReadFile(dir.File("GEDebug.txt")); }

  TempDir dir;
};

}  // namespace velmor::test
