#pragma once
// Library functions whose work the script's own numbers size, in checked forms. The system's Lua
// library is built so that unpack's own stack check is optimised away (`unpack({}, 0, 2^31-1)`
// writes past the stack and takes the process down, inside pcall too), and a C loop of the library
// is something no hook can interrupt. These raise a script error instead:
// - unpack(t, i, j): more than kMaxUnpacked values, "too many results to unpack";
// - select(n, ...), table.concat(t, sep, i, j): an index that is no 32-bit integer, "number out of
//   range" (Lua 5.1 takes them as ints); otherwise as the library does;
// - string.rep(s, n): a result longer than kMaxRepeated bytes, "resulting string too large"
//   (an empty string repeated any number of times is "" at once);
// - table.insert(t, pos, v): a position more than kMaxUnpacked below 1, "position out of bounds"
//   (the library moves every element from #t + 1 down to the position, one at a time: 2^31 of
//   them for a position near -2^31), and a position that is no 32-bit integer.
// Every other case answers as the library's own function.

#include <cstddef>

struct lua_State;

namespace velmor::script {

// The library's own ceiling for the values a C function may push (LUAI_MAXCSTACK).
inline constexpr int kMaxUnpacked = 8000;
inline constexpr std::size_t kMaxRepeated = std::size_t{64} << 20;

// Puts the checked forms in place of unpack, select, string.rep, table.concat and table.insert.
void OpenStackChecks(lua_State* state);

int CheckedUnpack(lua_State* state);
int CheckedSelect(lua_State* state);
int CheckedRep(lua_State* state);
int CheckedConcat(lua_State* state);
int CheckedInsert(lua_State* state);

}  // namespace velmor::script
