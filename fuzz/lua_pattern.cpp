// Patterns come with level and mod scripts: our matcher must take any pattern and subject without
// a fault and give what the library's own matcher gives. Each input is a pattern and a subject,
// matched by find, match, gmatch and gsub in a state with our functions and in one with the
// library's; any difference aborts. Inputs ours refuses as too complex (too many quantifiers, or
// its step budget spent) are not compared: the library's matcher may backtrack on them for ages.
//
// Input: byte 0 the start position for find and match (signed), byte 1 the pattern's length
// (clipped to what is left), then the pattern, then the subject.
#include <lua5.1/lua.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/script/ScriptPatterns.h"

namespace {

constexpr const char* kHarness = R"lua(
local function show(ok, ...)
  local out = { tostring(ok) }
  for i = 1, select('#', ...) do
    local v = select(i, ...)
    out[#out + 1] = type(v) .. ':' .. tostring(v)
  end
  return table.concat(out, '|')
end
local function each(s, p)
  local out = {}
  for a, b in string.gmatch(s, p) do out[#out + 1] = tostring(a) .. ',' .. tostring(b) end
  return table.concat(out, ';')
end
local function count(...) return select('#', ...) .. tostring((select(2, ...))) end
function Check(s, p, init)
  return table.concat({
    show(pcall(string.find, s, p, init)),
    show(pcall(string.match, s, p, init)),
    show(pcall(each, s, p)),
    show(pcall(string.gsub, s, p, '<%0%1>')),
    show(pcall(string.gsub, s, p, count)),
  }, '\n')
end
)lua";

lua_State* NewState(bool ours) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  if (ours) {
    lua_getglobal(L, "string");
    lua_pushcfunction(L, velmor::script::PatternFind);
    lua_setfield(L, -2, "find");
    lua_pushcfunction(L, velmor::script::PatternMatch);
    lua_setfield(L, -2, "match");
    lua_pushcfunction(L, velmor::script::PatternGmatch);
    lua_setfield(L, -2, "gmatch");
    lua_pushcfunction(L, velmor::script::PatternGsub);
    lua_setfield(L, -2, "gsub");
    lua_pop(L, 1);
  }
  if (luaL_dostring(L, kHarness) != 0) std::abort();
  return L;
}

std::string Check(lua_State* L, const std::string& subject, const std::string& pattern, int init) {
  lua_settop(L, 0);
  lua_getglobal(L, "Check");
  lua_pushlstring(L, subject.data(), subject.size());
  lua_pushlstring(L, pattern.data(), pattern.size());
  lua_pushinteger(L, init);
  if (lua_pcall(L, 3, 1, 0) != 0) return std::string("harness failed: ") + lua_tostring(L, -1);
  std::size_t size = 0;
  const char* text = lua_tolstring(L, -1, &size);
  std::string out(text, size);
  lua_settop(L, 0);
  lua_gc(L, LUA_GCCOLLECT, 0);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static lua_State* ours = NewState(true);
  static lua_State* stock = NewState(false);
  if (size < 2) return 0;
  const int init = data[0] < 128 ? data[0] : data[0] - 256;  // signed: from the end too
  const std::size_t patternSize = data[1] < size - 2 ? data[1] : size - 2;
  const std::string pattern(reinterpret_cast<const char*>(data) + 2, patternSize);
  const std::string subject(reinterpret_cast<const char*>(data) + 2 + patternSize,
                            size - 2 - patternSize);
  const std::string mine = Check(ours, subject, pattern, init);
  // Refused by our limits (quantifiers, steps): the library would take it, perhaps for ages.
  if (mine.find("pattern too complex") != std::string::npos) return 0;
  const std::string theirs = Check(stock, subject, pattern, init);
  if (mine != theirs) {
    std::fprintf(stderr, "pattern results differ\nours:\n%s\nlibrary:\n%s\n", mine.c_str(),
                 theirs.c_str());
    std::abort();
  }
  return 0;
}
