#pragma once
// The standard library as the machines offer it to outside script text, and the chunk loading that
// both the engine and the scripts go through. Precompiled chunks are refused everywhere.

#include <string>

struct lua_State;

namespace velmor::script {

// Opens the standard libraries, then leaves of `os` only clock, date, time and difftime and of `io`
// only reading (io.open refuses every mode but "r" and "rb"; no write, output, tmpfile, popen, and
// no standard input: io.stdin is gone, the default input starts closed, loadfile() and dofile()
// refuse it), hides the file handles' metatable,
// removes package.loadlib and the C-module searchers, and puts checked versions in place of load,
// loadstring, loadfile, dofile and the Lua file searcher. `load` refuses a chunk of more than
// 16 MiB and counts each call of its reader against the instruction budget; the searcher refuses a
// package.path of more than 64 templates or 8 KiB, skips a template that would make a file name
// longer than 4 KiB, and counts each template tried against the budget (both look at the quit
// signal too). collectgarbage holds the collector's pause within 110-1000 and its step multiplier
// within 100-1000. Files are read only where ScriptReadPolicy.h allows, by every route (io.open,
// io.lines, io.input, loadfile, dofile, require). string.find, match, gmatch and gsub are our own
// (ScriptPatterns.h): bounded patterns and subjects, and a step budget per call; unpack, select,
// string.rep, table.concat and table.insert are checked forms (ScriptStackChecks.h). Of `debug`
// only traceback stays. Raises Lua errors: call it inside a protected call.
int OpenSafeLibraries(lua_State* state);

// Text of the refusal, for a chunk known by `name`.
std::string PrecompiledRefusal(const std::string& name);

// True when the bytes are a precompiled chunk.
bool IsPrecompiled(const char* data, std::size_t size);

// Reads a script file the way the standalone interpreter does: a first line starting with '#' is
// skipped (its line still counts). False with Lua's own "cannot open ..." or "cannot read ..."
// text when the file cannot be read, or the refusal text for a precompiled chunk.
// A null path reads the standard input.
bool ReadScriptFile(const char* path, std::string& chunk, std::string& error);

}  // namespace velmor::script
