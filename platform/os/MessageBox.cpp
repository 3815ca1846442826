/*
 * Prints an information message to standard error, then passes it to a single replaceable
 * process-wide hook.
 */
#include "platform/os/MessageBox.h"

#include <cstdio>
#include <utility>

namespace platform::os {
namespace {

MessageBoxHook& Hook() {
  static MessageBoxHook hook;
  return hook;
}

}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) {
  Hook() = std::move(hook);
}

void ShowMessageBox(const std::string& caption, const std::string& text) {
  // An empty caption drops the colon too, leaving only the text.
  std::string line = caption.empty() ? text : caption + ": " + text;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  if (Hook()) Hook()(caption, text);
}

}  // namespace platform::os
