/*
 * Holds one Escape key response whose callback asks SkipForPlayer to skip, which hands over to
 * VelmorCutscene::SkipToEnd once its checks pass.
 */
#include "game/script/cutscenes/CutsceneSkipKey.h"

#include <memory>

#include "foundation/constants/qnConstants.h"
#include "foundation/core/ClassStateRegistry.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/tactics/VelmorKeyResponseManager.h"
#include "gui/system/VelmorInterface.h"

namespace velmor::cutscenes {
namespace {

std::shared_ptr<VelmorKeyResponse>& SkipKey() {
  static std::shared_ptr<VelmorKeyResponse> key;
  return key;
}

const velmor::ClassStateReset kSkipKeyState("Cutscene skip key", velmor::StateLayer::Game,
                                            [] { SkipKey().reset(); });

}  // namespace

int SkipForPlayer() {
  const auto& screen = VelmorCutscene::CutsceneInterface;
  // Between cutscenes, and once a skip has emptied the timeline, the key means nothing.
  if (!screen || screen->Hidden != 0 || VelmorCutscene::SkippedToEnd != 0) return 0;
  // With both lists empty, a skip would still set SkippedToEnd and make the next UpdateAll return
  // 1 although nothing was skipped.
  if (VelmorCutscene::ActiveEvents().empty() && VelmorCutscene::QueuedEvents().empty()) return 0;
  VelmorCutscene::SkipToEnd();
  return 1;
}

void InstallSkipKey() {
  auto& key = SkipKey();
  // VelmorCutscene::Initialize calls this every time, so an existing response is kept rather than
  // joined by a second.
  if (key) return;
  key = VelmorKeyResponseManager::CreateResponse(qnConstants::KEYPRESS_ESCAPE);
  key->SetOnHitCallback([] {
    SkipForPlayer();
    return 0;
  });
}

}  // namespace velmor::cutscenes
