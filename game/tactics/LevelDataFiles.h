#pragma once
// The files the tactical layer writes beside a level (grids, nodes, triggers): XML text made with
// velmor::xml::XmlElementText, written whole through a temporary file renamed over the old one, and
// the file names such data may hold.

#include <string>

namespace velmor::tactics {

// Writes the bytes to the disk file through a temporary file renamed over it; false (logged with
// the file's name) when that fails.
bool WriteFileReplacing(const std::string& path, const std::string& bytes);

// A file name read from a level's own data: relative, inside the folder it is read from (no
// absolute path, drive, ".." or NUL byte, backslashes taken as slashes). Empty when the name is
// refused.
std::string ContainedFileName(const std::string& name);

}  // namespace velmor::tactics
