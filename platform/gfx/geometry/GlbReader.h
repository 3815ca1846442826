#pragma once
// The reader of glTF 2.0 binary files (".tvm", ".tva", ".glb"): the node tree becomes bones, each
// triangle primitive a group, skins and animations what the actor timeline plays. The file is
// right-handed and mirrored back into this system's left-handed space. Everything comes from the
// file's own binary chunk: a buffer or image naming another file or a URI is never opened. Every
// index, count and offset is checked against the data before use, so a damaged or hostile file
// ends in an error message, never a crash or a stall.

#include <string>

#include "platform/gfx/geometry/ModelFile.h"

namespace platform::gfx {

// False with a message for anything it cannot read.
bool ReadGlb(const std::string& bytes, ModelData& out, std::string& error);

}  // namespace platform::gfx
