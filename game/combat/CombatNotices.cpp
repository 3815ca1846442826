/*
 * Holds the one global pointer that decides who receives combat's notices.
 */
#include "game/combat/CombatNotices.h"

namespace velmor {
namespace {

CombatNotices* g_installed = nullptr;

}  // namespace

CombatNotices& CombatNotices::Get() {
  static CombatNotices toNoOne;
  // Chosen on each call: a reference kept across Install still names the earlier notices.
  return g_installed ? *g_installed : toNoOne;
}

void CombatNotices::Install(CombatNotices* notices) {
  g_installed = notices;
}

}  // namespace velmor
