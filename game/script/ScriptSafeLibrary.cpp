#include "game/script/ScriptSafeLibrary.h"

#include "game/script/ScriptPatterns.h"
#include "game/script/ScriptReadPolicy.h"
#include "game/script/ScriptStackChecks.h"
#include "game/script/VelmorVirtualMachine.h"

#include <lua5.1/lua.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

// The C functions below are called by scripts and raise Lua errors (longjmp): no object with a
// destructor may be alive in their frames when they call into Lua in a way that can raise.

namespace velmor::script {

namespace {

constexpr char kPrecompiledMark = '\x1b';

// Where the io library's environment keeps its default input file.
constexpr int kDefaultInputSlot = 1;

// What `load` takes from a reader function at most.
constexpr std::size_t kMaxLoadedChunk = std::size_t{16} << 20;

// What a call of `load`'s reader function counts against the instruction budget: the call into
// the script and back and the lexer's refill, which the instruction hook does not see (about as
// long as thirty instructions). A reader that hands out a byte a call makes 16 million of them on
// a few instructions each; a C function as the reader runs none at all.
constexpr long long kReaderCallCost = 32;

// `require`'s search: the most templates package.path may list, the most bytes it may hold, the
// longest file name a template may make of a module's name, and what trying one template counts
// against the instruction budget (an attempt to open a file, which the hook does not see). A path
// of a hundred thousand templates took the searcher past a minute in one C call.
constexpr int kMaxSearchTemplates = 64;
constexpr std::size_t kMaxSearchPath = 8192;
constexpr std::size_t kMaxSearchFileName = 4096;
constexpr long long kSearchTemplateCost = 1000;

// The collector's tuning as scripts may set it (percent). A pause at or below 100 starts a new
// cycle at once, and with a large step multiplier every allocation runs a whole collection: the
// script's run grows quadratic inside calls the hook cannot stop. Values outside are clamped.
constexpr int kLeastCollectorPause = 110;
constexpr int kMostCollectorPause = 1000;
constexpr int kLeastCollectorStep = 100;
constexpr int kMostCollectorStep = 1000;

// The library's own io.open, looked up once from the first state opened (the same C function
// serves every state). It is kept here, not in the state: scripts reach every upvalue and the
// registry through the debug library.
lua_CFunction g_originalOpen = nullptr;
lua_CFunction g_originalLines = nullptr;
lua_CFunction g_originalInput = nullptr;
lua_CFunction g_originalCollect = nullptr;

// True when a script may read the file; false with the refusal pushed.
bool MayRead(lua_State* L, const char* path) {
  if (ScriptMayRead(path)) return true;
  lua_pushfstring(L, "%s: %s", path, kScriptReadRefusal);
  return false;
}

// Calls the library's own `original` with every argument and answers what it answers.
int CallOriginal(lua_State* L, lua_CFunction original) {
  const int arguments = lua_gettop(L);
  lua_pushcfunction(L, original);
  lua_insert(L, 1);
  lua_call(L, arguments, LUA_MULTRET);
  return lua_gettop(L);
}

// io.open for reading only, and only inside the folders scripts may read. Its environment is the
// io library's, which the library's own open needs to make a file handle that closes properly.
int ReadOnlyOpen(lua_State* L) {
  const char* path = luaL_checkstring(L, 1);
  const char* mode = luaL_optstring(L, 2, "r");
  if (std::strcmp(mode, "r") != 0 && std::strcmp(mode, "rb") != 0) {
    lua_pushnil(L);
    lua_pushfstring(L, "%s: files open for reading only (mode '%s' refused)", path, mode);
    return 2;
  }
  if (!MayRead(L, path)) {
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
  }
  return CallOriginal(L, g_originalOpen);
}

// io.lines and io.input open a file themselves when given a name: the same folders only. Their
// environment is the io library's too.
int CheckedLines(lua_State* L) {
  if (lua_type(L, 1) == LUA_TSTRING && !MayRead(L, lua_tostring(L, 1))) lua_error(L);
  return CallOriginal(L, g_originalLines);
}

int CheckedInput(lua_State* L) {
  if (lua_type(L, 1) == LUA_TSTRING && !MayRead(L, lua_tostring(L, 1))) lua_error(L);
  return CallOriginal(L, g_originalInput);
}

// collectgarbage with the collector's tuning held within bounds; everything else as the library.
int CheckedCollect(lua_State* L) {
  const char* option = lua_tostring(L, 1);
  if (option && lua_isnumber(L, 2)) {
    const bool pause = std::strcmp(option, "setpause") == 0;
    if (pause || std::strcmp(option, "setstepmul") == 0) {
      const lua_Number asked = lua_tonumber(L, 2);
      const int least = pause ? kLeastCollectorPause : kLeastCollectorStep;
      const int most = pause ? kMostCollectorPause : kMostCollectorStep;
      // NaN compares false both ways and takes the least.
      const lua_Number held = asked >= least ? (asked <= most ? asked : most) : least;
      lua_pushnumber(L, held);
      lua_replace(L, 2);
    }
  }
  return CallOriginal(L, g_originalCollect);
}

// Takes table.field's C function into `slot`, and puts `replacement` in its place.
void Replace(lua_State* L, int table, const char* field, lua_CFunction& slot,
             lua_CFunction replacement) {
  lua_getfield(L, table, field);
  lua_CFunction original = lua_tocfunction(L, -1);
  if (!original) luaL_error(L, "the standard library has no %s", field);
  if (original != replacement) slot = original;
  lua_pop(L, 1);
  lua_pushcfunction(L, replacement);
  lua_setfield(L, table, field);
}

// Keeps only the named fields of the global table `name` (changed in place: package.loaded holds
// the same table).
void KeepOnly(lua_State* L, const char* name, std::initializer_list<const char*> keep) {
  lua_getglobal(L, name);
  const int table = lua_gettop(L);
  lua_pushnil(L);
  while (lua_next(L, table) != 0) {
    lua_pop(L, 1);
    bool kept = lua_type(L, -1) != LUA_TSTRING;
    for (const char* k : keep) kept = kept || std::strcmp(k, lua_tostring(L, -1)) == 0;
    if (kept) continue;
    // Clearing a field during the traversal is allowed.
    lua_pushvalue(L, -1);
    lua_pushnil(L);
    lua_rawset(L, table);
  }
  lua_pop(L, 1);
}

// Pushes the loaded function, or nil and the message; returns the number of values pushed.
int LoadResult(lua_State* L, int status) {
  if (status == 0) return 1;
  lua_pushnil(L);
  lua_insert(L, -2);
  return 2;
}

// Loads a file as a checked chunk; pushes the function or the error message.
int LoadFileChecked(lua_State* L, const char* path) {
  int status;
  {
    std::string chunk, error;
    if (!path) {
      // The standard input is the player's terminal or a pipe the game was started with: a read
      // there would wait for good, past the instruction budget and the quit signals.
      lua_pushliteral(L, "cannot open stdin: scripts do not read the standard input");
      status = LUA_ERRFILE;
    } else if (!ScriptMayRead(path)) {
      lua_pushfstring(L, "cannot open %s: %s", path, kScriptReadRefusal);
      status = LUA_ERRFILE;
    } else if (!ReadScriptFile(path, chunk, error)) {
      lua_pushlstring(L, error.data(), error.size());
      status = LUA_ERRFILE;
    } else {
      std::string chunkName = path ? std::string("@").append(path) : std::string("=stdin");
      status = luaL_loadbuffer(L, chunk.data(), chunk.size(), chunkName.c_str());
    }
  }
  return status;
}

int SafeLoadString(lua_State* L) {
  size_t size;
  const char* text = luaL_checklstring(L, 1, &size);
  const char* name = luaL_optstring(L, 2, text);
  if (IsPrecompiled(text, size)) {
    lua_pushnil(L);
    lua_pushstring(L, "precompiled chunks are not accepted");
    return 2;
  }
  return LoadResult(L, luaL_loadbuffer(L, text, size, name));
}

struct ReaderState {
  bool first;
  std::size_t total;
};

// Pieces from the script's reader function (argument 1); slot 3 keeps the current piece alive.
const char* SafeReader(lua_State* L, void* data, size_t* size) {
  auto* state = static_cast<ReaderState*>(data);
  VelmorVirtualMachine::ChargeWork(L, kReaderCallCost);
  luaL_checkstack(L, 2, "too many nested functions");
  lua_pushvalue(L, 1);
  lua_call(L, 0, 1);
  if (lua_isnil(L, -1)) {
    *size = 0;
    return nullptr;
  }
  if (!lua_isstring(L, -1)) luaL_error(L, "reader function must return a string");
  lua_replace(L, 3);
  const char* piece = lua_tolstring(L, 3, size);
  // A reader that never says it is done would otherwise grow the chunk until memory runs out.
  state->total += *size;
  if (state->total > kMaxLoadedChunk) {
    luaL_error(L, "chunk too large (more than %d MiB)", static_cast<int>(kMaxLoadedChunk >> 20));
  }
  if (state->first && *size > 0) {
    state->first = false;
    if (IsPrecompiled(piece, *size)) luaL_error(L, "precompiled chunks are not accepted");
  }
  return piece;
}

int SafeLoad(lua_State* L) {
  const char* name = luaL_optstring(L, 2, "=(load)");
  luaL_checktype(L, 1, LUA_TFUNCTION);
  lua_settop(L, 3);
  ReaderState state{true, 0};
  return LoadResult(L, lua_load(L, SafeReader, &state, name));
}

int SafeLoadFile(lua_State* L) {
  const char* path = luaL_optstring(L, 1, nullptr);
  return LoadResult(L, LoadFileChecked(L, path));
}

int SafeDoFile(lua_State* L) {
  const char* path = luaL_optstring(L, 1, nullptr);
  int base = lua_gettop(L);
  if (LoadFileChecked(L, path) != 0) lua_error(L);
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L) - base;
}

bool Readable(const char* path) {
  std::FILE* f = std::fopen(path, "r");
  if (!f) return false;
  std::fclose(f);
  return true;
}

// The Lua file searcher of `require`, loading through the checked loader. Upvalue 1 is the package
// table, whose "path" lists the templates.
int SafeLuaSearcher(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  lua_getfield(L, lua_upvalueindex(1), "path");
  std::size_t pathSize = 0;
  const char* path = lua_tolstring(L, -1, &pathSize);
  if (!path) luaL_error(L, "'package.path' must be a string");
  if (pathSize > kMaxSearchPath) {
    luaL_error(L, "'package.path' is longer than %d bytes", static_cast<int>(kMaxSearchPath));
  }
  const char* fileName = luaL_gsub(L, name, ".", LUA_DIRSEP);  // module name as a file name
  const std::size_t fileNameSize = std::strlen(fileName);
  lua_pushliteral(L, "");  // the "no file" list
  const char* found = nullptr;
  int templates = 0;
  while (*path) {
    while (*path == *LUA_PATHSEP) ++path;
    if (!*path) break;
    if (++templates > kMaxSearchTemplates) {
      luaL_error(L, "'package.path' lists more than %d templates", kMaxSearchTemplates);
    }
    VelmorVirtualMachine::ChargeWork(L, kSearchTemplateCost);
    const char* end = std::strchr(path, *LUA_PATHSEP);
    if (!end) end = path + std::strlen(path);
    const auto size = static_cast<std::size_t>(end - path);
    const auto marks = static_cast<std::size_t>(std::count(path, end, *LUA_PATH_MARK));
    lua_pushlstring(L, path, size);
    // Each mark takes the whole name: a long name in a template of many marks would make a name
    // of gigabytes.
    if (size - marks > kMaxSearchFileName ||
        (fileNameSize > 0 && marks > (kMaxSearchFileName - (size - marks)) / fileNameSize)) {
      lua_pushfstring(L, "\n\tno file for template '%s' (the name would be longer than %d bytes)",
                      lua_tostring(L, -1), static_cast<int>(kMaxSearchFileName));
      lua_remove(L, -2);
      lua_concat(L, 2);
      path = end;
      continue;
    }
    const char* candidate = luaL_gsub(L, lua_tostring(L, -1), LUA_PATH_MARK, fileName);
    lua_remove(L, -2);
    path = end;
    if (!ScriptMayRead(candidate)) {
      lua_pushfstring(L, "\n\tno file '%s' (%s)", candidate, kScriptReadRefusal);
      lua_remove(L, -2);
      lua_concat(L, 2);
      continue;
    }
    if (Readable(candidate)) {
      found = candidate;
      break;
    }
    lua_pushfstring(L, "\n\tno file '%s'", candidate);
    lua_remove(L, -2);
    lua_concat(L, 2);
  }
  if (!found) return 1;  // the "no file" list
  if (LoadFileChecked(L, found) != 0) {
    luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", lua_tostring(L, 1), found,
               lua_tostring(L, -1));
  }
  return 1;
}

void RemoveField(lua_State* L, const char* table, const char* field) {
  lua_getglobal(L, table);
  if (lua_istable(L, -1)) {
    lua_pushnil(L);
    lua_setfield(L, -2, field);
  }
  lua_pop(L, 1);
}

}  // namespace

std::string PrecompiledRefusal(const std::string& name) {
  return name + ": precompiled chunks are not accepted";
}

bool IsPrecompiled(const char* data, std::size_t size) {
  return size > 0 && data[0] == kPrecompiledMark;
}

bool ReadScriptFile(const char* path, std::string& chunk, std::string& error) {
  bool fromStdin = path == nullptr;
  std::FILE* f = fromStdin ? stdin : std::fopen(path, "rb");
  const std::string shown = fromStdin ? "stdin" : path;
  if (!f) {
    error = std::string("cannot open ").append(shown).append(": ").append(std::strerror(errno));
    return false;
  }
  std::string bytes;
  char buffer[8192];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  bool failed = std::ferror(f) != 0;
  int readErrno = errno;
  if (!fromStdin) std::fclose(f);
  if (failed) {
    error = std::string("cannot read ").append(shown).append(": ").append(std::strerror(readErrno));
    return false;
  }
  std::size_t start = 0;
  bool skippedLine = false;
  if (!bytes.empty() && bytes[0] == '#') {
    std::size_t newline = bytes.find('\n');
    start = newline == std::string::npos ? bytes.size() : newline + 1;
    skippedLine = true;
  }
  if (IsPrecompiled(bytes.data() + start, bytes.size() - start)) {
    error = PrecompiledRefusal(shown);
    return false;
  }
  // A skipped first line still counts, so the rest keeps its line numbers.
  chunk.assign(skippedLine ? 1 : 0, '\n');
  chunk.append(bytes, start, std::string::npos);
  return true;
}

int OpenSafeLibraries(lua_State* L) {
  luaL_openlibs(L);

  // Scripts come with levels and mods: they may read the clock and read files, nothing more of
  // the system (no exit, no removing, renaming or writing files, no environment).
  KeepOnly(L, "os", {"clock", "date", "time", "difftime"});
  KeepOnly(L, "io", {"open", "close", "input", "lines", "read", "type"});
  lua_getglobal(L, "io");
  const int io = lua_gettop(L);
  lua_getfield(L, io, "open");
  lua_getfenv(L, -1);  // the io library's environment, for the read-only open
  const int ioEnvironment = lua_gettop(L);
  // Nor the standard input by default: io.read and io.lines() would wait on a pipe for good. The
  // default input starts as a closed handle (they answer "standard input file is closed") until
  // the script names a file with io.input.
  *static_cast<std::FILE**>(lua_newuserdata(L, sizeof(std::FILE*))) = nullptr;
  luaL_getmetatable(L, LUA_FILEHANDLE);
  lua_setmetatable(L, -2);
  lua_rawseti(L, ioEnvironment, kDefaultInputSlot);
  // A file handle's metatable stays out of scripts' hands: its finaliser closes the pointer the
  // handle holds, and its methods read from it.
  luaL_getmetatable(L, LUA_FILEHANDLE);
  lua_pushboolean(L, 0);
  lua_setfield(L, -2, "__metatable");
  lua_pop(L, 1);
  const struct {
    const char* name;
    lua_CFunction& original;
    lua_CFunction checked;
  } reading[] = {{"open", g_originalOpen, ReadOnlyOpen},
                 {"lines", g_originalLines, CheckedLines},
                 {"input", g_originalInput, CheckedInput}};
  for (const auto& entry : reading) {
    Replace(L, io, entry.name, entry.original, entry.checked);
    lua_getfield(L, io, entry.name);
    lua_pushvalue(L, ioEnvironment);
    lua_setfenv(L, -2);
    lua_pop(L, 1);
  }
  lua_settop(L, io - 1);
  RemoveField(L, "package", "loadlib");
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  Replace(L, lua_gettop(L), "collectgarbage", g_originalCollect, CheckedCollect);
  lua_pop(L, 1);

  // The library's matcher cannot be interrupted; ours counts its steps.
  lua_getglobal(L, "string");
  const int strings = lua_gettop(L);
  const struct {
    const char* name;
    lua_CFunction function;
  } matching[] = {{"find", PatternFind},
                  {"match", PatternMatch},
                  {"gmatch", PatternGmatch},
                  {"gsub", PatternGsub}};
  for (const auto& entry : matching) {
    lua_pushcfunction(L, entry.function);
    lua_setfield(L, strings, entry.name);
  }
  // The old name of gmatch, when the library still offers it.
  lua_getfield(L, strings, "gfind");
  if (!lua_isnil(L, -1)) {
    lua_pushcfunction(L, PatternGmatch);
    lua_setfield(L, strings, "gfind");
  }
  lua_pop(L, 2);

  // Of the debug library, scripts need a traceback for their own error messages. The rest gives
  // any userdata any metatable (a proxy made a file handle reads through a wild pointer), reaches
  // the registry, every upvalue and local, the environments of the io functions, and the hook
  // that stops a script that never returns.
  KeepOnly(L, "debug", {"traceback"});
  OpenStackChecks(L);

  lua_register(L, "loadstring", SafeLoadString);
  lua_register(L, "load", SafeLoad);
  lua_register(L, "loadfile", SafeLoadFile);
  lua_register(L, "dofile", SafeDoFile);

  // package.loaders: 1 preload, 2 Lua files, 3 C libraries, 4 C roots. Keep 1, check 2, drop 3-4.
  lua_getglobal(L, "package");
  if (lua_istable(L, -1)) {
    lua_getfield(L, -1, "loaders");
    if (lua_istable(L, -1)) {
      for (int i = static_cast<int>(lua_objlen(L, -1)); i >= 3; --i) {
        lua_pushnil(L);
        lua_rawseti(L, -2, i);
      }
      lua_pushvalue(L, -2);  // the package table
      lua_pushcclosure(L, SafeLuaSearcher, 1);
      lua_rawseti(L, -2, 2);
    }
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return 0;
}

}  // namespace velmor::script
