#pragma once
// Memory data sources: bytes registered under a name that every loader of the 3D stand-in accepts
// in place of a file path. The graphics engine reads files out of archives into memory and hands
// the loaders the name instead of a path.
//
// Loaders open their input through ReadSource, which looks the name up here first and falls back
// to the file system. Loaders take a file's format from its extension (FileExtension); a memory
// source the engine made from an archive has no extension of its own, so for a name without one
// the content decides.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gfx {

using ByteBuffer = std::vector<std::uint8_t>;

class MemorySources {
 public:
  // Registers (or replaces) the bytes under the given name.
  static void Register(const std::string& name, ByteBuffer bytes);
  // Registers the bytes under a new unique name ("memory:<n>" with the given prefix) and returns
  // it.
  static std::string RegisterNew(ByteBuffer bytes, std::string_view prefix = "memory");
  // The bytes, or null when nothing is registered under the name.
  static std::shared_ptr<const ByteBuffer> Find(std::string_view name);
  // False when nothing was registered under the name.
  static bool Unregister(std::string_view name);
  static void Clear();
  static std::size_t Count();
};

// A loader's input: the memory source of that name, else the file (backslashes in the path are
// read as "/"). False when neither exists or the file cannot be read. Only a regular file is read:
// a folder, a device or a pipe is refused, with the reason in `error` ("is a folder, not a file").
bool ReadSource(const std::string& pathOrName, ByteBuffer& out, std::string& error);
bool ReadSource(const std::string& pathOrName, ByteBuffer& out);
// True when a memory source of that name exists or the file does.
bool SourceExists(const std::string& pathOrName);
// A path with every backslash turned into "/".
std::string NormalizeSlashes(std::string path);
// The extension of the last part of a path or source name, lower-case and without its dot
// ("Data/Wall.PNG" -> "png"); empty when that part has none ("memory:3", "Data/Wall").
std::string FileExtension(std::string_view pathOrName);

}  // namespace platform::gfx
