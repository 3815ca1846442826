#pragma once
// File access and error reporting shared by the texture, shader, font and package stand-ins.

#include <string>
#include <vector>

namespace platform::gfx {

// The bytes of a named in-memory source or, failing that, of the file on disk, looked up through
// the engine's search directories. False when neither exists or the file cannot be read.
bool ReadSourceBytes(const std::string& pathOrSource, std::string& bytes);
// The same, with the reason it failed ("no such file", "is a folder, not a file", ...).
bool ReadSourceBytes(const std::string& pathOrSource, std::string& bytes, std::string& error);
// Writes the whole file; false (with a reason) when it cannot.
bool WriteFileBytes(const std::string& path, const std::string& bytes, std::string& error);
// One error line to the engine's own log (EngineLog), also kept among the recent errors that tests
// inspect.
void LogEngineError(const std::string& text);
// The last errors logged (at most 100), oldest first.
std::vector<std::string> RecentEngineErrors();
void ClearRecentEngineErrors();

}  // namespace platform::gfx
