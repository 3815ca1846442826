/*
 * Holds the one host pointer that engine calls go through, with a static default behind it.
 */
#include "engine/host/EngineHost.h"

namespace velmor {
namespace {

EngineHost* g_installed = nullptr;

}  // namespace

EngineHost& EngineHost::Get() {
  static EngineHost everythingOff;
  return g_installed ? *g_installed : everythingOff;
}

void EngineHost::Install(EngineHost* host) {
  g_installed = host;
}

}  // namespace velmor
