/*
 * Settles the event queue after a cutscene script, so that both a refused file and one without an
 * end of its own get an end event.
 */
#include "game/script/cutscenes/CutsceneFiles.h"

#include <algorithm>
#include <memory>

#include "foundation/debug/TDebugger.h"
#include "game/script/cutscenes/VelmorCutscene.h"

namespace velmor::cutscenefiles {

int SettleAfterScript(const std::string& file, const std::string& error) {
  auto& queued = VelmorCutscene::QueuedEvents();
  if (!error.empty()) {
    TDebugger::DebugLog("Cutscene \"" + file + "\" refused: " + error, 1);
    // The clearing comes before the end is requested, so that it cannot drop that end.
    VelmorCutscene::ClearEventQueue();
    VelmorCutscene::EndCutscene(0.0f);
    return 1;
  }
  float last = 0.0f;
  for (const auto& event : queued) {
    if (std::dynamic_pointer_cast<EndCutsceneEvent>(event)) return 0;
    // Steps at 2.0 and 5.5 give an end at 5.6; an empty queue gives one at 0.1.
    last = std::max(last, event->TimeRemaining);
  }
  TDebugger::DebugLog("Cutscene \"" + file +
                      "\" queues no end of its own; it ends after its last step");
  // Later than every step, so that the end (which drops whatever is still queued) comes last.
  VelmorCutscene::EndCutscene(last + 0.1f);
  return 0;
}

}  // namespace velmor::cutscenefiles
