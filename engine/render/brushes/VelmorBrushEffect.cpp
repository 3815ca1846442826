/*
 * Keeps a count of live effects: both constructors add one and the destructor takes one off. The
 * base Update changes nothing and returns 0.
 */
#include "engine/render/brushes/VelmorBrushEffect.h"

int VelmorBrushEffect::LiveCount = 0;

VelmorBrushEffect::VelmorBrushEffect() {
  ++LiveCount;
}

VelmorBrushEffect::VelmorBrushEffect(const VelmorBrushEffect& other) : Shadowing(other.Shadowing) {
  ++LiveCount;
}

VelmorBrushEffect::~VelmorBrushEffect() {
  --LiveCount;
}

int VelmorBrushEffect::Update(Velmor3DEntity& /*entity*/) {
  return 0;
}

int VelmorBrushEffect::GetResourceUse() {
  return LiveCount;
}
