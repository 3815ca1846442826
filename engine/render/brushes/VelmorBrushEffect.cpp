#include "engine/render/brushes/VelmorBrushEffect.h"

int VelmorBrushEffect::LiveCount = 0;

VelmorBrushEffect::VelmorBrushEffect() {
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

// No effect class with pass techniques exists yet; each one adds its switch call here.
int VelmorBrushEffect::PrepareForGlowPass_NoGlow() {
  return 0;
}
int VelmorBrushEffect::RestoreFromGlowPass_NoGlow() {
  return 0;
}
int VelmorBrushEffect::PrepareForOutlinePass() {
  return 0;
}
int VelmorBrushEffect::RestoreFromOutlinePass() {
  return 0;
}
int VelmorBrushEffect::PrepareForGlowPass_Glow() {
  return 0;
}
int VelmorBrushEffect::RestoreFromGlowPass_Glow() {
  return 0;
}
