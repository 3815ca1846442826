#include "game/shell/app/VelmorExceptionHandler.h"

#include <functional>
#include <stdexcept>

#include "foundation/core/Error.h"
#include "foundation/debug/TDebugger.h"
#include "game/shell/app/VelmorGame.h"
#include "platform/os/MessageBox.h"

namespace {

// CheckNotNull's message: a field or method of a null object was used.
constexpr const char* kNullObjectPrefix = "Null object:";

int Show(const std::string& text) {
  platform::os::ShowMessageBox(VelmorGame::ApplicationTitle, text);
  // The notice itself leaves no trace once dismissed; the serious log keeps it.
  TDebugger::DebugLog(text, 1);
  return 0;
}

}  // namespace

std::string VelmorExceptionHandler::NoticeText(const std::exception& e) {
  const std::string what = e.what();
  if (dynamic_cast<const velmor::RuntimeError*>(&e)) {
    if (what.rfind(kNullObjectPrefix, 0) == 0) return "NullObjectException:" + what;
    return "RunTimeException:" + what;
  }
  if (dynamic_cast<const std::bad_function_call*>(&e)) return "NullFunctionException:" + what;
  if (dynamic_cast<const std::out_of_range*>(&e)) return "ArrayBoundsException:" + what;
  return NoticeTextForUnknown();
}

std::string VelmorExceptionHandler::NoticeTextForUnknown() {
  return "Unknown Exception!";
}

int VelmorExceptionHandler::HandleException(const std::exception& e) {
  return Show(NoticeText(e));
}
