/*
 * A plain global pointer picks between the installed notices and a function-local base object, so
 * callers of Get need no null check.
 */
#include "game/world/ScreenNotices.h"

namespace velmor {
namespace {

ScreenNotices* g_installed = nullptr;

}  // namespace

ScreenNotices& ScreenNotices::Get() {
  static ScreenNotices noScreens;
  return g_installed ? *g_installed : noScreens;
}

void ScreenNotices::Install(ScreenNotices* notices) {
  g_installed = notices;
}

}  // namespace velmor
