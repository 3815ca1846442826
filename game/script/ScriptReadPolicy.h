#pragma once
// Where script text may read from. Scripts come with levels, mods and saved games, so what they
// read, and what the engine runs because content names it, stays inside the game's own files: the
// data folder (the base folder, or the working folder before one is set), the archives attached to
// it, and the per-user data folder. Every way a script reaches a file (io.open, io.lines,
// io.input, dofile, loadfile, require) and the mission reader's script names ask here.

#include <string>

namespace velmor::script {

// True when `path` (relative to the working folder, as the file functions take it, or absolute)
// names a place inside the data folder or the per-user folder once every "..", "." and symbolic
// link on the way is resolved. A name with a drive (any ':') is refused: data names never carry
// one. Backslashes count as slashes.
bool ScriptMayRead(const std::string& path);

// Why a read was refused, in the messages that name the path.
inline constexpr const char* kScriptReadRefusal = "outside the folders scripts may read";

}  // namespace velmor::script
