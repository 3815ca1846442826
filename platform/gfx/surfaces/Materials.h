/*
 * Keeps materials in one table shared by the whole program and reached by integer index; the
 * singleton store in front of it has no data of its own. A name lives in two places, the material
 * and the table, so adding and renaming must set both. Code that writes the name through a pointer
 * from Get changes only the first.
 */
#pragma once
// Materials of the stand-in, by index: four colours, power, opacity and the sub-surface settings.

#include <string>

#include "platform/gfx/core/ObjectTable.h"
#include "platform/gfx/math/GfxMath.h"

namespace platform::gfx {

struct Material {
  std::string name;
  Vec4 ambient{1, 1, 1, 1}, diffuse{1, 1, 1, 1}, specular{0, 0, 0, 1}, emissive{0, 0, 0, 1};
  float power = 0;
  float opacity = 1;
  int prtEnabled = 0;
  Vec3 prtAbsorption, prtScattering;
  float prtRefraction = 1;
};

inline ObjectTable<Material>& MaterialTable() {
  static ObjectTable<Material> table(ObjectKind::Material);
  return table;
}

class MaterialStore {
 public:
  static MaterialStore& Instance() {
    static MaterialStore store;
    return store;
  }
  void Reset() { MaterialTable().Clear(); }
  int Add(Material m) {
    // Copied out first because the next line moves m, and its name with it, into the heap object.
    std::string name = m.name;
    return MaterialTable().Add(std::make_unique<Material>(std::move(m)), std::move(name));
  }
  Material* Get(int material) { return MaterialTable().Find(material); }
  bool Delete(int material) { return MaterialTable().Destroy(material); }
  void DeleteAll() { MaterialTable().Clear(); }
  bool Rename(int material, const std::string& name) {
    Material* m = Get(material);
    if (!m) return false;
    m->name = name;
    return MaterialTable().SetName(material, name);
  }
  // 0 when no material has the name.
  int FindByName(const std::string& name) const { return MaterialTable().FindByName(name); }
  int Count() const { return MaterialTable().Count(); }
};

}  // namespace platform::gfx
