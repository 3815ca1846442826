// The two lighting terms of a texel: the hemisphere's ambient occlusion and the baking lights.

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/lightmap/VelmorGeosphere.h"
#include "engine/render/lightmap/VelmorLightmapPointLight.h"
#include "engine/render/lightmap/VelmorLightmapper.h"
#include "engine/render/lightmap/VelmorLowLevelLightmapper.h"
#include "platform/gfx/geometry/Picking.h"
#include "platform/gfx/geometry/SceneSegmentSnapshot.h"

using LLL = VelmorLowLevelLightmapper;

// A frozen scene, when set, answers in place of a live pick. The live path looks at object meshes
// alone, and a non-empty pick list means the segment is blocked.
bool LLL::SegmentHits(const cTV_3DVECTOR& from, const cTV_3DVECTOR& to) {
  if (frozen_) return frozen_->Hits(ToGfx(from), ToGfx(to));
  return !platform::gfx::PickScene(ToGfx(from), ToGfx(to), platform::gfx::kObjectMesh,
                                   platform::gfx::kTestAccurate, 1)
              .empty();
}

float LLL::AmbientTerm(VelmorGeosphere& sphere, const cTV_3DVECTOR& offset,
                       const cTV_3DVECTOR& position, const cTV_3DVECTOR& normal) {
  // The start is lifted 0.001 along the normal so that the rays do not begin in the texel's own
  // surface and count it as a blocker.
  const cTV_3DVECTOR origin = position.Plus(normal.Multiply(0.001f)).Plus(offset);
  // This overwrites sphere.RotatedVectors, so threads that bake at once each need their own
  // sphere.
  sphere.RotateFromNormaltoNormal(VelmorLightmapper::HemisphereUp, normal);
  const int count = static_cast<int>(sphere.RotatedVectors.size());
  // No directions to look along: nothing was found blocking the texel.
  if (count == 0) return 1.0f;
  int blocked = 0;
  if (frozen_) {
    // The texel's rays all start at its origin: the frozen scene takes them together.
    thread_local std::vector<platform::gfx::Vec3> ends;
    // The buffer keeps its contents between calls on a thread; uncleared, the previous texel's ray
    // ends would be counted again.
    ends.clear();
    // Directions are unit length, so only blockers within 0.2 units darken the texel. With 170
    // directions and 34 blocked, the result is 136 / 170 = 0.8.
    for (const cTV_3DVECTOR& d : sphere.RotatedVectors)
      ends.push_back(ToGfx(origin.Plus(d.Multiply(0.2f))));
    blocked = frozen_->CountHits(ToGfx(origin), ends);
  } else {
    for (const cTV_3DVECTOR& d : sphere.RotatedVectors)
      blocked += SegmentHits(origin, origin.Plus(d.Multiply(0.2f))) ? 1 : 0;
  }
  // The share of rays that leave: counted in whole numbers, as exact as adding one for each.
  return static_cast<float>(count - blocked) / static_cast<float>(count);
}

float LLL::CalculateAmbientLight(const cTV_3DVECTOR& offset, const cTV_3DVECTOR& position,
                                 const cTV_3DVECTOR& normal) {
  // Built on first use and then reused: a HemisphereLevel changed later has no effect here while
  // Geosphere stays set.
  if (!Geosphere) Geosphere = VelmorGeosphere::Create(HemisphereLevel);
  return AmbientTerm(*Geosphere, offset, position, normal);
}

cTV_COLOR LLL::CalculateDiffuseLight(const cTV_3DVECTOR& offset, const cTV_3DVECTOR& position,
                                     const cTV_3DVECTOR& normal) {
  // Several lights add up, each channel clamped to 1.
  cTV_COLOR result{0, 0, 0, 1};
  const cTV_3DVECTOR p = offset.Plus(position).Plus(normal.Multiply(0.0001f));
  for (const auto& owned : VelmorLightmapPointLight::All()) {
    const VelmorLightmapPointLight& light = *owned;
    if (SegmentHits(p, light.Position)) continue;
    cTV_3DVECTOR l = light.Position.Minus(p);
    const float d = l.Length();
    // At distance 0 the vector stays zero, which avoids the division and makes the dot product,
    // and so the light's share, 0.
    if (d > 0) l = l.Divide(d);
    const float nl = std::max(0.0f, l.Dot(normal));
    const float den = light.Attenuation2 * d * d + light.Attenuation1 * d + light.Attenuation0;
    // With Attenuation0 = 1, Attenuation1 = 0, Attenuation2 = 0.25 and d = 2, den is 2 and the
    // factor 0.5. The clamp stops a den below 1 from brightening the light and turns a negative
    // one into 0.
    const float attenuation = den == 0 ? 1.0f : std::clamp(1.0f / den, 0.0f, 1.0f);
    result.r += light.Color.r * nl * attenuation;
    result.g += light.Color.g * nl * attenuation;
    result.b += light.Color.b * nl * attenuation;
  }
  result.r = std::min(result.r, 1.0f);
  result.g = std::min(result.g, 1.0f);
  result.b = std::min(result.b, 1.0f);
  return result;
}

void LLL::PixelColor(VelmorGeosphere& sphere, float& red, float& green, float& blue,
                     const cTV_3DVECTOR& normal, const cTV_3DVECTOR& position) {
  const float a = AmbientTerm(sphere, MeshOffset, position, normal);
  cTV_COLOR d{1, 1, 1, 1};
  // Any other DiffusePass leaves d white, so the texel shows occlusion alone. With the pass on,
  // the terms multiply: 0.8 occlusion and 0.5 red give 0.4.
  if (VelmorLightmapper::DiffusePass == 1) d = CalculateDiffuseLight(MeshOffset, position, normal);
  red = std::min(a * d.r, 1.0f);
  green = std::min(a * d.g, 1.0f);
  blue = std::min(a * d.b, 1.0f);
}

int LLL::CalculatePixelColor(float& red, float& green, float& blue, const cTV_3DVECTOR& normal,
                             const cTV_3DVECTOR& position) {
  if (!Geosphere) Geosphere = VelmorGeosphere::Create(HemisphereLevel);
  PixelColor(*Geosphere, red, green, blue, normal, position);
  return 0;
}
