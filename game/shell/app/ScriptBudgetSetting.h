#pragma once
// The script machines' instruction budget from the settings of the running mode (Game or Dev),
// section "Scripts", key "InstructionLimitMillions": millions of Lua instructions one engine call
// into a machine may run. A value outside 10 .. 2^20 is a typing slip: the default stands and the
// log says so. Read as the script engine starts, beside the memory cap.

namespace velmor {

int ReadScriptInstructionBudget();

}  // namespace velmor
