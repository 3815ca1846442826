#pragma once
// The information message box. There is no desktop dialog: the text goes to standard error and to
// whatever the hook does with it (the foundation layer routes it into the debug log; this layer
// cannot reach the log itself).

#include <functional>
#include <string>

namespace platform::os {

using MessageBoxHook = std::function<void(const std::string& caption, const std::string& text)>;

// Replaces the hook; an empty function removes it.
void SetMessageBoxHook(MessageBoxHook hook);

// Writes "caption: text" and a line end to standard error, then calls the hook. Returns at once,
// as if OK had been pressed.
void ShowMessageBox(const std::string& caption, const std::string& text);

}  // namespace platform::os
