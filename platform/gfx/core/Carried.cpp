/*
 * Stores whatever values callers set on objects of certain kinds and gives them back on request,
 * without interpreting them. Each listed kind has its own table, and each object holds two lists
 * of entries keyed by subject, one for numbers and one for text. Setting replaces or appends an
 * entry; reading something absent yields zeros or an empty string, not an error.
 */
#include "platform/gfx/core/Carried.h"

#include <array>
#include <memory>

namespace platform::gfx {

namespace {
// A kind's position here is also the position of its table in CarriedTable. A kind not listed has
// no table, so creating yields 0 and setting does nothing.
constexpr ObjectKind kCarriedKinds[] = {ObjectKind::Landscape,
                                        ObjectKind::Atmosphere,
                                        ObjectKind::AI,
                                        ObjectKind::Node,
                                        ObjectKind::Path,
                                        ObjectKind::MiniMesh,
                                        ObjectKind::GameController,
                                        ObjectKind::GameControllers,
                                        ObjectKind::Octree,
                                        ObjectKind::BitmapParts,
                                        ObjectKind::GraphicEffect,
                                        ObjectKind::LightEngine,
                                        ObjectKind::MaterialFactory,
                                        ObjectKind::Input,
                                        ObjectKind::TextureFactory,
                                        ObjectKind::Screen2DImmediate,
                                        ObjectKind::Screen2DText};
}  // namespace

ObjectTable<CarriedObject>* CarriedTable(ObjectKind kind) {
  // Made on first use and never destroyed: the tables must outlive the registry of tables, which
  // may be constructed after this array and so would be destroyed before it.
  static auto& tables =
      *new std::array<std::unique_ptr<ObjectTable<CarriedObject>>, std::size(kCarriedKinds)>;
  for (size_t k = 0; k < std::size(kCarriedKinds); ++k) {
    if (kCarriedKinds[k] != kind) continue;
    // Any access makes the table, even a read such as CarriedGet. The entry is not replaced
    // afterwards, so the returned pointer stays valid.
    if (!tables[k]) tables[k] = std::make_unique<ObjectTable<CarriedObject>>(kind);
    return tables[k].get();
  }
  return nullptr;
}

int CreateCarried(ObjectKind kind, const std::string& name) {
  ObjectTable<CarriedObject>* table = CarriedTable(kind);
  return table ? table->Add(std::make_unique<CarriedObject>(), name) : 0;
}

namespace {
// Null covers both an unsupported kind and an unknown id; the callers treat the two alike.
CarriedObject* Find(ObjectKind kind, int id) {
  ObjectTable<CarriedObject>* table = CarriedTable(kind);
  return table ? table->Find(id) : nullptr;
}
}  // namespace

void CarriedSet(ObjectKind kind, int id, const std::string& subject, std::vector<float> values) {
  CarriedObject* o = Find(kind, id);
  if (!o) return;
  for (auto& [key, v] : o->values) {
    if (key == subject) {
      // The whole list is replaced, not merged: after {1, 2, 3}, setting {4} leaves {4}. Returning
      // here keeps one entry per subject.
      v = std::move(values);
      return;
    }
  }
  o->values.emplace_back(subject, std::move(values));
}

std::vector<float> CarriedGet(ObjectKind kind, int id, const std::string& subject, size_t count) {
  std::vector<float> out;
  if (CarriedObject* o = Find(kind, id)) {
    for (auto& [key, v] : o->values)
      if (key == subject) out = v;
  }
  // Fits the answer to the requested size: stored {1, 2} gives {1, 2, 0} for count 3 and {1} for
  // count 1. A subject never set therefore looks the same as one set to zeros.
  out.resize(count, 0.0f);
  return out;
}

float CarriedGet1(ObjectKind kind, int id, const std::string& subject) {
  // Index 0 exists even for an unknown object, because CarriedGet pads its result to the count.
  return CarriedGet(kind, id, subject, 1)[0];
}

// Texts are kept apart from numbers, so one subject can carry both without either replacing the
// other.
void CarriedSetText(ObjectKind kind, int id, const std::string& subject, std::string text) {
  CarriedObject* o = Find(kind, id);
  if (!o) return;
  for (auto& [key, t] : o->texts) {
    if (key == subject) {
      t = std::move(text);
      return;
    }
  }
  o->texts.emplace_back(subject, std::move(text));
}

std::string CarriedGetText(ObjectKind kind, int id, const std::string& subject) {
  if (CarriedObject* o = Find(kind, id))
    for (auto& [key, t] : o->texts)
      if (key == subject) return t;
  return {};
}

}  // namespace platform::gfx
