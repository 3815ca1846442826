#pragma once
// What the game does with a cutscene file once its script has run. The script is the file's only
// reader: Lua refuses a damaged file with the file and line, and the game's script machine logs
// that message as a serious error. The timeline must still come to an end, or the play-cutscene
// action would hold the game busy for good.

#include <string>

namespace velmor::cutscenefiles {

// After the cutscene script `file` ran with the result `error` (empty on success): a refused file
// plays nothing (its queued steps are dropped) and ends at once; a file that queued no end of its
// own ends after its last step. Returns 1 when the file was refused, else 0.
int SettleAfterScript(const std::string& file, const std::string& error);

}  // namespace velmor::cutscenefiles
