#pragma once
// A picture's size, told before it is decoded: pictures come with mods and saved games, and one is
// decoded whole, so a reader that shows it small can refuse an absurd one first.

#include <string>

namespace velmor::pictures {

// The size the header of a PNG or DDS picture claims, read from the file (archives first, then
// the disk) without decoding it; false when the file cannot be read or is neither.
bool ReadPictureSize(const std::string& path, int& width, int& height);

}  // namespace velmor::pictures
