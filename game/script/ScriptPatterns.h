#pragma once
// string.find, match, gmatch and gsub as the machines offer them to outside script text: the
// pattern language and results of Lua 5.1, matched by our own matcher, which counts its steps.
// The library's matcher is C code that no hook can interrupt, so a pattern that backtracks for
// ages would stall the game; here each call ends in the script error "pattern too complex ..."
// once it has taken more than kPatternStepBudget steps.
//
// Every function refuses, as a script error, patterns of more than 256 characters or 32
// quantifiers and subjects of more than 1 MiB, before it matches. As in Lua 5.1, a pattern ends at
// its first zero byte (%z matches one).

struct lua_State;

namespace velmor::script {

inline constexpr long long kPatternStepBudget = 10'000'000;

int PatternFind(lua_State* state);
int PatternMatch(lua_State* state);
int PatternGmatch(lua_State* state);
int PatternGsub(lua_State* state);

}  // namespace velmor::script
