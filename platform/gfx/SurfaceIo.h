#pragma once
// File access and error reporting shared by the texture, shader, font and package stand-ins.

#include <functional>
#include <string>
#include <vector>

namespace platform::gfx {

// The bytes of a named in-memory source or, failing that, of the file on disk. False when neither
// exists or the file cannot be read.
bool ReadSourceBytes(const std::string& pathOrSource, std::string& bytes);
// Writes the whole file; false (with a reason) when it cannot.
bool WriteFileBytes(const std::string& path, const std::string& bytes, std::string& error);
// One line to the engine's own log: to the sink the engine installed, and kept among the recent
// errors that tests inspect.
void LogEngineError(const std::string& text);
using EngineLogSink = std::function<void(const std::string&)>;
void SetEngineLogSink(EngineLogSink sink);
// The last errors logged (at most 100), oldest first.
std::vector<std::string> RecentEngineErrors();
void ClearRecentEngineErrors();

}  // namespace platform::gfx
