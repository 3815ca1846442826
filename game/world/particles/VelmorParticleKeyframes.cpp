// Emitter and particle keyframes: their values, their records in the emitter's arrays and the
// order by key.

#include "game/world/particles/VelmorParticleKeyframes.h"

#include <libxml/tree.h>

#include <algorithm>
#include <vector>

#include "engine/files/DataFiles.h"
#include "foundation/xml/XmlDocument.h"
#include "game/world/particles/VelmorParticleEmitter.h"
#include "game/world/particles/VelmorParticleSystem.h"

namespace {

// Keeps a keyframe's values in two places: the object's own fields and the matching record in its
// emitter's array, found through `Index`. A setter writes the fields first, then the record if
// there is one, and ends by having the emitter send its records again. Changing a key also moves
// the record, so that it stands in key order, and renumbers the keyframes of the list to match.
// Without an emitter a setter changes the fields alone and returns 0.
template <class List>
void Leave(List& list, const void* self) {
  // The list holds shared pointers while the caller knows itself only as `this`, so the match is
  // on the raw address. A keyframe that is not in the list leaves it unchanged.
  list.erase(
      std::remove_if(list.begin(), list.end(), [self](const auto& k) { return k.get() == self; }),
      list.end());
}

// The record of `index`, or null while the emitter has none (it is not instantiated).
template <class Records>
auto* RecordAt(Records& records, int index) {
  // The pointer aims into the vector, so it must not be used after records are inserted, erased or
  // sorted.
  return index >= 0 && index < static_cast<int>(records.size()) ? &records[index] : nullptr;
}

// Moves the record of `k` to stand before the first other record whose key is not smaller than
// the new one (or at the end), and renumbers every keyframe of the list after its record.
template <class List, class Records>
void PlaceRecord(List& list, Records& records, VelmorParticleKeyframeBase& k) {
  // With keys 0, 1, 2 and the first changed to 1.5, the other records are 1 and 2, so `to` stops
  // at 1 and the order becomes 1, 1.5, 2. The moved keyframe gets index 1 and the one with key 1
  // gets index 0.
  const int from = k.Index;
  // The default index 0 with an empty array also ends here, so an emitter without records is left
  // alone.
  if (from < 0 || from >= static_cast<int>(records.size())) return;
  // Which keyframe each record belongs to, so the numbering follows the moves.
  std::vector<VelmorParticleKeyframeBase*> owners(records.size(), nullptr);
  for (const auto& other : list) {
    // A keyframe whose index lies outside the array owns no record and keeps its index.
    if (other->Index >= 0 && other->Index < static_cast<int>(owners.size())) {
      owners[static_cast<std::size_t>(other->Index)] = other.get();
    }
  }
  // Taken by value, because the erase below destroys the slot it came from.
  auto record = records[static_cast<std::size_t>(from)];
  records.erase(records.begin() + from);
  // Both vectors get the same erase and insert, so position i in `owners` goes on describing
  // position i in `records`.
  owners.erase(owners.begin() + from);
  std::size_t to = 0;
  while (to < records.size() && records[to].fKey < k.Key) ++to;
  records.insert(records.begin() + static_cast<std::ptrdiff_t>(to), record);
  owners.insert(owners.begin() + static_cast<std::ptrdiff_t>(to), &k);
  for (std::size_t i = 0; i < owners.size(); ++i) {
    // A record that no keyframe claims still takes up its position; there is just no index to
    // update.
    if (owners[i]) owners[i]->Index = static_cast<int>(i);
  }
}

// Applies a change to the keyframe's record (while it has one) and re-sends the emitter's records.
template <class F>
int ToEmitterRecord(VelmorEmitterKeyframe& k, F change) {
  if (!k.Emitter) return 0;
  // `change` runs before this function returns, so the setters' lambdas can capture their
  // arguments by reference. The records are sent even when this keyframe has none.
  if (auto* record = RecordAt(k.Emitter->EmitterKeyframes, k.Index)) change(*record);
  return k.Emitter->SetEmitterKeyframes();
}

template <class F>
int ToParticleRecord(VelmorParticleKeyframe& k, F change) {
  if (!k.Emitter) return 0;
  if (auto* record = RecordAt(k.Emitter->ParticleKeyframes, k.Index)) change(*record);
  return k.Emitter->SetParticleKeyframes();
}

}  // namespace

int VelmorParticleKeyframeBase::CompareByKey(const VelmorParticleKeyframeBase& a,
                                             const VelmorParticleKeyframeBase& b) {
  // Comparing avoids the loss of a float difference cast to int: 0.2 against 0.5 gives -1, where
  // -0.3 would become 0.
  if (a.Key > b.Key) return 1;
  if (a.Key < b.Key) return -1;
  return 0;
}

int VelmorParticleKeyframeBase::ExportEmpty(const std::string& path, const char* rootName) {
  // An empty path counts as success and writes no file.
  if (path.empty()) return 0;
  velmor::XmlDocument doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
  xmlNode* root =
      xmlNewDocNode(doc.get(), nullptr, reinterpret_cast<const xmlChar*>(rootName), nullptr);
  // From here the document owns the root node and frees it together with itself.
  xmlDocSetRootElement(doc.get(), root);
  return velmor::datafiles::SaveXml(doc, path) == 0 ? 0 : -1;
}

// ---- Emitter keyframes ----

int VelmorEmitterKeyframe::Destroy() {
  // This drops the list's reference, so the caller needs a shared pointer of its own for the rest
  // of the call. Clearing `Emitter` makes a second call go straight to the base class.
  if (Emitter) Leave(Emitter->EmitterKeyframeList, this);
  Emitter = nullptr;
  return VelmorBaseObject::Destroy();
}

int VelmorEmitterKeyframe::CopyFromEmitter() {
  // Fills the fields alone: `Key` and `Index` stay as they are, and no record is changed or sent.
  if (!Emitter) return 0;
  const VelmorParticleEmitter& e = *Emitter;
  LocalPosX = e.fLocalPosition.x;
  LocalPosY = e.fLocalPosition.y;
  LocalPosZ = e.fLocalPosition.z;
  MainDirectionX = e.fMainDirection.x;
  MainDirectionY = e.fMainDirection.y;
  MainDirectionZ = e.fMainDirection.z;
  BoxSizeX = e.fBoxSize.x;
  BoxSizeY = e.fBoxSize.y;
  BoxSizeZ = e.fBoxSize.z;
  DefaultColorR = e.fColor.r;
  DefaultColorG = e.fColor.g;
  DefaultColorB = e.fColor.b;
  DefaultColorA = e.fColor.a;
  Speed = e.fGenerationSpeedMS;
  SphereRadius = e.fSphereRadius;
  Lifetime = e.fParticleLifeTime;
  Power = e.fPower;
  return 0;
}

int VelmorEmitterKeyframe::SetKeyframeKey(float key) {
  Key = key;
  if (!Emitter) return 0;
  auto* record = RecordAt(Emitter->EmitterKeyframes, Index);
  // Written before the sort and the move, while `record` still points at this keyframe's slot.
  // PlaceRecord compares the other records by `fKey`, so a stale value here would misplace later
  // moves.
  if (record) record->fKey = key;
  Emitter->SortEmitterKeyframes();
  PlaceRecord(Emitter->EmitterKeyframeList, Emitter->EmitterKeyframes, *this);
  return Emitter->SetEmitterKeyframes();
}

int VelmorEmitterKeyframe::SetKeyframeLocalPosition(float x, float y, float z) {
  LocalPosX = x;
  LocalPosY = y;
  LocalPosZ = z;
  if (!Emitter) return 0;
  if (auto* record = RecordAt(Emitter->EmitterKeyframes, Index)) {
    cTV_3DVECTOR s;
    if (Emitter->System) Emitter->System->GetGlobalPosition(s.x, s.y, s.z);
    // The field keeps the local value and the record the world one: with the system at (10, 0, 5),
    // a call with (1, 2, 3) stores (1, 2, 3) here and (11, 2, 8) in the record.
    record->vLocalPosition = {s.x + x, s.y + y, s.z + z};
  }
  return Emitter->SetEmitterKeyframes();
}

int VelmorEmitterKeyframe::SetKeyframeMainDirection(float x, float y, float z) {
  MainDirectionX = x;
  MainDirectionY = y;
  MainDirectionZ = z;
  return ToEmitterRecord(*this, [&](auto& record) { record.vMainDirection = {x, y, z}; });
}

int VelmorEmitterKeyframe::SetKeyframeBoxSize(float x, float y, float z) {
  BoxSizeX = x;
  BoxSizeY = y;
  BoxSizeZ = z;
  return ToEmitterRecord(*this, [&](auto& record) { record.vGeneratorBoxSize = {x, y, z}; });
}

int VelmorEmitterKeyframe::SetKeyframeDefaultColor(float r, float g, float b, float a) {
  DefaultColorR = r;
  DefaultColorG = g;
  DefaultColorB = b;
  DefaultColorA = a;
  return ToEmitterRecord(*this, [&](auto& record) { record.vDefaultColor = {r, g, b, a}; });
}

int VelmorEmitterKeyframe::SetKeyframeSpeed(float speed) {
  Speed = speed;
  return ToEmitterRecord(*this, [&](auto& record) { record.fSpeed = speed; });
}

int VelmorEmitterKeyframe::SetKeyframeSphereRadius(float radius) {
  SphereRadius = radius;
  return ToEmitterRecord(*this, [&](auto& record) { record.fGeneratorSphereRadius = radius; });
}

int VelmorEmitterKeyframe::SetKeyframeLifetime(float lifetime) {
  Lifetime = lifetime;
  return ToEmitterRecord(*this, [&](auto& record) { record.fParticleLifeTime = lifetime; });
}

int VelmorEmitterKeyframe::SetKeyframePower(float power) {
  Power = power;
  return ToEmitterRecord(*this, [&](auto& record) { record.fPower = power; });
}

// ---- Particle keyframes ----

int VelmorParticleKeyframe::Destroy() {
  if (Emitter) Leave(Emitter->ParticleKeyframeList, this);
  Emitter = nullptr;
  return VelmorBaseObject::Destroy();
}

int VelmorParticleKeyframe::CopyFromEmitter() {
  if (!Emitter) return 0;
  const VelmorParticleEmitter& e = *Emitter;
  if (e.iEmitterType == VelmorParticleEmitter::EMITTERTYPE_POINTSPRITE) {
    SizeX = SizeY = SizeZ = e.fDefaultSize;
  } else if (e.iEmitterType == VelmorParticleEmitter::EMITTERTYPE_BILLBOARD) {
    // A width of 2 and a height of 3 give the size (2, 3, 3). Colour and rotation are not taken
    // from the emitter.
    SizeX = e.fDefaultWidth;
    SizeY = SizeZ = e.fDefaultHeight;
  }
  return 0;
}

int VelmorParticleKeyframe::SetKeyframeKey(float key) {
  Key = key;
  if (!Emitter) return 0;
  auto* record = RecordAt(Emitter->ParticleKeyframes, Index);
  // Same order as for emitter keyframes: the key goes into the record first, then the record is
  // moved, and sending comes last so that the new order is what goes out.
  if (record) record->fKey = key;
  Emitter->SortParticleKeyframes();
  PlaceRecord(Emitter->ParticleKeyframeList, Emitter->ParticleKeyframes, *this);
  return Emitter->SetParticleKeyframes();
}

int VelmorParticleKeyframe::SetKeyframeSize(float x, float y, float z) {
  SizeX = x;
  SizeY = y;
  SizeZ = z;
  return ToParticleRecord(*this, [&](auto& record) { record.fSize = {x, y, z}; });
}

int VelmorParticleKeyframe::SetKeyframeColor(float r, float g, float b, float a) {
  ColorR = r;
  ColorG = g;
  ColorB = b;
  ColorA = a;
  return ToParticleRecord(*this, [&](auto& record) { record.cColor = {r, g, b, a}; });
}

int VelmorParticleKeyframe::SetKeyframeRotation(float x, float y, float z) {
  RotationX = x;
  RotationY = y;
  RotationZ = z;
  return ToParticleRecord(*this, [&](auto& record) { record.vRotation = {x, y, z}; });
}
