#pragma once
// The reader of DirectX ".x" files in their text form ("xof 0303txt 0032"). Frames become bones,
// meshes become groups (one per material a mesh uses), and animation sets become clips, with the
// file's coordinates, winding and texture coordinates kept as written. Binary and compressed
// forms are refused. Every count is checked against the data that follows it and nesting is
// bounded, so a damaged or hostile file ends in an error message, never a crash or a stall.

#include <string>

#include "platform/gfx/geometry/ModelFile.h"

namespace platform::gfx {

// False with a message (naming the line where there is one) for anything it cannot read.
bool ReadXText(const std::string& bytes, ModelData& out, std::string& error);

}  // namespace platform::gfx
