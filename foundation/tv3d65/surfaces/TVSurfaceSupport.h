#pragma once
// Helpers shared by the binding classes of lights, materials, input, surfaces, shaders, textures,
// 2D, particles, packages and the carried classes.

#include <memory>
#include <string>

#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "platform/gfx/core/Carried.h"

namespace tvsurf {

// Text crossing to the engine: one byte per character, the low 8 bits of its code (UTF-8 in,
// malformed bytes pass as they are).
std::string ToEngineText(const std::string& text);
// Text coming back: each byte becomes the character of that code (UTF-8 out).
std::string FromEngineText(const std::string& bytes);

// A wrapper that owns the engine object `id` (release: the class's Internal_DestroyBM).
template <class W>
std::shared_ptr<W> MakeOwned(TVHandle id) {
  auto w = std::make_shared<W>();
  w->WrapperHandle = id;
  w->Internal_Destroy = &W::Internal_DestroyBM;
  return w;
}

// True when the handle names a living object of the engine-wide service kind.
inline bool Alive(platform::gfx::ObjectKind kind, TVHandle handle) {
  auto* table = platform::gfx::CarriedTable(kind);
  return table && table->Contains(handle);
}

inline int DestroyCarried(platform::gfx::ObjectKind kind, TVHandle handle) {
  if (auto* table = platform::gfx::CarriedTable(kind)) table->Destroy(handle);
  return 0;
}

}  // namespace tvsurf
