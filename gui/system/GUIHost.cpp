/*
 * Get returns the installed host, or a static base-class host while the pointer is null.
 */
#include "gui/system/GUIHost.h"

namespace velmor {
namespace {

GUIHost* g_installed = nullptr;

}  // namespace

GUIHost& GUIHost::Get() {
  static GUIHost nothingAbove;
  return g_installed ? *g_installed : nothingAbove;
}

void GUIHost::Install(GUIHost* host) {
  g_installed = host;
}

}  // namespace velmor
