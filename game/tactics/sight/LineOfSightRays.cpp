// The sight test between two soldiers: the view cone (ground distance, then bearing) and the rays
// from the viewer's eye to the target's body through the physics world.

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/tv3d65/geometry/CTVPhysics.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/sight/LineOfSightState.h"
#include "game/tactics/sight/VelmorLineOfSightManager.h"
#include "game/world/objects/ObjectXml.h"

using Manager = VelmorLineOfSightManager;

namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;

// Within the world's bounds, with room for an eye or a body box over a soldier standing at them.
bool WithinTheWorld(const cTV_3DVECTOR& p) {
  constexpr float kReach = 2.0f * velmor::world::kLargestCoordinate;
  return std::fabs(p.x) <= kReach && std::fabs(p.y) <= kReach && std::fabs(p.z) <= kReach;
}

// "x,y,z", each in its shortest exact form, whatever the locale (a float takes at most 15
// characters in that form). A full recomputation writes every soldier's place once for every
// soldier in reach of it, so the texts are kept, by the exact bits of the place, in a small table
// (a place that finds another in its slot is formatted again and takes the slot).
std::string_view PlaceText(const cTV_3DVECTOR& p) {
  struct Slot {
    std::array<std::uint32_t, 3> bits{};
    std::uint8_t size = 0;  // 0: empty
    std::array<char, 48> text{};
  };
  thread_local std::array<Slot, 256> slots;
  const std::array<std::uint32_t, 3> bits = {std::bit_cast<std::uint32_t>(p.x),
                                             std::bit_cast<std::uint32_t>(p.y),
                                             std::bit_cast<std::uint32_t>(p.z)};
  const std::uint32_t hash =
      (bits[0] * 0x9E3779B1u) ^ (bits[1] * 0x85EBCA77u) ^ (bits[2] * 0xC2B2AE3Du);
  Slot& slot = slots[hash >> 24];
  if (slot.size == 0 || slot.bits != bits) {
    char* end = slot.text.data();
    char* const last = slot.text.data() + slot.text.size();
    for (const float v : {p.x, p.y, p.z}) {
      if (end != slot.text.data()) *end++ = ',';
      end = std::to_chars(end, last, v).ptr;
    }
    slot.bits = bits;
    slot.size = static_cast<std::uint8_t>(end - slot.text.data());
  }
  return {slot.text.data(), slot.size};
}

// `head` then the place's text, in `text`.
std::string_view AtLine(std::array<char, 96>& text, std::string_view head, const cTV_3DVECTOR& p) {
  const std::string_view place = PlaceText(p);
  char* end = std::copy(head.begin(), head.end(), text.data());
  end = std::copy(place.begin(), place.end(), end);
  return {text.data(), static_cast<std::size_t>(end - text.data())};
}

// The bearing from the viewer to a point against the facing: inside the window either side of it,
// also across the 0/360 seam.
bool BearingInCone(double x, double z, const cTV_3DVECTOR& viewer, double facing) {
  const double g = std::atan2(z - viewer.z, x - viewer.x) * kDegrees + 202.5;
  const double d = std::fabs(g - facing);
  const double cone = Manager::ConeOfViewAngle;
  return d <= cone || (d >= 360.0 - cone && d <= 360.0 + cone);
}

}  // namespace

float Manager::GetDistanceFromPointToPoint(float x1, float /*y1*/, float z1, float x2, float /*y2*/,
                                           float z2) {
  const float dx = x1 - x2, dz = z1 - z2;
  return std::sqrt(dx * dx + dz * dz);
}

int Manager::PointIsInCone(const cTV_3DVECTOR& target, int radius, const cTV_3DVECTOR& viewer,
                           int direction) {
  if (GetDistanceFromPointToPoint(target.x, target.y, target.z, viewer.x, viewer.y, viewer.z) >
      MaxViewDistance) {
    return 0;
  }
  // Buffered normal channel: a full recomputation writes two lines per pair.
  std::array<char, 96> a{}, b{};
  TDebugger::DebugLogLines(
      {AtLine(a, "Actor A is at ", target), AtLine(b, "Actor B is at ", viewer)});
  const double facing = StandardDirectionFacingAngle(direction);
  if (radius == 0) return BearingInCone(target.x, target.z, viewer, facing) ? 1 : 0;
  const double r = radius;
  for (const auto& [sx, sz] : {std::pair{1.0, 1.0}, {-1.0, 1.0}, {1.0, -1.0}, {-1.0, -1.0}}) {
    if (BearingInCone(target.x + sx * r, target.z + sz * r, viewer, facing)) return 1;
  }
  return 0;
}

int Manager::ActorIsInActorsConeOfView(VelmorActor& a, VelmorActor& b) {
  cTV_3DVECTOR pa, pb;
  a.GetGlobalPosition(pa.x, pa.y, pa.z);
  b.GetGlobalPosition(pb.x, pb.y, pb.z);
  return PointIsInCone(pa, a.AdditionalPathRadius, pb, b.StandardDirection);
}

int Manager::ActorCanSeeActor(VelmorActor& a, VelmorActor& b) {
  // The boxes come from the soldiers' positions and stances, current whether or not the bodies
  // are shown.
  const cTV_3DVECTOR eye = b.GetCurrentEyePosition();
  cTV_3DVECTOR min, max;
  a.GetBodyBoundingBox(min, max);
  return EyeSeesBox(eye, min, max);
}

int Manager::EyeSeesBox(const cTV_3DVECTOR& eye, const cTV_3DVECTOR& min, const cTV_3DVECTOR& max) {
  const cTV_3DVECTOR targets[9] = {
      {(min.x + max.x) / 2.0f, (min.y + max.y) / 2.0f, (min.z + max.z) / 2.0f},
      min,
      {min.x, max.y, min.z},
      {max.x, min.y, min.z},
      {max.x, max.y, min.z},
      {min.x, min.y, max.z},
      {min.x, max.y, max.z},
      {max.x, min.y, max.z},
      max};
  for (const cTV_3DVECTOR& target : targets) {
    if (RayIsClear(eye, target)) return 1;
  }
  return 0;
}

int Manager::RayIsClear(const cTV_3DVECTOR& from, const cTV_3DVECTOR& to) {
  // A soldier beyond the world's bounds (or at no number) is seen by no one and sees no one: no
  // ray can be cast to such a place, and none is asked for.
  if (!WithinTheWorld(from) || !WithinTheWorld(to)) return 0;
  const VelmorGraphicsEngine* engine = VelmorGame::GraphicsEngine.get();
  if (!engine || !engine->TVPhysics) return 1;
  auto& state = velmor::sight::State();
  ++state.rays;
  if (state.recording) state.recording->emplace_back(from, to);
  // Clear or not is all the answer holds: the first body found decides it, the closest is not
  // needed.
  return engine->TVPhysics->RayBlocked(from, to) == 1 ? 0 : 1;
}

long long Manager::RaysCast() {
  return velmor::sight::State().rays;
}

void Manager::RecordRaysInto(std::vector<Ray>* into) {
  velmor::sight::State().recording = into;
}
