#pragma once
// Helpers of the carried classes (atmosphere, AI, landscape, mini-mesh, node, octree, path, game
// controllers, bitmap parts): values of setters are kept as floats under a subject, keyed by the
// indices a getter asks with ("NodeWeight(3)").

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/tv3d65/core/TVValueRecords.h"
#include "foundation/tv3d65/surfaces/TVSurfaceSupport.h"
#include "platform/gfx/core/Carried.h"

namespace tvcarried {

inline std::string Key(const std::string& subject, std::initializer_list<float> keys) {
  std::string k = subject + "(";
  bool first = true;
  for (float f : keys) {
    if (!first) k += ",";
    first = false;
    k += std::to_string(f);
  }
  return k + ")";
}

inline void Put(std::vector<float>& v, int x) {
  v.push_back(float(x));
}
inline void Put(std::vector<float>& v, float x) {
  v.push_back(x);
}
inline void Put(std::vector<float>& v, const cTV_3DVECTOR& x) {
  v.insert(v.end(), {x.x, x.y, x.z});
}
inline void Put(std::vector<float>& v, const cTV_COLOR& x) {
  v.insert(v.end(), {x.r, x.g, x.b, x.a});
}
inline void Put(std::vector<float>& v, const cTV_3DMATRIX& x) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) v.push_back(x.m[r][c]);
}
template <class T>
void Put(std::vector<float>& v, std::span<const T> xs) {
  for (const T& x : xs) {
    if constexpr (std::is_arithmetic_v<T>)
      v.push_back(float(x));
    else
      Put(v, x);
  }
}

// Keeps a setter's arguments under a subject, in argument order; the commands' result 0.
template <class... Args>
int Store(platform::gfx::ObjectKind kind, TVHandle id, const std::string& subject,
          const Args&... args) {
  std::vector<float> values;
  (Put(values, args), ...);
  platform::gfx::CarriedSet(kind, id, subject, std::move(values));
  return 0;
}

template <class W>
int HandleOf(const std::shared_ptr<W>& w) {
  return w ? w->WrapperHandle : 0;
}

inline cTV_3DMATRIX Matrix(const std::vector<float>& v, size_t at) {
  cTV_3DMATRIX m;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m.m[r][c] = v[at + size_t(r * 4 + c)];
  return m;
}

inline void SetText(platform::gfx::ObjectKind kind, TVHandle id, const std::string& subject,
                    const std::string& text) {
  platform::gfx::CarriedSetText(kind, id, subject, tvsurf::ToEngineText(text));
}
inline std::string GetText(platform::gfx::ObjectKind kind, TVHandle id,
                           const std::string& subject) {
  return tvsurf::FromEngineText(platform::gfx::CarriedGetText(kind, id, subject));
}

// A copy of the object (its kept values and texts) under a new name; 0 when it does not exist.
inline int Duplicate(platform::gfx::ObjectKind kind, TVHandle id, const std::string& name) {
  auto* table = platform::gfx::CarriedTable(kind);
  const platform::gfx::CarriedObject* source = table ? table->Find(id) : nullptr;
  if (!source) return 0;
  return table->Add(std::make_unique<platform::gfx::CarriedObject>(*source),
                    tvsurf::ToEngineText(name));
}

}  // namespace tvcarried
