/*
 * Finishes an attack by applying or dropping its record, raising the waiter's flag either way, and
 * turns blast distance into stun turns.
 */
#include "game/world/objects/VelmorHitResult.h"

#include <algorithm>

#include "game/world/objects/VelmorBaseObject.h"

int VelmorHitResult::Hit(int apply) {
  // The record must already be owned by a shared_ptr, or shared_from_this throws.
  if (apply == 1 && Target) Target->GetsHit(shared_from_this());
  if (HitCompletionPointer) *HitCompletionPointer = 1;
  return 0;
}

int VelmorHitResult::DoNotHit() {
  if (HitCompletionPointer) *HitCompletionPointer = 1;
  return 0;
}

// With strength 1, the centre gives 5 turns, half the radius 3 and the edge 1.
int VelmorHitResult::CalculateStunTurns(float distance, float radius, float strength) {
  // Truncated toward zero, then held to the bounds.
  const int turns =
      static_cast<int>(strength * (1.0f + (1.0f - distance / radius) *
                                              static_cast<float>(MaxStunTurns - MinStunTurns)));
  return std::clamp(turns, MinStunTurns, MaxStunTurns);
}
