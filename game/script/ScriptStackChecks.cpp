/*
 * Replaces unpack, select, string.rep, table.concat and table.insert with forms that check the
 * script's counts and positions. These numbers pass through IntArgument, string.rep's count
 * excepted, and the arithmetic then runs in long long, where int-sized ends cannot overflow. Table
 * slots are read and written raw, so no metamethod runs. OpenStackChecks writes into the existing
 * string and table libraries, which must be open by then.
 */
#include "game/script/ScriptStackChecks.h"

#include <lua5.1/lua.hpp>

#include <climits>
#include <cmath>

// Called by scripts and raising Lua errors (longjmp): only plain data in these frames.

namespace velmor::script {

namespace {

// Argument `arg` as the library's int conversion takes it (truncated toward zero), refused
// unless it fits an int; `fallback` when absent or nil and `optional`.
long long IntArgument(lua_State* L, int arg, long long fallback, bool optional) {
  if (optional && lua_isnoneornil(L, arg)) return fallback;
  const lua_Number n = std::trunc(luaL_checknumber(L, arg));
  // Negated so that NaN, which fails both comparisons, is refused too; 2.9 has already become 2.
  if (!(n >= INT_MIN && n <= INT_MAX)) luaL_argerror(L, arg, "number out of range");
  return static_cast<long long>(n);
}

// Pushes t[index] without metamethods.
void PushField(lua_State* L, int table, long long index) {
  if (index >= INT_MIN && index <= INT_MAX) {
    lua_rawgeti(L, table, static_cast<int>(index));
  } else {
    lua_pushnumber(L, static_cast<lua_Number>(index));
    lua_rawget(L, table);
  }
}

}  // namespace

int CheckedUnpack(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  const long long first = IntArgument(L, 2, 1, true);
  const long long last = lua_isnoneornil(L, 3) ? static_cast<long long>(lua_objlen(L, 1))
                                               : IntArgument(L, 3, 0, false);
  if (first > last) return 0;
  const long long count = last - first + 1;
  // The range INT_MIN to INT_MAX gives a count of 4294967296; testing the limit first means only
  // counts within it are cast to int.
  if (count > kMaxUnpacked || !lua_checkstack(L, static_cast<int>(count)))
    return luaL_error(L, "too many results to unpack");
  for (long long i = first; i <= last; ++i) PushField(L, 1, i);
  return static_cast<int>(count);
}

int CheckedSelect(lua_State* L) {
  const int top = lua_gettop(L);
  if (lua_type(L, 1) == LUA_TSTRING && *lua_tostring(L, 1) == '#') {
    lua_pushinteger(L, top - 1);
    return 1;
  }
  long long n = IntArgument(L, 1, 0, false);
  // A negative n counts from the end: select(-1, a, b) has top 3, so n becomes 2 and only b is
  // returned.
  if (n < 0)
    n += top;
  else if (n > top)
    n = top;
  luaL_argcheck(L, 1 <= n, 1, "index out of range");
  return top - static_cast<int>(n);
}

int CheckedRep(lua_State* L) {
  std::size_t size = 0;
  const char* text = luaL_checklstring(L, 1, &size);
  const lua_Number times = std::trunc(luaL_checknumber(L, 2));
  // An empty text leaves here, before its size becomes a divisor; NaN fails the comparison and
  // gives an empty string too.
  if (size == 0 || !(times > 0)) {
    lua_pushliteral(L, "");
    return 1;
  }
  // Dividing the limit avoids a product that could overflow, and infinity is caught before the
  // cast.
  if (times > static_cast<lua_Number>(kMaxRepeated / size))
    return luaL_error(L, "resulting string too large");
  const auto count = static_cast<std::size_t>(times);
  luaL_Buffer buffer;
  luaL_buffinit(L, &buffer);
  for (std::size_t i = 0; i < count; ++i) luaL_addlstring(&buffer, text, size);
  luaL_pushresult(&buffer);
  return 1;
}

int CheckedConcat(lua_State* L) {
  std::size_t separatorSize = 0;
  const char* separator = luaL_optlstring(L, 2, "", &separatorSize);
  luaL_checktype(L, 1, LUA_TTABLE);
  long long i = IntArgument(L, 3, 1, true);
  const long long last = lua_isnoneornil(L, 4) ? static_cast<long long>(lua_objlen(L, 1))
                                               : IntArgument(L, 4, 0, false);
  luaL_Buffer buffer;
  luaL_buffinit(L, &buffer);
  for (; i <= last; ++i) {
    PushField(L, 1, i);
    if (!lua_isstring(L, -1)) {
      return luaL_error(L, "invalid value (at index %d) in table for 'concat'",
                        static_cast<int>(i));
    }
    // The buffer may keep pieces on the stack, so the table is addressed by its fixed index 1.
    luaL_addvalue(&buffer);
    if (i != last) luaL_addlstring(&buffer, separator, separatorSize);
  }
  luaL_pushresult(&buffer);
  return 1;
}

int CheckedInsert(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  long long end = static_cast<long long>(lua_objlen(L, 1)) + 1;  // the first empty element
  long long position = end;
  switch (lua_gettop(L)) {
    case 2:
      break;
    case 3: {
      position = IntArgument(L, 2, 0, false);
      // Bounds the shift below, which takes end - position moves.
      if (position < 1 - kMaxUnpacked) return luaL_error(L, "position out of bounds");
      if (position > end) end = position;
      // Runs from the top down so no element is overwritten before it is copied: with three
      // elements and position 2, slot 3 goes to 4, then 2 to 3.
      for (long long i = end; i > position; --i) {
        PushField(L, 1, i - 1);
        lua_rawseti(L, 1, static_cast<int>(i));
      }
      break;
    }
    default:
      return luaL_error(L, "wrong number of arguments to 'insert'");
  }
  // Both accepted forms leave the new value on top.
  lua_rawseti(L, 1, static_cast<int>(position));
  return 0;
}

void OpenStackChecks(lua_State* L) {
  lua_register(L, "unpack", CheckedUnpack);
  lua_register(L, "select", CheckedSelect);
  lua_getglobal(L, "string");
  lua_pushcfunction(L, CheckedRep);
  lua_setfield(L, -2, "rep");
  lua_pop(L, 1);
  lua_getglobal(L, "table");
  lua_pushcfunction(L, CheckedConcat);
  lua_setfield(L, -2, "concat");
  lua_pushcfunction(L, CheckedInsert);
  lua_setfield(L, -2, "insert");
  lua_pop(L, 1);
}

}  // namespace velmor::script
